#pragma once
// The program's main loop: it runs one screen at a time, and is the error
// trap and the place every jump across screens lands.
//
// A screen runs to its end and names the screen to run next (an empty Screen
// ends the program). A screen that has to leave from deep inside (the break
// screen, the error screen's reset, an exit) throws one of the jumps of
// jumps.h instead; the loop catches it after the stack has unwound, so no
// screen ever calls the screen it returns to and a long session never grows
// the stack:
//   ResetToFirstScreen  the first screen runs next;
//   ExitToSystem        the program ends;
//   ProgramSwitch       the message screen, the program's files closed when
//                       the switch asks for it, the next program started
//                       (program_switch.h).
// Every platform::RunError, and every other std::exception (as the program's
// own fault, code 99), shows the error screen (errors.h); its reset runs the
// first screen again without repeating the start-up, its X ends the program.
// Nothing else is caught: what is not an exception of the program (a test
// script's end) passes through untouched.

#include <functional>
#include <utility>

#include "common/frame.h"

namespace reelkeep::common {

class Screen {
  public:
    using Body = std::function<Screen(Frame&)>;

    // No screen: the program ends.
    Screen() = default;
    Screen(Body body) : body_(std::move(body)) {}  // NOLINT: a screen is its body

    explicit operator bool() const { return static_cast<bool>(body_); }
    Screen operator()(Frame& frame) const { return body_(frame); }

  private:
    Body body_;
};

struct ProgramParts {
    // The program's own start-up (opening KEYS.FIL), run once with the error
    // trap in place after today's date is set; a failure goes to the error
    // screen, whose reset then goes straight to the first screen.
    std::function<void(Frame&)> startUp;
    Screen firstScreen;
    // Closes the program's files before a program switch that asks for it.
    std::function<void(Frame&)> closeFiles;
};

// The exit status of a program that ends.
inline constexpr int kEndedNormally = 0;
// The error screen itself failed (it could not even show the failure).
inline constexpr int kErrorScreenFailed = 70;

// Runs the program from its start-up until it ends: returns the exit status
// when it exits to the system (ExitToSystem, X on the error screen, a screen
// that names no next screen). A program switch that starts its program never
// returns here.
int runProgram(Frame& frame, const ProgramParts& parts);

}  // namespace reelkeep::common
