#pragma once
// The customer program as a whole: its own start-up, run once before its
// first screen, and its places on the common screen loop.

#include "common/main_loop.h"
#include "customer/flow.h"

namespace reelkeep::customer {

struct CustomerProgram;

// The whole program on a frame: the start-up, then the screens from the
// menu entry, inside the frame's error trap. Returns the exit status when
// the program ends (a program switch ends it by starting the next one).
int runCustomerProgram(common::Frame& frame);

// The program's start-up, its places from the menu entry on, and the
// closing of its files before a program switch, for the screen loop.
common::ProgramPlaces<Place> programPlaces(CustomerProgram& program);

// Opens KEYS.FIL. Started by hand (no hand-off block from the suite's menu
// program), also loads what that program would have put in the block from
// the data directory: the company settings and table (COMPANY.DTA), the
// daily values (DAILY.DTA), the option lists (OPTIONS.DTA) and the skip
// table (SKIP.DTA; without it no field is skipped). A missing company,
// daily or options file leaves those values empty.
void startUp(CustomerProgram& program);

// The start-up's loads from the data directory, when they have not yet all
// succeeded (a failure goes to the error screen; the next call tries again).
void loadStartingValues(CustomerProgram& program);

}  // namespace reelkeep::customer
