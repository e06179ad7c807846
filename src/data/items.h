#pragma once
// Players (PLAYERS.FIL), miscellaneous items (MISC.FIL) and merchandise
// (MERCH.FIL): what the store rents and sells besides movie copies. Other
// programs of the suite maintain them; this system reads field 1, the item's
// description, and keeps every other field exactly as it is.
//
// The item lookup turns the item number of an invoice line into the kind of
// item and its description, from whichever of the five item files holds it.

#include <string>
#include <string_view>

#include "data/access.h"
#include "data/invoices.h"
#include "data/record_file.h"
#include "data/record_layout.h"

namespace reelkeep::data {

// PLAYERS.FIL, record n = player item n (1-500).
inline constexpr FieldTable<37> kPlayerLayout{{
    20, 20, 2, 1,  2, 10, 7,  7, 1, 7, 7, 20, 20, 10, 7, 20, 10, 7, 20, 10, 7,  // fields 1-21
    1,  10, 8, 10, 4, 6,  10, 6, 6, 6, 3, 3,  3,  7,  7, 7,                     // fields 22-37
}};

// MISC.FIL, record n - 500 = miscellaneous item n (501-1000): the player
// layout with other widths in fields 3-5.
inline constexpr FieldTable<37> kMiscLayout{{
    20, 20, 1, 6,  2, 10, 7,  7, 1, 7, 7, 20, 20, 10, 7, 20, 10, 7, 20, 10, 7,  // fields 1-21
    1,  10, 8, 10, 4, 6,  10, 6, 6, 6, 3, 3,  3,  7,  7, 7,                     // fields 22-37
}};

// MERCH.FIL, record n - 18000 = merchandise item n (above 18000).
inline constexpr FieldTable<34> kMerchLayout{{
    20, 30, 2, 1, 1, 20, 20, 7, 7, 4, 4, 4, 4, 2, 30, 10, 10, 4, 4,  // fields 1-19
    7,  4,  7, 4, 7, 4,  4,  4, 4, 8, 8, 8, 8, 8, 8,                 // fields 20-34
}};

// Field 1 of all three is the description; the others are numbered only.
inline constexpr int kDescriptionField = 1;

using PlayerRecord = Record<kPlayerLayout>;
using MiscRecord = Record<kMiscLayout>;
using MerchRecord = Record<kMerchLayout>;

inline constexpr RecordFile<PlayerRecord> kPlayerFile{slot::kPlayers, files::kPlayers};
inline constexpr RecordFile<MiscRecord> kMiscFile{slot::kMisc, files::kMisc};
inline constexpr RecordFile<MerchRecord> kMerchFile{slot::kMerch, files::kMerch};

// Opens the five files the item lookup reads: copies, titles, players,
// miscellaneous items and merchandise, for reading.
void openItemFiles(DataFiles& files);

struct ItemDescription {
    std::string_view kind;    // "PLR", "MISC", "MOV", "MERCH"; empty for no item
    std::string description;  // as stored: 20 characters, 35 for a movie title
};

// The kind and description of the item an invoice line names, read from the
// open item files. A movie's description is the title of its copy. Numbers
// below 1 name no item, and a copy whose title number is no record number
// has a blank title: no file is ever asked for record 0.
ItemDescription describeItem(DataFiles& files, long itemNumber);

}  // namespace reelkeep::data
