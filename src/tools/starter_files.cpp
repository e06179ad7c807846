/*
 * Builds the option lists, company settings, company table, daily values and skip table of a new
 * data directory in memory, then writes them out in a separate step. starterFiles calls one
 * builder for each of the first four parts and fills the skip table itself; nothing reaches the
 * disk until writeStarterFiles is called with the result. The values are kept as text, and an
 * entry that no builder sets keeps its default value. Only the closing dates and the business day
 * depend on the caller's `today`.
 */
#include "tools/starter_files.h"

#include <array>
#include <span>

#include "data/stock.h"

namespace reelkeep::tools {

namespace {

namespace options = data::options;

constexpr std::array<std::string_view, 19> kCategories{
    "ACTION",      "ADVENTURE", "COMEDY",  "DRAMA",   "HORROR",   "SCIENCE FICTION", "THRILLER",
    "WESTERN",     "CHILDREN",  "FAMILY",  "MUSICAL", "MYSTERY",  "ROMANCE",         "WAR",
    "DOCUMENTARY", "FOREIGN",   "CLASSIC", "FITNESS", "ANIMATION"};
constexpr std::array<std::string_view, 7> kRatings{"G",     "PG", "PG-13",    "R",
                                                   "NC-17", "X",  "NOT RATED"};
constexpr std::array<std::string_view, 5> kMediaTypes{"VHS", "BETA", "LASER DISC", "8MM",
                                                      "VIDEO CD"};
// Name and zip code are kept in one row so that the two option lists filled from it cannot drift
// apart.
struct City {
    std::string_view name;
    std::string_view zip;
};
constexpr std::array<City, 8> kCities{{{"RIVERSIDE", "95367"},
                                       {"OAKDALE", "95361"},
                                       {"MAPLE GROVE", "95368"},
                                       {"FAIRVIEW", "95370"},
                                       {"LAKEWOOD", "95372"},
                                       {"CEDAR HILLS", "95374"},
                                       {"WESTPORT", "95376"},
                                       {"SPRING VALLEY", "95378"}}};
constexpr std::array<std::string_view, 5> kBankCards{"VISA", "MASTERCARD", "AMERICAN EXPRESS",
                                                     "DISCOVER", "DINERS CLUB"};
constexpr std::array<std::string_view, 4> kFeeNames{"REWIND FEE", "DAMAGE FEE", "LOST CASE",
                                                    "RESTOCKING FEE"};

// Membership type 1-3: months, and rentals that earn a free one.
struct Membership {
    int months;
    int rentalsPerFree;
};
constexpr std::array<Membership, 3> kMemberships{{{12, 10}, {6, 12}, {24, 8}}};
constexpr int kRentalsPerFreeWithoutMembership = 15;

// The company table, row by row: the rental price of price groups A, B and
// C and of players, with the nights rented, the late fee per day and the
// days of grace.
constexpr std::array<std::array<std::string_view, 4>, 5> kCompanyTable{{
    {"3", "2", "1", "0"},
    {"2.5", "3", "1", "0"},
    {"1.5", "5", ".5", "0"},
    {"9.95", "1", "5", "0"},
    {"0", "0", "0", "0"},
}};

// Entry 0 means that nothing is chosen, so a name's code is its position plus one: COMEDY, at
// index 2, gets code 3. Reordering a list therefore changes what codes already stored in records
// stand for. The caller's list must have room for one entry more than `names` holds.
void fillList(data::OptionTable& table, int list, std::span<const std::string_view> names) {
    auto& entries = table[static_cast<std::size_t>(list)];
    entries[0] = options::kNoneAssigned;
    for (std::size_t i = 0; i < names.size(); ++i) entries[i + 1] = std::string(names[i]);
}

data::OptionTable starterOptions() {
    data::OptionTable table{};
    fillList(table, options::kCategories, kCategories);
    fillList(table, options::kRatings, kRatings);
    fillList(table, options::kMediaTypes, kMediaTypes);
    // An empty span still writes entry 0, so these two lists offer the "none assigned" choice and
    // no other.
    fillList(table, 4, {});
    fillList(table, 5, {});
    fillList(table, options::kBankCards, kBankCards);
    auto& cities = table[options::kCities];
    auto& zips = table[options::kZipCodes];
    cities[0] = options::kNoneAssigned;
    // City and zip code share one code: OAKDALE and 95361 both land in entry 2. Entry 0 of the zip
    // list stays empty, as no city has code 0.
    for (std::size_t i = 0; i < kCities.size(); ++i) {
        cities[i + 1] = std::string(kCities[i].name);
        zips[i + 1] = std::string(kCities[i].zip);
    }
    for (std::size_t i = 0; i < options::kSaleTypeNames.size(); ++i)
        table[options::kSaleTypes][i + 1] = std::string(options::kSaleTypeNames[i]);
    return table;
}

data::CompanySettings starterCompany(std::string_view today) {
    namespace company = data::company;
    data::CompanySettings settings{};
    settings[company::kName] = "REELKEEP VIDEO";
    settings[company::kDefaultState] = "CA";
    settings[company::kTitlesPrintoutBlankLines] = "0";
    // Fee kinds count from 2 here, hence the shift by two: kind 2 is REWIND FEE and kind 5 is
    // RESTOCKING FEE.
    for (int kind = 2; kind <= 5; ++kind)
        settings[static_cast<std::size_t>(company::feeKindNameEntry(kind))] =
            std::string(kFeeNames[static_cast<std::size_t>(kind - 2)]);
    for (int type = 1; type <= 3; ++type) {
        const Membership& m = kMemberships[static_cast<std::size_t>(type - 1)];
        settings[static_cast<std::size_t>(company::membershipMonthsEntry(type))] =
            std::to_string(m.months);
        settings[static_cast<std::size_t>(company::rentalsPerFreeEntry(type))] =
            std::to_string(m.rentalsPerFree);
    }
    // Type 0 is a customer without a membership. It gets a rental count, 15, but no length in
    // months.
    settings[static_cast<std::size_t>(company::rentalsPerFreeEntry(0))] =
        std::to_string(kRentalsPerFreeWithoutMembership);
    for (data::Period period : data::kPeriods)
        settings[static_cast<std::size_t>(company::periodClosedEntry(period))] = std::string(today);
    return settings;
}

data::CompanyTable starterCompanyTable() {
    data::CompanyTable table{};
    // The bounds come from the target table, so kCompanyTable must have at least as many rows and
    // columns as data::CompanyTable.
    for (std::size_t row = 0; row < table.size(); ++row) {
        for (std::size_t column = 0; column < table[row].size(); ++column)
            table[row][column] = std::string(kCompanyTable[row][column]);
    }
    return table;
}

// The daily values belong to the rentals programs of the suite: the
// business day they were last opened for, the next invoice of that day and
// the cash the drawer was opened with.
data::DailyValues starterDaily(std::string_view today) {
    data::DailyValues values{};
    values[1] = std::string(today);
    values[2] = "1";
    values[3] = "100";
    return values;
}

}  // namespace

StarterFiles starterFiles(std::string_view today) {
    // The values are matched to the members of StarterFiles by position, so this order must follow
    // the struct. The skip table comes last there and is left to its own initializer.
    StarterFiles starter{starterOptions(), starterCompany(today), starterCompanyTable(),
                         starterDaily(today)};
    // Groups count from 0 but items from 1, so the two loops end differently.
    for (int group = 0; group < data::kSkipGroups; ++group) {
        for (int item = 1; item <= data::kSkipItems; ++item)
            data::skipMark(starter.skipTable, group, item) = data::skip::kStops;
    }
    return starter;
}

int starterCityCount() {
    // Taken from the array, so a city added there raises the highest code without a second change.
    return static_cast<int>(kCities.size());
}

void writeStarterFiles(data::DataFiles& files, const StarterFiles& starter) {
    data::saveOptions(files, starter.options);
    data::saveSkipTable(files, starter.skipTable);
    // Settings and table go into COMPANY.DTA together, in one call.
    data::saveCompany(files, starter.company, starter.companyTable);
    data::saveDaily(files, starter.daily);
}

}  // namespace reelkeep::tools
