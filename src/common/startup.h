#pragma once
// What a program of the suite does before its first screen: take over the
// hand-off block it was started with (or, started by hand, fill one from the
// installation's settings) and keep today's date for its run.

#include <string_view>

#include "common/frame.h"
#include "common/handoff.h"
#include "common/settings.h"

namespace reelkeep::common {

// The block the program runs with: the received bytes decoded, or, when none
// were received, a block filled from the settings. A data directory given on
// the command line also replaces the received block's. Throws
// HandOffFormatError for received bytes that are not a block.
// Filling a block, the suite's menu program chose the display mode by the
// video adapter; here, unless the settings name one, a terminal without
// colours (colourTerminal false) is the monochrome display.
HandOffBlock startingBlock(std::string_view received, const StartRequest& request,
                           bool colourTerminal = true);

// Today's date text (MM-DD-YYYY) and day number into the frame, from the
// system date; the block's calendar tables must be in place.
void setToday(Frame& frame);

}  // namespace reelkeep::common
