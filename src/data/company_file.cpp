/*
 * Moves the company settings, the company table and the daily values between their text files and
 * arrays in memory. Loading takes the whole file first and then spreads its lines by position;
 * saving builds the lines in the same order and replaces the file. The remaining functions turn a
 * fee kind, membership type or period into a settings entry number, or one setting into a line
 * count.
 */
#include "data/company_file.h"

#include <cmath>
#include <span>
#include <stdexcept>
#include <vector>

#include "data/record_layout.h"

namespace reelkeep::data {

namespace {

// One item of a settings file: the whole line, leading blanks dropped.
std::string item(const std::string& line) {
    const std::size_t first = line.find_first_not_of(field_text::kBlank);
    return first == std::string::npos ? std::string() : line.substr(first);
}

// How the runtime writes a number into a text file.
std::string numberItem(std::string_view number) {
    std::string line;
    // An empty cell becomes two blanks, which load as an empty cell again.
    if (number.empty() || number.front() != '-') line += field_text::kBlank;
    line += number;
    line += field_text::kBlank;
    return line;
}

template <std::size_t N>
void loadEntries(std::span<const std::string> lines, std::array<std::string, N>& entries) {
    // Entry 1 comes from lines[0], and entry 0 keeps what it held. The size is not checked here:
    // callers have readLines fail on a file with too few lines.
    for (std::size_t entry = 1; entry < N; ++entry) entries[entry] = item(lines[entry - 1]);
}

template <std::size_t N>
void appendEntries(std::vector<std::string>& lines, const std::array<std::string, N>& entries) {
    lines.insert(lines.end(), entries.begin() + 1, entries.end());
}

int checked(int value, int lowest, int highest, const char* what) {
    if (value < lowest || value > highest) throw std::out_of_range(std::string("no ") + what);
    return value;
}

}  // namespace

void loadCompany(DataFiles& files, CompanySettings& settings, CompanyTable& table) {
    // A missing or short file throws here, before settings or table are touched.
    const std::vector<std::string> lines = files.readLines(files::kCompany, kCompanyLines);
    loadEntries(lines, settings);
    // lines[125] is the first table cell; the 20 cells take `at` up to 145, which is
    // kCompanyLines.
    std::size_t at = kCompanyEntries;
    for (auto& row : table) {
        for (auto& cell : row) cell = std::string(field_text::trimmed(item(lines[at++])));
    }
}

void saveCompany(DataFiles& files, const CompanySettings& settings, const CompanyTable& table) {
    std::vector<std::string> lines;
    lines.reserve(kCompanyLines);
    appendEntries(lines, settings);
    for (const auto& row : table) {
        for (const auto& cell : row) lines.push_back(numberItem(cell));
    }
    files.writeLines(files::kCompany, lines);
}

void loadDaily(DataFiles& files, DailyValues& values) {
    loadEntries(files.readLines(files::kDaily, kDailyEntries), values);
}

void saveDaily(DataFiles& files, const DailyValues& values) {
    std::vector<std::string> lines;
    appendEntries(lines, values);
    files.writeLines(files::kDaily, lines);
}

namespace company {

int feeKindNameEntry(int kind) {
    return 40 + checked(kind, 2, 5, "fee kind");
}

int membershipMonthsEntry(int type) {
    // Types 1, 2 and 3 give entries 52, 55 and 58; the matching free rental entries follow
    // directly at 53, 56 and 59.
    return 49 + 3 * checked(type, 1, 3, "membership type");
}

int rentalsPerFreeEntry(int type) {
    // Type 0 needs its own entry, 60, because the formula below would give 50.
    if (checked(type, 0, 3, "membership type") == 0) return kRentalsPerFreeWithoutMembership;
    return 50 + 3 * type;
}

int periodClosedEntry(Period period) {
    return 67 + static_cast<int>(period);
}

}  // namespace company

int titlesPrintoutBlankLines(const CompanySettings& settings) {
    // The limits apply before rounding, so 11.7 gives 12 lines, 2.5 gives 2 and 0.4 gives none.
    const double lines = readNumber(settings[company::kTitlesPrintoutBlankLines]);
    // Rounded as the runtime rounds to a whole number: halves to even.
    return lines > 0 && lines < 12 ? static_cast<int>(std::nearbyint(lines)) : 0;
}

}  // namespace reelkeep::data
