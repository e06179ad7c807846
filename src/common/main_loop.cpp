#include "common/main_loop.h"

#include <optional>

#include "common/errors.h"
#include "common/jumps.h"
#include "common/program_switch.h"
#include "common/startup.h"

namespace reelkeep::common {

namespace {

class MainLoop {
  public:
    MainLoop(Frame& frame, const ProgramParts& parts) : frame_(frame), parts_(parts) {}

    int run() {
        frame_.errors.counter2 = 0;
        beginAtFirstScreen(parts_.firstScreen);
        for (;;) {
            if (failure_) {
                if (auto status = showFailure()) return *status;
                continue;
            }
            if (auto status = step()) return *status;
        }
    }

  private:
    void beginAtFirstScreen(Screen first) {
        next_ = std::move(first);
        frame_.errors.counter1 = 0;
        ++frame_.errors.counter2;
    }

    // Runs the start-up, the next screen, or the switch a screen asked for. Every jump and
    // failure is caught here, after the stack it came from has unwound.
    std::optional<int> step() {
        try {
            if (startUpPending_) {
                startUpPending_ = false;
                setToday(frame_);
                if (parts_.startUp) parts_.startUp(frame_);
                return std::nullopt;
            }
            if (switch_) {
                const ProgramSwitch target = std::move(*switch_);
                switch_.reset();
                switchProgram(frame_, target, parts_.closeFiles);
            }
            if (!next_) return kEndedNormally;
            const Screen current = std::move(next_);
            ++frame_.errors.counter1;
            next_ = current(frame_);
        } catch (const ResetToFirstScreen&) {
            beginAtFirstScreen(parts_.firstScreen);
        } catch (const ExitToSystem&) {
            return kEndedNormally;
        } catch (const ProgramSwitch& target) {
            switch_ = target;
        } catch (const platform::RunError& error) {
            failure_ = failureOf(error);
        } catch (const std::exception& fault) {
            failure_ = failureOf(fault);
        }
        return std::nullopt;
    }

    std::optional<int> showFailure() {
        const Failure failure = std::move(*failure_);
        failure_.reset();
        ErrorChoice choice;
        try {
            choice = errorScreen(frame_, failure);
        } catch (const std::exception&) {
            // Showing it again would only fail again.
            return kErrorScreenFailed;
        }
        if (choice == ErrorChoice::Exit) return kEndedNormally;
        beginAtFirstScreen(parts_.firstScreen);
        return std::nullopt;
    }

    Frame& frame_;
    const ProgramParts& parts_;
    bool startUpPending_ = true;
    Screen next_;
    std::optional<ProgramSwitch> switch_;
    std::optional<Failure> failure_;
};

}  // namespace

int runProgram(Frame& frame, const ProgramParts& parts) {
    return MainLoop(frame, parts).run();
}

}  // namespace reelkeep::common
