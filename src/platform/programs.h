#pragma once
// Starting programs: a sibling program of the suite, which replaces the
// running one and receives the hand-off block, and host shell commands.

#include <string>
#include <string_view>

namespace reelkeep::platform {

// The first bytes of every hand-off block.
inline constexpr std::string_view kHandOffMark = "RKHB";

class ProgramStarter {
  public:
    virtual ~ProgramStarter() = default;
    // Starts the program at path (directory text followed directly by the file
    // name, as "HUB.EXE") with the hand-off block's bytes, and ends this one.
    // Returns only by throwing: a program that cannot be found is run-time
    // error 53 (file not found).
    [[noreturn]] virtual void startProgram(const std::string& path, std::string_view handOff) = 0;
    // Runs a host shell command and gives back what it wrote (standard output
    // and standard error together, as CP437 text), for the screen to show as
    // the command processor's output appeared on the PC screen. The command
    // reads nothing: interactive work belongs in the interactive shell.
    // Ctrl-C typed while it runs stops it.
    virtual std::string runCommand(const std::string& command) = 0;
    // An interactive host shell; returns when the user leaves it.
    virtual void runInteractiveShell() = 0;
    // The hand-off block this program was started with, empty when it was
    // started by hand.
    virtual std::string receivedHandOff() = 0;
};

}  // namespace reelkeep::platform
