#pragma once
// What a program of the suite does before its first screen: take over the
// hand-off block it was started with (or, started by hand, fill one from the
// installation's settings and the data directory) and keep today's date for
// its run.

#include <optional>
#include <string>
#include <string_view>

#include "common/frame.h"
#include "common/handoff.h"
#include "common/settings.h"
#include "data/access.h"
#include "platform/terminal_session.h"

namespace reelkeep::common {

// The block the program runs with: the received bytes decoded, or, when none
// were received, a block filled from the settings. A data directory given on
// the command line also replaces the received block's. Throws
// HandOffFormatError for received bytes that are not a block.
// Filling a block, the suite's menu program chose the display mode by the
// video adapter; here, unless the settings name one, a terminal without
// colours, or a user who wants none (colours false), gets the monochrome
// display.
HandOffBlock startingBlock(std::string_view received, const StartRequest& request,
                           bool colours = true);

// Whether the screen may be in colour where the settings leave it to the
// terminal: the terminal has colours and the user has not asked for none
// with the common NO_COLOR convention (the variable set and not empty;
// noColor is its value, null when it is not set).
bool coloursWanted(bool terminalHasColours, const char* noColor);

// No program of the suite handed a block over: the program was started by
// hand, and the block holds only what the settings gave it.
bool startedByHand(Frame& frame);

// What the suite's menu program puts in the block from the data directory,
// for a program started by hand: the company settings and table
// (COMPANY.DTA), the daily values (DAILY.DTA), the option lists
// (OPTIONS.DTA) and the customer editor's skip table (SKIP.DTA). Whichever
// program filled the block hands it on to the next, so every one of them
// fills all of it. Every file is only read; a missing one leaves its values
// empty (without SKIP.DTA no field is skipped). True when the option lists
// were read, all of them.
bool loadDataDirectoryValues(data::DataFiles& files, HandOffBlock& block);

// Why a terminal of the type cannot show a program's screen, in one line
// with the fix; nullopt when it can.
std::optional<std::string> terminalProblem(const platform::TerminalType& type);

// Today's date text (MM-DD-YYYY) and day number into the frame, from the
// system date; the block's calendar tables must be in place.
void setToday(Frame& frame);

}  // namespace reelkeep::common
