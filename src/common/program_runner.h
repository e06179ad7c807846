#pragma once
// Running a program of the suite on the real terminal, in one call from its
// main():
//   1. the command line (--data, --config, --help, --version) and the
//      settings file; a refusal is printed and ends the program;
//   2. the terminal taken over (raw mode; restored on every way out);
//   3. the hand-off block the program was started with, or one filled from
//      the settings;
//   4. the real console: the screen mirrored to the terminal (brought up to
//      date whenever the program waits for a key, and before another
//      program or a command takes the terminal over), the terminal's
//      keyboard and clock, the speaker of the sound_device setting (tunes
//      on the sound card, the terminal's bell where there is none), the
//      printer of the block's printer setting, and the starter of sibling
//      programs and host commands;
//   5. the frame with the program's name and the master password, handed
//      to the program's body, whose exit status ends the process.
// Before the terminal is taken over, the program's start-up checks: a
// terminal type that cannot draw the screen, or a data directory the
// program cannot use as it needs (common/data_directory.h: missing, no
// KEYS.FIL, not writable for a program that writes, held by another
// single-user program), end it with one line on standard error that names
// the reason and the fix, and kStartRefused.
// A failure before the first screen (no terminal, a damaged hand-off block)
// is reported on standard error after the terminal is restored.
// With the program's unattended option the terminal is not needed: the
// block is filled from the settings (as when started by hand), the data
// directory is checked as above, and the unattended body runs; its reason
// for a failing status is printed on standard error in one line.

#include <functional>
#include <string>

#include "common/data_directory.h"
#include "common/frame.h"
#include "common/settings.h"

namespace reelkeep::common {

struct ProgramDescription {
    ProgramIdentity identity;  // the command's name and summary for --help
    std::string programName;   // "PATR.EXE": what the error screen names
    // How the shared screens behave for it.
    ProgramDifferences differences;
    // Runs the program on the frame (usually: its state, then runProgram);
    // returns the exit status.
    std::function<int(Frame&)> body;
    // What it does with the data directory, which its start-up checks.
    DataUse dataUse = DataUse::kWrites;
    // Runs the program without the terminal when its unattended option
    // (identity.unattended) is given, with the option's value: on a frame
    // whose screen nobody sees, whose keyboard never has a key and whose
    // speaker is silent, printing to the block's printer. Returns the exit
    // status, with the reason for any other than 0 in Frame::exitReason.
    std::function<int(Frame&, const std::string& value)> unattendedBody{};
};

// The exit status when the program could not start.
inline constexpr int kStartFailed = 1;
// The exit status when its terminal or its data directory will not do.
inline constexpr int kStartRefused = 2;

int runOnTerminal(int argc, char** argv, const ProgramDescription& program);

}  // namespace reelkeep::common
