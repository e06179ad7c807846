#pragma once
// Runs a built program as a user would from a terminal: on a pseudo-terminal
// of 80 x 25, gathering everything it writes there, until it ends.

#include <string>
#include <utility>
#include <vector>

namespace reelkeep::testing {

struct ProgramOutcome {
    int status = -1;     // the exit status; -1 when it did not exit by itself
    std::string output;  // what it wrote on the terminal (output and errors)
};

// `arguments` starts with the program's path. The environment is this
// process's with TERM=xterm and the given variables set on top (an empty
// value unsets one).
ProgramOutcome runInPseudoTerminal(
    const std::vector<std::string>& arguments,
    const std::vector<std::pair<std::string, std::string>>& environment = {});

// The directory of the built programs (REELKEEP_BIN), empty when not set.
std::string builtPrograms();

}  // namespace reelkeep::testing
