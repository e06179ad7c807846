#pragma once
// Starting programs on Linux.
//
// A sibling program is named as on the PC: the directory text followed
// directly by the file name ("/opt/reelkeep/HUB.EXE", or "HUB.EXE" for the
// current directory). It is looked for, taking the first executable file:
//   1. the path as given;
//   2. the same directory with the name in lower case and without ".EXE" or
//      ".COM" (/opt/reelkeep/hub), the form Linux programs are installed in;
//   3. when the directory text is empty, both names again in the directory
//      of the running program, so the suite's programs find one another
//      where they were installed together.
// Backslashes in the directory text count as "/". A program not found, or
// one that cannot be started, is run-time error 53 (file not found).
//
// The hand-off block travels in a file: written to a new directory made by
// mkdtemp (mode 0700) under $TMPDIR or /tmp, as a file of mode 0600 (the
// block holds the company's passwords), its path in REELKEEP_HANDOFF. The
// started program reads it only when the file and its directory belong to
// the same user and nobody else may read them, then removes both and the
// variable, so the block is never left behind and never taken from someone
// else.
//
// Host commands run through /bin/sh -c with no input and their output
// captured for the screen; Ctrl-C typed meanwhile stops the command (and
// only the command). The interactive shell is $SHELL (/bin/sh when unset),
// on the terminal handed over for the time.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/programs.h"
#include "platform/terminal_session.h"

namespace reelkeep::platform {

inline constexpr const char* kHandOffVariable = "REELKEEP_HANDOFF";

// The executable a program path names; ownDirectory is where the running
// program lives.
std::optional<std::filesystem::path> findProgram(const std::string& path,
                                                 const std::filesystem::path& ownDirectory);
// The directory of the running program's executable.
std::filesystem::path runningProgramDirectory();

// Writes the block to a new private file and returns its path; a failure is
// the run-time error of the file system's error.
std::filesystem::path writeHandOffFile(std::string_view block);
// The block in the file; nullopt when there is none or it is not private to
// this user (then left alone). The variable naming the file can be set by
// anyone who starts the program, so the file is removed, with its
// directory, only when it is one this suite wrote: a block by its mark, in
// a directory of the name writeHandOffFile gives. Any other private file
// (a key, a mail box) stays where it is, and of a file that is no block only
// its first bytes are given back, for the block's decoder to refuse.
std::optional<std::string> takeHandOffFile(const std::filesystem::path& file);

// The block a program of the suite handed to this one, taken from the file
// REELKEEP_HANDOFF names (which goes then); empty when none was handed over.
std::string receiveHandOff();

class HostProgramStarter final : public ProgramStarter {
  public:
    explicit HostProgramStarter(TerminalHandover& terminal) : terminal_(terminal) {}
    // With the block this program received already taken.
    HostProgramStarter(TerminalHandover& terminal, std::string received)
        : terminal_(terminal), received_(std::move(received)) {}

    [[noreturn]] void startProgram(const std::string& path, std::string_view handOff) override;
    std::string runCommand(const std::string& command) override;
    void runInteractiveShell() override;
    // Taken from the environment at the first call and kept.
    std::string receivedHandOff() override;

  private:
    TerminalHandover& terminal_;
    std::optional<std::string> received_;
};

}  // namespace reelkeep::platform
