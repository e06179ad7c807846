#pragma once
// What the screen shows while a report reads the stock and sorts it: the
// progress display of common/progress_display.h while it reads, and, for
// the sort, how many records are still ahead of it.

#include "common/frame.h"
#include "common/progress_display.h"

namespace reelkeep::stats {

using common::ProgressDisplay;

// The sort's message in row 23, and the records still ahead of it beside.
void showSorting(common::Frame& frame);
void showSortRemaining(common::Frame& frame, long remaining);
// Takes the sort's message away when printing starts.
void clearSorting(common::Frame& frame);

}  // namespace reelkeep::stats
