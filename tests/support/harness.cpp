/*
 * Feeds the code under test from a queue of keys, checks and timeouts, and records what it prints
 * and starts. Harness methods queue the steps, run() calls the code, and each request for a key
 * takes steps from the front until one answers it. Two exceptions unwind the code: ScriptEnded
 * when the queue has no answer left, and ProgramStarted in place of a real start.
 */
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace reelkeep::testing {

namespace {
// A program that only polls, never waiting, would spin for ever on a used-up
// script; this many empty polls in a row end it as a wait would.
constexpr long kIdlePollsBeforeEnd = 1'000'000;
}  // namespace

platform::TimeOfDay FakeClock::now() {
    // The time wraps at midnight while today() stays put: from 10:00:00, sleeping 14 h 30 min
    // gives 88200 s, which wraps to 1800 s, or 0:30:00.
    auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(start_ + elapsed_).count() % 86400;
    return {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
            static_cast<int>(seconds % 60)};
}

void FakeClock::setNow(platform::TimeOfDay time) {
    // Taking off the time already slept makes now() give this time at once without resetting
    // elapsed(): after 5 s of sleep, 23:59:58 is stored as 23:59:53.
    start_ = std::chrono::hours(time.hour) + std::chrono::minutes(time.minute) +
             std::chrono::seconds(time.second) - elapsed_;
}

std::optional<Key> ScriptedKeys::read(std::optional<std::chrono::milliseconds> timeout) {
    const bool poll = timeout && timeout->count() == 0;
    while (!steps_.empty()) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        if (auto* key = std::get_if<Key>(&step)) {
            idlePolls_ = 0;
            return *key;
        }
        if (auto* check = std::get_if<std::function<void()>>(&step)) {
            (*check)();
            continue;
        }
        // A timeout step: a timed wait passes without a key, a plain poll
        // just sees none; a wait without a limit takes the next step.
        if (timeout) {
            clock_.sleep(*timeout);
            return std::nullopt;
        }
    }
    // Only polls count here, and a key resets the count: on an empty script 999,999 polls in a row
    // see nothing and the next one throws, while a timed or unlimited wait throws at once.
    if (poll && ++idlePolls_ < kIdlePollsBeforeEnd) return std::nullopt;
    throw ScriptEnded{};
}

int ScriptedKeys::pendingChecks() const {
    return static_cast<int>(std::count_if(steps_.begin(), steps_.end(), [](const Step& step) {
        return std::holds_alternative<std::function<void()>>(step);
    }));
}

void RecordingPrinter::write(std::string_view bytes) {
    if (failure_) throw platform::RunError(*failure_, 0, "LPT1:", "test printer failure");
    output.append(bytes);
}

void RecordingPrinter::finish() {
    if (failure_) throw platform::RunError(*failure_, 0, "LPT1:", "test printer failure");
    ++finishes;
}

void RecordingPrograms::startProgram(const std::string& path, std::string_view handOff) {
    // This comes before the recording, so a program that cannot be found does not appear in
    // `started`.
    if (std::find(missing.begin(), missing.end(), path) != missing.end())
        throw platform::RunError(platform::kFileNotFound, 0, {}, path + " not found");
    started.push_back({path, std::string(handOff)});
    throw ProgramStarted{path};
}

Harness::Harness(const common::ProgramDifferences& program, std::string programName)
    : console_{video_, keyboard_, clock_, speaker_, printer_, programs_},
      frame_{console_, block_, program, std::move(programName), {}, "12-22-2026"} {
    video_.onBell([this] { speaker_.bell(); });
}

Harness& Harness::type(std::string_view text) {
    for (char c : text) keys_.key(platform::character(c));
    return *this;
}

Harness& Harness::press(Key key) {
    keys_.key(key);
    return *this;
}

Harness& Harness::press(std::initializer_list<Key> keys) {
    for (Key key : keys) keys_.key(key);
    return *this;
}

Harness& Harness::then(std::function<void()> check) {
    keys_.check(std::move(check));
    return *this;
}

Harness& Harness::timeout() {
    keys_.timeout();
    return *this;
}

bool Harness::run(const std::function<void()>& code) {
    bool returned = true;
    try {
        code();
    } catch (const ScriptEnded&) {
        returned = false;
    }
    // Leftover keys and timeouts are not reported, only checks. An exception other than
    // ScriptEnded leaves before this line, so its pending checks go unreported.
    if (int pending = keys_.pendingChecks(); pending > 0)
        ADD_FAILURE() << pending
                      << " check(s) never ran: the code under test stopped asking for keys first.\n"
                      << screen();
    return returned;
}

// ProgramStarted is caught inside the code given to run(), so run() still reports checks that
// never ran. Clearing `started` first keeps an earlier run's start out of the result.
std::optional<RecordingPrograms::Start> Harness::runUntilProgramStart(
    const std::function<void()>& program) {
    programs_.started.clear();
    run([&] {
        try {
            program();
        } catch (const ProgramStarted&) {
        }
    });
    if (programs_.started.empty()) return std::nullopt;
    return programs_.started.back();
}

std::string Harness::screen() const {
    std::string out;
    for (int r = 1; r <= platform::kRows; ++r) {
        out += video_.rowText(r);
        out += '\n';
    }
    return out;
}

// Each row is searched by itself, so text that continues on the next row is not found.
bool Harness::shows(std::string_view text) const {
    for (int r = 1; r <= platform::kRows; ++r)
        if (video_.rowText(r).find(text) != std::string::npos) return true;
    return false;
}

}  // namespace reelkeep::testing
