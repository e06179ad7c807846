/*
 * Tests loading and saving of two text files, the option lists and the skip marks. The option file
 * holds eight lists of 26 lines, but the table in memory has ten: the file's eighth list lives at
 * index 9, index 8 gets fixed sale types, and index 0 is not loaded. Saving reverses that mapping,
 * so the tests load, save and compare both the lines and a reloaded table. The skip marks are a
 * grid of 4 pages by 40 fields, stored one number to a line.
 */
#include "data/options.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "common/handoff.h"
#include "scratch_dir.h"

namespace reelkeep::data {
namespace {

using testing::ScratchDir;

// The tables travel in the hand-off block as they are.
static_assert(std::is_same_v<OptionTable, common::OptionLists>);
static_assert(std::is_same_v<SkipTable, common::SkipMarks>);

// OPTIONS.DTA lines 1-208: "L<list>E<entry>" on every line, with the
// lines given in `special` (line number, text) put in their place.
std::vector<std::string> optionLines(std::vector<std::pair<int, std::string>> special = {}) {
    std::vector<std::string> lines;
    for (int list = 1; list <= 8; ++list) {
        for (int entry = 0; entry < 26; ++entry)
            lines.push_back("L" + std::to_string(list) + "E" + std::to_string(entry));
    }
    for (auto& [line, text] : special) lines[static_cast<std::size_t>(line - 1)] = text;
    return lines;
}

std::string fileOf(const std::vector<std::string>& lines) {
    std::string text;
    // Lines end in CR LF, as in the files the loader reads.
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

class OptionsTest : public ::testing::Test {
  protected:
    ScratchDir dir;
    platform::ErrorContext errors;
    DataFiles files{dir.prefix(), false, errors};
};

TEST_F(OptionsTest, LoadMovesTheZipCodesAndFixesEntryZeroAndTheSaleTypes) {
    dir.write("OPTIONS.DTA",
              fileOf(optionLines({{1, "GARBAGE"}, {5 * 26 + 3, "  SPRINGFIELD, IL"}})));
    OptionTable table{};
    // List 0 has no place in the file; this text shows whether loading leaves it alone.
    table[0][4] = "spare list";
    loadOptions(files, table);

    EXPECT_EQ(table[1][0], "NONE ASSIGNED");  // whatever line 1 held
    for (int list = 1; list <= 7; ++list)
        EXPECT_EQ(table[static_cast<std::size_t>(list)][0], "NONE ASSIGNED") << list;
    EXPECT_EQ(table[1][1], "L1E1");
    EXPECT_EQ(table[6][2], "SPRINGFIELD, IL");  // leading blanks go, the comma stays
    EXPECT_EQ(table[7][25], "L7E25");
    EXPECT_EQ(table[9][0], "L8E0");  // the file's last list, entry 0 included
    EXPECT_EQ(table[9][25], "L8E25");
    // The 21 entries not given here are empty strings, and the loaded list must match them too.
    const std::array<std::string, 26> saleTypes{"", "NOT FOR SALE", "FIXED AMOUNT",
                                                "LOWER DOLLAR AMOUNT", "LOWER PERCENTAGE"};
    EXPECT_EQ(table[8], saleTypes);
    EXPECT_EQ(table[0][4], "spare list");
}

TEST_F(OptionsTest, SaveWritesTheZipCodesBackAsTheLastFileList) {
    const auto original = optionLines({{5 * 26 + 3, "SPRINGFIELD, IL"}});
    dir.write("OPTIONS.DTA", fileOf(original));
    OptionTable table{};
    loadOptions(files, table);
    const OptionTable loaded = table;
    saveOptions(files, table);
    EXPECT_EQ(table, loaded);  // the table in memory is as before

    const auto saved = files.readLines("OPTIONS.DTA");
    ASSERT_EQ(saved.size(), 208u);
    for (int line = 1; line <= 208; ++line) {
        const bool entryZero = line <= 7 * 26 && (line - 1) % 26 == 0;
        const std::string expected =
            entryZero ? "NONE ASSIGNED" : original[static_cast<std::size_t>(line - 1)];
        EXPECT_EQ(saved[static_cast<std::size_t>(line - 1)], expected) << "line " << line;
    }
    // A fresh table, so that nothing left over from the first load can hide a line that was saved
    // wrongly.
    OptionTable reloaded{};
    loadOptions(files, reloaded);
    EXPECT_EQ(reloaded, loaded);
}

TEST_F(OptionsTest, AnEditedCityAndZipCodeAreSaved) {
    dir.write("OPTIONS.DTA", fileOf(optionLines()));
    OptionTable table{};
    loadOptions(files, table);
    table[options::kCities][4] = "NEW HAVEN";
    // Kept as text, so the leading zero must survive the trip to the file.
    table[options::kZipCodes][4] = "06510";
    saveOptions(files, table);
    const auto saved = files.readLines("OPTIONS.DTA");
    // Index 134 is entry 4 of the sixth file list and index 186 is entry 4 of the eighth, so an
    // edit to one list must not land in the other.
    EXPECT_EQ(saved[5 * 26 + 4], "NEW HAVEN");
    EXPECT_EQ(saved[7 * 26 + 4], "06510");
}

TEST_F(OptionsTest, MissingOrShortFilesAreRunErrors) {
    OptionTable table{};
    // Returns 0 when loading succeeds, so success and the different failures can be compared in
    // the same way.
    auto codeOf = [&] {
        try {
            loadOptions(files, table);
        } catch (const platform::RunError& e) {
            return e.code();
        }
        return 0;
    };
    EXPECT_EQ(codeOf(), platform::kFileNotFound);
    auto lines = optionLines();
    // With 207 lines the last entry is missing, and loading fails instead of leaving it blank.
    // Extra lines after the 208th, tried further down, are ignored.
    lines.pop_back();
    dir.write("OPTIONS.DTA", fileOf(lines));
    EXPECT_EQ(codeOf(), platform::kInputPastEnd);
    EXPECT_EQ(errors.recordedFile, dir.prefix() + "OPTIONS.DTA");

    lines = optionLines();
    lines.push_back("beyond the last line");
    dir.write("OPTIONS.DTA", fileOf(lines));
    EXPECT_EQ(codeOf(), 0);
    EXPECT_EQ(table[9][25], "L8E25");
}

TEST_F(OptionsTest, SkipTableLinesAndGroups) {
    SkipTable table{};
    // The page index starts at 0 and the field number at 1. The call yields a reference, so it
    // serves for setting a mark as well as reading it.
    skipMark(table, 1, 7) = skip::kSkipped;  // page 2, field 7
    skipMark(table, 0, 1) = skip::kStops;
    skipMark(table, 3, 40) = -5;
    EXPECT_TRUE(isSkipped(table, 1, 7));
    EXPECT_FALSE(isSkipped(table, 0, 1));
    EXPECT_FALSE(isSkipped(table, 0, 2));  // never set: the cursor stops
    // Pages run from 0 to 3 and fields from 1 to 40; these two calls are one step beyond.
    EXPECT_THROW(skipMark(table, 4, 1), std::out_of_range);
    EXPECT_THROW(skipMark(table, 0, 41), std::out_of_range);

    saveSkipTable(files, table);
    const auto lines = files.readLines("SKIP.DTA");
    ASSERT_EQ(lines.size(), 160u);
    // Page 1, field 7 is index 40 + 6 = 46. A number is written with a blank or minus in front and
    // a blank behind.
    EXPECT_EQ(lines[40 + 7 - 1], " 29 ");
    EXPECT_EQ(lines[0], " 21 ");
    EXPECT_EQ(lines[1], " 0 ");
    EXPECT_EQ(lines[159], "-5 ");
    // Looks at the raw bytes, because the line reader strips the CR LF: the first line takes 6
    // bytes and the next 4 reach its CR.
    EXPECT_EQ(dir.read("SKIP.DTA").substr(0, 10), " 21 \r\n 0 \r");
    EXPECT_EQ(loadSkipTable(files), table);
}

TEST_F(OptionsTest, ASkipTableLoadedForAProgramOnItsOwnIsLenient) {
    EXPECT_EQ(loadSkipTable(files), SkipTable{});  // no file: nothing skipped
    // Two lines out of 160: unlike a short option file this is accepted, and the marks not given
    // stay 0.
    dir.write("SKIP.DTA", " 29 \r\n 21 \r\n");
    const SkipTable table = loadSkipTable(files);
    EXPECT_EQ(skipMark(table, 0, 1), 29);
    EXPECT_EQ(skipMark(table, 0, 2), 21);
    EXPECT_EQ(skipMark(table, 0, 3), 0);
}

}  // namespace
}  // namespace reelkeep::data
