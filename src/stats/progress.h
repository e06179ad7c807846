#pragma once
// What the screen shows while a report reads the stock and sorts it: a
// labelled bar that crosses a scale of 10% to 100% as the records go by,
// with the count of records reached and the number to reach, and, for the
// sort, how many records are still ahead of it.

#include <string_view>

#include "common/frame.h"

namespace reelkeep::stats {

class ProgressDisplay {
  public:
    // Draws the label, the maximum, the empty track and its scale. A
    // maximum of 0 (or less) is taken as 1.
    ProgressDisplay(common::Frame& frame, std::string_view label, long maximum);

    // The bar grows by at most one cell for each count that has passed its
    // end; the count shown changes only when the bar does, which keeps a
    // pass over many records from spending its time on the screen.
    void advance(long count);

  private:
    common::Frame& frame_;
    float scale_;
    int bar_ = 0;
};

// The sort's message in row 23, and the records still ahead of it beside.
void showSorting(common::Frame& frame);
void showSortRemaining(common::Frame& frame, long remaining);
// Takes the sort's message away when printing starts.
void clearSorting(common::Frame& frame);

}  // namespace reelkeep::stats
