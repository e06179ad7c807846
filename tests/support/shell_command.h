// Runs a shell command line for the tests that try the built programs and
// scripts as a user or an administrator would from a shell.
#pragma once

#include <string>

namespace reelkeep::testing {

struct CommandRun {
    int status = -1;     // the exit status; -1 when it did not exit normally
    std::string output;  // standard output and standard error together
};

CommandRun runCommand(const std::string& commandLine);

// The text as one word of a shell command line, whatever it holds.
std::string shellQuoted(const std::string& text);

}  // namespace reelkeep::testing
