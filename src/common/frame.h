#pragma once
// What every screen of either program works with: the machine, the hand-off
// block, and the program's identity and today's date.

#include <string>

#include "common/handoff.h"
#include "common/program_differences.h"
#include "platform/console.h"
#include "platform/run_error.h"

namespace reelkeep::common {

struct Frame {
    platform::Console& console;
    HandOffBlock& block;
    // Where the shared screens behave as this program does.
    ProgramDifferences differences;
    std::string programName;  // "PATR.EXE", "TALLY.EXE": shown by the error screen
    platform::ErrorContext errors{};
    std::string todayText;  // MM-DD-YYYY
    double todayNumber = 0;
    // Accepted by every password check; a setting of the installation.
    std::string masterPassword = "QUILMORE";
    // Why the program ended when it was not the user's choice (five wrong
    // passwords): said on standard error after the terminal is given back.
    std::string exitReason{};
};

}  // namespace reelkeep::common
