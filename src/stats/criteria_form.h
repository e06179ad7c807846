#pragma once
// The two-page criteria form: which movies, which statistic and period,
// which copies, how many to list, which listings and profiles. Both pages
// run on the program's field editor. On either page Enter and F2 keep the
// entry and go to the next field, F1 goes back one field without keeping
// it, F3 and F4 change the page, F10 leaves the program and Esc starts the
// report; whatever was typed into a field that F1, F3, F4, F10 or Esc left
// is dropped.
//
// Page 1 asks (prompts from column 1, answers in column 43): the first and
// last movie number, the statistic (1-6, with the list of all six beside
// it while the cursor is there), the period (exactly "A", "B" or "C"), the
// purchase and rental dates, which copy statuses to include and the print
// modes. Page 2 (answers in column 44): titles or copies (exactly "T" or
// "C"), the top and bottom counts (0 lists none), the not-rented-since date
// and the six profile switches, which a title report has no use for: with
// titles chosen their rows show "NA" and the cursor stays on the first
// three fields. A refused date, period or choice rings the bell and the
// field is entered again with its answer unchanged.

#include "stats/flow.h"

namespace reelkeep::stats {

struct StatisticsProgram;

// Before page 1 is shown: the stock files are opened when they are not
// (after a failure that left them closed too), the start-up's loads that
// failed are run again (after the error screen's reset), and the first time, the
// highest movie number is taken from KEYS.FIL and the answers get their
// defaults.
void prepareCriteria(StatisticsProgram& program);

// Page 1 until it is left: the place that follows.
Place runMoviePage(StatisticsProgram& program);
// Page 2 until it is left. Entering it with a range of fewer than 21 movie
// numbers sets the top count to the whole range and the bottom count to 0,
// each time, so that a short range lists every movie once.
Place runListingPage(StatisticsProgram& program);

}  // namespace reelkeep::stats
