#pragma once
// What the screen shows while a long pass goes over many records (a report
// reading the stock, an index being rebuilt): a labelled bar that crosses a
// scale of 10% to 100% as the records go by, with the count of records
// reached and the number to reach, in rows 14-18.

#include <string_view>

#include "common/frame.h"

namespace reelkeep::common {

class ProgressDisplay {
  public:
    // Draws the label, the maximum, the empty track and its scale. A
    // maximum of 0 (or less) is taken as 1.
    ProgressDisplay(Frame& frame, std::string_view label, long maximum);

    // The bar grows by at most one cell for each count that has passed its
    // end; the count shown changes only when the bar does, which keeps a
    // pass over many records from spending its time on the screen. True
    // when the bar moved.
    bool advance(long count);

  private:
    Frame& frame_;
    float scale_;
    int bar_ = 0;
};

}  // namespace reelkeep::common
