#pragma once
// Runs a built program as a user would from a terminal: on a pseudo-terminal
// of 80 x 25, typing keys to it and reading its screen as an xterm would
// show it, or gathering everything it writes there until it ends.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/terminal_screen.h"

namespace reelkeep::testing {

struct ProgramOutcome {
    int status = -1;     // the exit status; -1 when it did not exit by itself
    int signal = 0;      // the signal that ended it, 0 when it exited
    std::string output;  // what it wrote on the terminal (output and errors)
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// The bytes an xterm sends for keys that are not text.
namespace xterm {
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kF9 = "\x1b[20~";
inline constexpr std::string_view kF10 = "\x1b[21~";
}  // namespace xterm

// A program running on a pseudo-terminal of its own, as the leader of its
// session. Ending the object kills the program (SIGKILL) if it still runs.
class TerminalProgram {
  public:
    // `arguments` starts with the program's path. The environment is this
    // process's with TERM=xterm and the given variables set on top (an empty
    // value unsets one).
    explicit TerminalProgram(const std::vector<std::string>& arguments,
                             const Environment& environment = {});
    ~TerminalProgram();
    TerminalProgram(const TerminalProgram&) = delete;
    TerminalProgram& operator=(const TerminalProgram&) = delete;

    pid_t pid() const { return pid_; }
    void type(std::string_view keys);
    // Reads what the program draws until the screen satisfies `seen`; false
    // when the program closed the terminal first or drew nothing that
    // satisfies it within `patience` (a program that hangs).
    bool waitFor(const std::function<bool(const TerminalScreen&)>& seen,
                 std::chrono::milliseconds patience = std::chrono::seconds(30));
    bool waitForText(std::string_view text,
                     std::chrono::milliseconds patience = std::chrono::seconds(30));
    const TerminalScreen& screen() const { return screen_; }
    // Everything the program wrote so far.
    const std::string& output() const { return output_; }

    void kill(int signal);
    // Reads until the program and everything it started closed the
    // terminal, then waits for the program: its outcome.
    ProgramOutcome finish();

  private:
    // Reads what is there within `wait`; false at the terminal's end.
    bool readSome(std::chrono::milliseconds wait);

    pid_t pid_ = -1;
    int terminal_ = -1;
    bool ended_ = false;
    bool reaped_ = false;
    TerminalScreen screen_{25, 80};
    std::string output_;
};

// Runs the program until it ends, typing nothing.
ProgramOutcome runInPseudoTerminal(const std::vector<std::string>& arguments,
                                   const Environment& environment = {});

// The directory of the built programs (REELKEEP_BIN), empty when not set.
std::string builtPrograms();

}  // namespace reelkeep::testing
