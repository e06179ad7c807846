/*
 * Checks how COMPANY.DTA and DAILY.DTA turn into in-memory entries and back, and which entry or
 * line count the helper functions give. The tests build a file as a list of lines, load it, look
 * at single entries and compare the saved file byte for byte. The lists count from 0 and the
 * entries from 1, so entry k is lines[k - 1], and the table begins at lines[125]. Entry 0 exists
 * in memory only and must survive a load.
 */
#include "data/company_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tests/scratch_dir.h"
#include "platform/run_error.h"

namespace reelkeep::data {
namespace {

using testing::ScratchDir;

// Every line gets its line end, the last one too, as the save functions write it.
std::string dosText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// A COMPANY.DTA as the suite writes it: entry k is "ENTRY k" except for a
// few entries that show the item rule, then the table numbers 1-20 with the
// runtime's blanks (row 2 column 3 negative).
std::vector<std::string> companyLines() {
    std::vector<std::string> lines;
    for (int entry = 1; entry <= 125; ++entry) lines.push_back("ENTRY " + std::to_string(entry));
    lines[0] = "REEL TIME VIDEO, INC.";
    lines[3] = "OH";
    lines[51] = "12";
    lines[66] = "01-01-1990";
    lines[67] = "";
    // Number n belongs to row (n - 1) / 4 and column (n - 1) % 4, so 7 lands in table[1][2] and 20
    // in table[4][3]. A positive number has a blank where the minus sign would be.
    for (int n = 1; n <= 20; ++n) lines.push_back(n == 7 ? "-7.5 " : " " + std::to_string(n) + " ");
    return lines;
}

class CompanyFiles : public ::testing::Test {
  protected:
    ScratchDir dir;
    platform::ErrorContext errors;
    DataFiles files{dir.prefix(), false, errors};
    CompanySettings settings{};
    CompanyTable table{};
    DailyValues daily{};
};

TEST_F(CompanyFiles, LoadsSettingsThenTheTableRowByRow) {
    std::vector<std::string> lines = companyLines();
    // Blanks in front are dropped and those behind are kept, and the comma does not split the
    // item.
    lines[1] = "   LEADING BLANKS, AND A COMMA  ";
    // The first table number. Its blanks go, but the text stays as written and is not turned into
    // 15000000.
    lines[125] = "   1.5E+07";
    lines.push_back("A LINE AFTER THE LAST ITEM");
    dir.write("COMPANY.DTA", dosText(lines));
    settings[0] = "NOT IN THE FILE";

    loadCompany(files, settings, table);
    EXPECT_EQ(settings[0], "NOT IN THE FILE");
    EXPECT_EQ(settings[company::kName], "REEL TIME VIDEO, INC.");
    EXPECT_EQ(settings[2], "LEADING BLANKS, AND A COMMA  ");
    EXPECT_EQ(settings[company::kDefaultState], "OH");
    EXPECT_EQ(settings[company::periodClosedEntry(Period::kA)], "01-01-1990");
    EXPECT_EQ(settings[company::periodClosedEntry(Period::kB)], "");
    EXPECT_EQ(settings[125], "ENTRY 125");
    EXPECT_EQ(table[0][0], "1.5E+07");
    EXPECT_EQ(table[0][1], "2");
    EXPECT_EQ(table[1][2], "-7.5");
    EXPECT_EQ(table[4][3], "20");
}

TEST_F(CompanyFiles, SavingWhatWasLoadedGivesTheSameFileAndAChangeTouchesOneLine) {
    const std::string original = dosText(companyLines());
    dir.write("COMPANY.DTA", original);
    loadCompany(files, settings, table);
    saveCompany(files, settings, table);
    EXPECT_EQ(dir.read("COMPANY.DTA"), original);

    settings[company::membershipMonthsEntry(1)] = "6";
    table[1][2] = "3";
    saveCompany(files, settings, table);
    std::vector<std::string> changed = companyLines();
    changed[51] = "6";
    changed[125 + 6] = " 3 ";
    EXPECT_EQ(dir.read("COMPANY.DTA"), dosText(changed));
}

TEST_F(CompanyFiles, ShortOrMissingFilesFailWithTheirNameAndChangeNothing) {
    struct Case {
        const char* name;
        int lines;  // -1: no file
        int code;
    };
    // A full COMPANY.DTA has 125 + 20 = 145 lines and a full DAILY.DTA has 25, so both short cases
    // lack just the last line.
    for (const auto& c : {Case{"COMPANY.DTA", 144, platform::kInputPastEnd},
                          Case{"COMPANY.DTA", -1, platform::kFileNotFound},
                          Case{"DAILY.DTA", 24, platform::kInputPastEnd},
                          Case{"DAILY.DTA", -1, platform::kFileNotFound}}) {
        ScratchDir fresh;
        DataFiles freshFiles{fresh.prefix(), false, errors};
        if (c.lines >= 0) fresh.write(c.name, dosText(std::vector<std::string>(c.lines, "LINE")));
        settings[1] = "AS BEFORE";
        daily[1] = "AS BEFORE";
        try {
            if (std::string_view(c.name) == "COMPANY.DTA") {
                loadCompany(freshFiles, settings, table);
            } else {
                loadDaily(freshFiles, daily);
            }
            ADD_FAILURE() << c.name << " with " << c.lines << " lines loaded";
        } catch (const platform::RunError& e) {
            EXPECT_EQ(e.code(), c.code) << c.name << ' ' << c.lines;
            EXPECT_EQ(errors.recordedFile, fresh.prefix() + c.name);
        }
        // Even with a single line missing no entry may change, so the values cannot be stored
        // while the lines are still being read.
        EXPECT_EQ(settings[1], "AS BEFORE");
        EXPECT_EQ(daily[1], "AS BEFORE");
    }
}

TEST_F(CompanyFiles, DailyValuesLoadAndSaveEntriesOneToTwentyFive) {
    std::vector<std::string> lines;
    for (int entry = 1; entry <= 25; ++entry) lines.push_back("DAY " + std::to_string(entry));
    lines[4] = "  12.50";
    dir.write("DAILY.DTA", dosText(lines));
    daily[0] = "KEPT";

    loadDaily(files, daily);
    EXPECT_EQ(daily[0], "KEPT");
    EXPECT_EQ(daily[1], "DAY 1");
    EXPECT_EQ(daily[5], "12.50");
    EXPECT_EQ(daily[25], "DAY 25");

    daily[25] = "CHANGED, STILL ONE ITEM";
    saveDaily(files, daily);
    lines[4] = "12.50";  // the item as read
    lines[24] = "CHANGED, STILL ONE ITEM";
    EXPECT_EQ(dir.read("DAILY.DTA"), dosText(lines));
    DailyValues again{};
    loadDaily(files, again);
    EXPECT_EQ(again[25], "CHANGED, STILL ONE ITEM");
}

TEST(CompanySettings, EntriesOfTheValuesTheProgramsUse) {
    EXPECT_EQ(company::feeKindNameEntry(2), 42);
    EXPECT_EQ(company::feeKindNameEntry(5), 45);
    struct Case {
        int type, months, rentalsPerFree;
    };
    // Each type has three entries, so months are at 52 + 3 * (type - 1), with the rentals entry
    // right behind: type 3 gives 58 and 59.
    for (const auto& c : {Case{1, 52, 53}, Case{2, 55, 56}, Case{3, 58, 59}}) {
        EXPECT_EQ(company::membershipMonthsEntry(c.type), c.months) << c.type;
        EXPECT_EQ(company::rentalsPerFreeEntry(c.type), c.rentalsPerFree) << c.type;
    }
    // Type 0 is a case of its own; the rule for types 1 to 3 would give 50. It has no months
    // entry, so asking for one throws below.
    EXPECT_EQ(company::rentalsPerFreeEntry(0), 60);
    EXPECT_EQ(company::periodClosedEntry(Period::kA), 67);
    EXPECT_EQ(company::periodClosedEntry(Period::kB), 68);
    EXPECT_EQ(company::periodClosedEntry(Period::kC), 69);

    EXPECT_THROW(company::feeKindNameEntry(1), std::out_of_range);
    EXPECT_THROW(company::feeKindNameEntry(6), std::out_of_range);
    EXPECT_THROW(company::membershipMonthsEntry(0), std::out_of_range);
    EXPECT_THROW(company::rentalsPerFreeEntry(4), std::out_of_range);
}

TEST(CompanySettings, PrintoutBlankLinesOnlyForValuesAboveZeroAndBelowTwelveRounded) {
    struct Case {
        const char* text;
        int lines;
    };
    // The limits are tested before rounding: 11.9 is below 12 and gives 12 lines, while 12 itself
    // gives none. Halves go to the even number, so 5.5 gives 6 and 4.5 gives 4. Text that is no
    // number counts as zero.
    for (const auto& c : {Case{"1", 1}, Case{"11", 11}, Case{"5.5", 6}, Case{"4.5", 4},
                          Case{"11.9", 12}, Case{"0.4", 0}, Case{"0", 0}, Case{"12", 0},
                          Case{"-3", 0}, Case{"", 0}, Case{"NONE", 0}}) {
        CompanySettings settings{};
        settings[company::kTitlesPrintoutBlankLines] = c.text;
        EXPECT_EQ(titlesPrintoutBlankLines(settings), c.lines) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace reelkeep::data
