#include "stats/report.h"

#include "stats/program.h"

namespace reelkeep::stats {

// Where the copy and title reports go. None is made yet: the form comes
// back at once.
void runReport(StatisticsProgram&) {}

}  // namespace reelkeep::stats
