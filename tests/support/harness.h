#pragma once
// Drives a program's screens in-process: the keys a user would type and the
// checks of what the screen shows, run at the moment the program next asks
// for input. The clock, speaker, printer and program starter are test
// stand-ins, so no test waits, sounds, prints or starts anything.

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/frame.h"
#include "common/handoff.h"
#include "platform/console.h"
#include "platform/run_error.h"

namespace reelkeep::testing {

using platform::Key;

using platform::kBackspace;
using platform::kCtrlC;
using platform::kCtrlD;
using platform::kDown;
using platform::kEnd;
using platform::kEnter;
using platform::kEsc;
using platform::kHome;
using platform::kLeft;
using platform::kPageDown;
using platform::kPageUp;
using platform::kRight;
using platform::kTab;
using platform::kUp;
constexpr Key F(int number) {
    return platform::functionKey(number);
}
// Alt-1 ... Alt-9 are 1-9, Alt-0 is 10.
constexpr Key Alt(int number) {
    return platform::altDigitKey(number);
}

// Thrown into the program when the script has nothing more for it; the
// harness catches it, so a test never hangs on a program that wants more.
// Not a std::exception, so the program's own fault handlers let it pass.
struct ScriptEnded {};

// Thrown by the recording program starter in place of starting a program.
struct ProgramStarted {
    std::string path;
};

class FakeClock final : public platform::Clock {
  public:
    platform::CivilDate today() override { return today_; }
    platform::TimeOfDay now() override;
    void sleep(std::chrono::milliseconds duration) override {
        elapsed_ += duration;
        if (onPause_) onPause_();
    }

    // Runs whenever the program lets time pass: the moment a short message
    // stands on the screen before the program goes on and paints over it.
    void onPause(std::function<void()> check) { onPause_ = std::move(check); }

    void setToday(platform::CivilDate date) { today_ = date; }
    void setNow(platform::TimeOfDay time);
    // All the time the program let pass.
    std::chrono::milliseconds elapsed() const { return elapsed_; }

  private:
    platform::CivilDate today_{2026, 12, 22};
    std::chrono::milliseconds start_{std::chrono::hours(10)};
    std::chrono::milliseconds elapsed_{0};
    std::function<void()> onPause_;
};

class ScriptedKeys final : public platform::KeySource {
  public:
    explicit ScriptedKeys(FakeClock& clock) : clock_(clock) {}

    std::optional<Key> read(std::optional<std::chrono::milliseconds> timeout) override;

    void key(Key key) { steps_.emplace_back(key); }
    void check(std::function<void()> check) { steps_.emplace_back(std::move(check)); }
    void timeout() { steps_.emplace_back(Timeout{}); }
    // Checks not yet run: a test whose program ended before them has not
    // seen what it meant to check.
    int pendingChecks() const;

  private:
    struct Timeout {};
    using Step = std::variant<Key, std::function<void()>, Timeout>;

    FakeClock& clock_;
    std::deque<Step> steps_;
    long idlePolls_ = 0;
};

class RecordingSpeaker final : public platform::Speaker {
  public:
    void bell() override { played.emplace_back("bell"); }
    void beep() override { played.emplace_back("beep"); }
    void play(std::string_view music) override { played.emplace_back(music); }
    // "bell", "beep" or the tune, in order.
    std::vector<std::string> played;
};

class RecordingPrinter final : public platform::Printer {
  public:
    void write(std::string_view bytes) override;
    void finish() override;
    // Makes every following write fail as the printer would.
    void failWith(int code) { failure_ = code; }

    std::string output;
    int finishes = 0;

  private:
    std::optional<int> failure_;
};

class RecordingPrograms final : public platform::ProgramStarter {
  public:
    struct Start {
        std::string path;
        std::string handOff;
    };
    [[noreturn]] void startProgram(const std::string& path, std::string_view handOff) override;
    std::string runCommand(const std::string& command) override {
        commands.push_back(command);
        return commandOutput;
    }
    void runInteractiveShell() override { ++shells; }
    std::string receivedHandOff() override { return handOffReceived; }

    std::vector<Start> started;
    std::vector<std::string> commands;
    // What every command "writes".
    std::string commandOutput;
    int shells = 0;
    std::string handOffReceived;
    // Names of programs that "cannot be found" (run-time error 53).
    std::vector<std::string> missing;
};

class Harness {
  public:
    // The program's differences and name; the customer program's by default.
    explicit Harness(const common::ProgramDifferences& program = common::kCustomerProgram,
                     std::string programName = "PATR.EXE");
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    common::Frame& frame() { return frame_; }
    common::HandOffBlock& block() { return block_; }
    platform::Console& console() { return console_; }
    platform::Video& video() { return video_; }
    platform::Keyboard& keyboard() { return keyboard_; }
    FakeClock& clock() { return clock_; }
    RecordingSpeaker& speaker() { return speaker_; }
    RecordingPrinter& printer() { return printer_; }
    RecordingPrograms& programs() { return programs_; }

    // The script: what the user types and, in between, what must be seen.
    Harness& type(std::string_view text);
    Harness& press(Key key);
    Harness& press(std::initializer_list<Key> keys);
    Harness& then(std::function<void()> check);
    // The next timed wait for a key passes without one.
    Harness& timeout();

    // Runs the code under test; true when it returned by itself, false when
    // the script ran out first. Checks that never ran fail the test.
    bool run(const std::function<void()>& code);
    // Runs a whole program until it starts another program or the script
    // ends: the program it started, if any.
    std::optional<RecordingPrograms::Start> runUntilProgramStart(
        const std::function<void()>& program);

    // Page 0 as text: rows and columns from 1, CP437 bytes.
    std::string row(int row) const { return video_.rowText(row); }
    std::string text(int row, int column, int length) const {
        return video_.text(row, column, length);
    }
    std::string screen() const;
    bool shows(std::string_view text) const;
    std::uint8_t attributeAt(int row, int column) const { return video_.at(row, column).attribute; }

  private:
    platform::Video video_;
    FakeClock clock_;
    ScriptedKeys keys_{clock_};
    platform::Keyboard keyboard_{keys_};
    RecordingSpeaker speaker_;
    RecordingPrinter printer_;
    RecordingPrograms programs_;
    platform::Console console_;
    common::HandOffBlock block_;
    common::Frame frame_;
};

}  // namespace reelkeep::testing
