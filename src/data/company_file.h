#pragma once
// COMPANY.DTA and DAILY.DTA: the store's company settings with the company
// table, and the list of daily values. The programs take these values from
// the hand-off block, which the suite's main menu fills from the two files;
// a program run by itself loads them here into the block's arrays (the
// types below have the shapes of the block's members).
//
// Both are text files read item by item, one item per line, with leading
// blanks dropped and every other character (commas included) kept. COMPANY.DTA
// holds the settings entries 1-125 and then the 20 numbers of the company
// table, row by row; DAILY.DTA holds the daily values 1-25. Entry 0 of the
// settings and of the daily values is not in the files and is left alone.
// Lines after the last item are ignored; a file with fewer lines than items
// is the runtime's input past end failure, a missing file its file not found
// failure, both reported with the file's name.

#include <array>
#include <string>

#include "data/access.h"
#include "data/stock.h"

namespace reelkeep::data {

inline constexpr int kCompanyEntries = 125;
inline constexpr int kCompanyTableRows = 5;
inline constexpr int kCompanyTableColumns = 4;
// COMPANY.DTA holds the entries, then the table row by row, one item a line.
inline constexpr std::size_t kCompanyLines =
    kCompanyEntries + kCompanyTableRows * kCompanyTableColumns;
inline constexpr int kDailyEntries = 25;

using CompanySettings = std::array<std::string, kCompanyEntries + 1>;
using CompanyTable = std::array<std::array<std::string, kCompanyTableColumns>, kCompanyTableRows>;
using DailyValues = std::array<std::string, kDailyEntries + 1>;

// The company table keeps each number as the text it was read as (trailing
// blanks removed) and writes it back in the runtime's form for numbers in
// text files: a blank for the sign of a value that is not negative, the
// number, and one blank (" 5 ", "-2.5 ").
void loadCompany(DataFiles& files, CompanySettings& settings, CompanyTable& table);
void saveCompany(DataFiles& files, const CompanySettings& settings, const CompanyTable& table);

void loadDaily(DataFiles& files, DailyValues& values);
void saveDaily(DataFiles& files, const DailyValues& values);

// The settings entries the programs use.
namespace company {
inline constexpr int kName = 1;
inline constexpr int kDefaultState = 4;  // of a new customer, and of the license
inline constexpr int kTitlesPrintoutBlankLines = 18;
inline constexpr int kRentalsPerFreeWithoutMembership = 60;

// The name of fee kind 2-5 (fee kind 1 is the late fees).
int feeKindNameEntry(int kind);
// Membership type 1-3: its length in months.
int membershipMonthsEntry(int type);
// Membership type 0 (none) to 3: the rentals that earn a free rental.
int rentalsPerFreeEntry(int type);
// The date the period was last closed, MM-DD-YYYY; blank when never.
int periodClosedEntry(Period period);
}  // namespace company

// The empty lines before the customer's name on the last-titles printout:
// the setting's value rounded to a whole number when it lies above 0 and below
// 12, otherwise none.
int titlesPrintoutBlankLines(const CompanySettings& settings);

}  // namespace reelkeep::data
