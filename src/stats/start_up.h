#pragma once
// The statistics program as a whole: its own start-up, run once before its
// first screen, and its places on the common screen loop.

#include "common/main_loop.h"
#include "stats/flow.h"

namespace reelkeep::stats {

struct StatisticsProgram;

// The whole program on a frame: the start-up, then the criteria form and
// the reports, inside the frame's error trap. Returns the exit status when
// the program ends (the exit ends it by starting the reports menu).
int runStatisticsProgram(common::Frame& frame);

// The program's start-up and its places from criteria page 1 on, for the
// screen loop. The program switches with its files as they are.
common::ProgramPlaces<Place> programPlaces(StatisticsProgram& program);

// Opens KEYS.FIL for reading. Started by hand (no hand-off block from the
// suite's menu program), also loads what that program would have put in
// the block from the data directory: the company settings (the company
// name and the dates the periods were closed), the daily values and the
// option lists (the names of categories, ratings and media types), and
// the customer editor's skip table for the programs it hands the block on
// to.
void startUp(StatisticsProgram& program);

// The loads of the start-up from the data directory, while they have not
// all succeeded: run by the start-up and again before the form after every
// reset, so that a report never runs on an empty company name or empty
// option names because a file could not be read the first time.
void loadStartingValues(StatisticsProgram& program);

// F10 on the form: back to the suite's reports menu, with the return marker
// that tells it the statistics program came back.
[[noreturn]] void leaveForReportsMenu(StatisticsProgram& program);

}  // namespace reelkeep::stats
