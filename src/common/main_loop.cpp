/*
 * Runs a program as a loop of steps, each one being the start-up, one place or one program switch.
 * The jumps and exceptions a step throws are caught once its stack has unwound and become an exit
 * status, a return to the first place, or a pending switch_ or failure_ that the next turn takes
 * up. A pending failure goes before everything else, and run ends as soon as step or showFailure
 * gives a status.
 */
#include "common/main_loop.h"

#include "common/errors.h"
#include "common/program_switch.h"
#include "common/startup.h"

namespace reelkeep::common::detail {

namespace {

class MainLoop {
  public:
    MainLoop(Frame& frame, PlaceSequence& places, const std::function<void(Frame&)>& startUp,
             const std::function<void(Frame&)>& closeFiles)
        : frame_(frame), places_(places), startUp_(startUp), closeFiles_(closeFiles) {}

    int run() {
        // beginAtFirstPlace raises this to 1 before the start-up runs.
        frame_.errors.counter2 = 0;
        beginAtFirstPlace();
        for (;;) {
            if (failure_) {
                if (auto status = showFailure()) return *status;
                continue;
            }
            if (auto status = step()) return *status;
        }
    }

  private:
    void beginAtFirstPlace() {
        places_.beginAtFirst();
        frame_.errors.counter1 = 0;
        ++frame_.errors.counter2;
    }

    // Runs the start-up, the next place, or the switch a place asked for.
    // Every jump and failure is caught here, after the stack it came from
    // has unwound.
    std::optional<int> step() {
        try {
            if (startUpPending_) {
                // Cleared before the start-up is tried, so that a failure in it does not make it
                // run again after a reset.
                startUpPending_ = false;
                setToday(frame_);
                if (startUp_) startUp_(frame_);
                return std::nullopt;
            }
            if (switch_) {
                // Taken out before the attempt: if the switch throws, the failure is shown and the
                // switch is not tried a second time.
                const ProgramSwitch target = std::move(*switch_);
                switch_.reset();
                switchProgram(frame_, target, closeFiles_);
            }
            ++frame_.errors.counter1;
            if (!places_.runCurrent(frame_)) return kEndedNormally;
        } catch (const ResetToFirstScreen&) {
            beginAtFirstPlace();
        } catch (const ExitToSystem& exit) {
            frame_.exitReason = exit.reason;
            return exit.status;
        } catch (const ProgramSwitch& target) {
            // Only noted here; the next step carries it out inside the try, so that errors of the
            // switch itself reach the error screen too.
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
        beginAtFirstPlace();
        return std::nullopt;
    }

    Frame& frame_;
    PlaceSequence& places_;
    const std::function<void(Frame&)>& startUp_;
    const std::function<void(Frame&)>& closeFiles_;
    bool startUpPending_ = true;
    std::optional<ProgramSwitch> switch_;
    std::optional<Failure> failure_;
};

}  // namespace

int runPlaces(Frame& frame, PlaceSequence& places, const std::function<void(Frame&)>& startUp,
              const std::function<void(Frame&)>& closeFiles) {
    return MainLoop(frame, places, startUp, closeFiles).run();
}

}  // namespace reelkeep::common::detail
