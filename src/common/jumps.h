#pragma once
// The jumps that cross screens. A screen never calls the screen it returns
// to; it throws one of these and the program's screen loop (main_loop.h),
// which runs one place at a time, takes it from there, so a long session
// never grows the stack.

#include <string>

namespace reelkeep::common {

// Run a place of the program next (the Esc of a prompt deep inside a
// screen, the file-full screen). Place is the program's own enumeration of
// the places it can jump to.
template <typename Place>
struct GoTo {
    Place place;
};

// Resume at the program's first screen (the break screen, the Esc of the
// operating-system command screen, the error screen's reset).
struct ResetToFirstScreen {};

// End the program and return to the operating system: by the user's choice
// with status 0; otherwise with a status that tells scripts it did not end
// well, and the reason, said on standard error once the terminal is given
// back.
struct ExitToSystem {
    int status = 0;
    std::string reason;
};

// Start another program of the suite and end this one.
struct ProgramSwitch {
    std::string directory;  // put directly in front of the file name
    std::string file;       // "HUB.EXE"
    std::string message;    // shown on the message screen; empty = no message screen
    bool closeFiles = true;
};

}  // namespace reelkeep::common
