#pragma once
// The program switch: the running program hands the block on whole to the
// next program of the suite, which takes over the screen and the keyboard.

#include <functional>

#include "common/frame.h"
#include "common/jumps.h"

namespace reelkeep::common {

// Shows the message screen (the title frame in line style 4 with the message
// as its title; no screen for an empty message), closes the program's files
// when the switch asks for it, and starts directory + file (nothing put in
// between: "" + "HUB.EXE" is HUB.EXE of the current directory) with the
// block. The block values the exit requires are set by whoever asked for the
// switch. Never returns: a program that cannot be started is a RunError
// (53 when it cannot be found) at location::kProgramStart.
[[noreturn]] void switchProgram(Frame& frame, const ProgramSwitch& target,
                                const std::function<void(Frame&)>& closeFiles = {});

// Back to the suite's main menu program, HUB.EXE in the block's program
// directory, after the message screen "PROCEEDING TO MAIN MENU". Returns
// only when there is no such program: a program started by hand where the
// menu is not installed then ends instead.
void returnToMainMenu(Frame& frame);

}  // namespace reelkeep::common
