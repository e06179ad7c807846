#pragma once
// OPTIONS.DTA, the suite's short lists of named choices, and SKIP.DTA, the
// customer editor's table of fields the cursor passes over. Both are small
// text files read and written whole.
//
// In memory the option table has lists 1-9 of 26 entries (0-25); list 0 is
// spare. The file holds 8 lists of 26 lines: its list 8 is the zip code of
// each city, which lives in memory list 9, while memory list 8 holds the
// sale type names that are fixed in the programs.

#include <array>
#include <cstdint>
#include <string>

#include "data/access.h"

namespace reelkeep::data {

inline constexpr int kOptionLists = 10;
inline constexpr int kOptionEntries = 26;
using OptionTable = std::array<std::array<std::string, kOptionEntries>, kOptionLists>;

namespace options {
inline constexpr int kCategories = 1;
inline constexpr int kRatings = 2;
inline constexpr int kMediaTypes = 3;
inline constexpr int kCities = 6;
inline constexpr int kBankCards = 7;
inline constexpr int kSaleTypes = 8;
inline constexpr int kZipCodes = 9;
inline constexpr int kFileLists = 8;
inline constexpr int kFileLines = kFileLists * kOptionEntries;  // 208
inline constexpr std::string_view kNoneAssigned = "NONE ASSIGNED";
inline constexpr std::array<std::string_view, 4> kSaleTypeNames{
    "NOT FOR SALE", "FIXED AMOUNT", "LOWER DOLLAR AMOUNT", "LOWER PERCENTAGE"};
}  // namespace options

// Reads OPTIONS.DTA into the table: each line is one entry with its leading
// blanks dropped (a comma is part of the text); file list 8 goes to list 9
// and list 8 is emptied; entry 0 of lists 1-7 becomes "NONE ASSIGNED"
// whatever the file held; list 8 entries 1-4 get the sale type names. The
// spare list 0 is left as it was. A missing file is error 53, one of fewer
// than 208 lines error 62; lines past the 208th are ignored.
void loadOptions(DataFiles& files, OptionTable& table);

// Writes the table as the 208 lines of OPTIONS.DTA: lists 1-7, then list 9
// (the zip codes) in the place of file list 8. The table is not changed.
void saveOptions(DataFiles& files, const OptionTable& table);

inline constexpr int kSkipGroups = 4;
inline constexpr int kSkipItems = 40;
using SkipTable = std::array<std::int16_t, kSkipGroups * kSkipItems>;

namespace skip {
inline constexpr std::int16_t kSkipped = 29;  // also the colour entry of the field's label
inline constexpr std::int16_t kStops = 21;
}  // namespace skip

// Group 0-3 (editor pages 1-3; group 3 is kept as it is), item 1-40.
std::int16_t& skipMark(SkipTable& table, int group, int item);
std::int16_t skipMark(const SkipTable& table, int group, int item);
// Whether the cursor passes over the field (only 29 skips; 0 stops).
bool isSkipped(const SkipTable& table, int group, int item);

// SKIP.DTA: 160 lines, group by group, each value as " 29 " (a blank or a
// minus sign, the digits, a blank).
void saveSkipTable(DataFiles& files, const SkipTable& table);
// For a program run on its own: a missing file skips no field; lines that
// are missing read as 0.
SkipTable loadSkipTable(DataFiles& files);

}  // namespace reelkeep::data
