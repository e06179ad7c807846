#pragma once
// ARRANGE's re-index screen: where a store's name and phone indexes are
// rebuilt from its customer file, when patr found an index damaged
// ("PROCEEDING TO RE-INDEX MENU") or when the main menu's 4 was chosen.
//
//   rows 3-12   which stores: each open store by its number with the
//               customers on file, the closed ones named so, 5 for every
//               open store, Esc back to the main menu
//   rows 3-6    while rebuilding, one line for each store as it is done:
//               the customers filed in each index, or why it was not
//               rebuilt (a workstation holds the store, an index has no
//               room for every customer: the old indexes are kept)
//   rows 14-18  the progress display of the index being rebuilt
//   rows 13-21  then the result: the data directory checked as
//               "arrange check" checks it, consistent or its findings
//
// A key then goes back to HUB.EXE in the block's program directory; a
// screen started by hand where there is none ends. The rebuild is the one
// "arrange reindex" does (tools/reindex.h), store by store, and in network
// mode it leaves alone a store that a workstation holds.

#include <span>
#include <string>

#include "common/main_loop.h"

namespace reelkeep::menu {

inline constexpr const char* kReindexProgramName = "ARRANGE.EXE";

// The screen's one place.
enum class ReindexPlace { Screen };

common::ProgramPlaces<ReindexPlace> reindexPlaces();

// Whether arrange shows the screen rather than running a command: no
// command is given (no argument, or only --data and --config), and a
// program of the suite handed it a block or it runs on a terminal.
bool reindexScreenWanted(std::span<const std::string> arguments, bool handedBlock, bool onTerminal);

}  // namespace reelkeep::menu
