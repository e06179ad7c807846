#pragma once
// The arrange tool: runs one command line and gives the exit status.

#include <ostream>
#include <span>
#include <string>

#include "platform/clock.h"

namespace reelkeep::tools {

namespace exit_status {
inline constexpr int kDone = 0;       // check: the data directory is consistent
inline constexpr int kProblems = 1;   // check found problems, or a rebuild failed
inline constexpr int kCannotRun = 2;  // a bad argument or an unusable directory or file
}  // namespace exit_status

// Reports go to `out`, failures and usage mistakes to `err`. `today` is the
// day a fresh data directory starts its counting periods on.
int runArrange(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
               platform::CivilDate today);

}  // namespace reelkeep::tools
