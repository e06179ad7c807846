#pragma once
// The places of the statistics program on the common screen loop
// (common/main_loop.h). The criteria pages name the place that follows
// them; a report that is abandoned part-way jumps back to page 1 with GoTo.

#include "common/jumps.h"

namespace reelkeep::stats {

enum class Place {
    // Criteria page 1: where the program begins, after its start-up, after
    // every report and after every reset.
    CriteriaPage1,
    // Criteria page 2, entered from page 1 or by the first Esc of the run.
    CriteriaPage2,
    // The report the criteria ask for.
    Report,
    // Back to the suite's reports menu.
    Exit,
};

using GoTo = common::GoTo<Place>;

}  // namespace reelkeep::stats
