#pragma once
// The common screens that interrupt the work of either program: the break
// screen (Ctrl-C in an entry), the operating-system command screen (Ctrl-D
// in an entry) and the password check that guards a function.

#include <string_view>

#include "common/frame.h"

namespace reelkeep::common {

// The exit status of a program ended by five wrong passwords.
inline constexpr int kWrongPasswordsStatus = 3;

// Asks whether to end the program: a capital "X" ends it (ExitToSystem),
// any other key resumes at the program's first screen (ResetToFirstScreen).
// Never returns to the interrupted entry.
[[noreturn]] void breakScreen(Frame& frame);

// Runs the commands the operator types through the host shell and comes
// back for the next one; an empty command opens an interactive shell. Left
// only by Esc in the command field, which resumes at the program's first
// screen (ResetToFirstScreen). First asks for the password of the command
// screen's required level (none at level 0); a refusal resumes at the first
// screen too.
[[noreturn]] void dosFunctionScreen(Frame& frame);

// Asks for the password of the level that the function slot of the block's
// required levels needs (any level from 1 to it, or the master password, is
// accepted; level 0 asks nothing). The box stands at row, column, headed by
// the caption. Returns true when accepted, false when the operator gave up
// (Esc, Enter on nothing, or a 17th character). The fifth wrong password
// ends the program (ExitToSystem with kWrongPasswordsStatus and a reason
// naming the function).
bool checkPassword(Frame& frame, int slot, std::string_view caption, int row, int column);

}  // namespace reelkeep::common
