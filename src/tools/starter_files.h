#pragma once
// What a new data directory starts with besides its empty records: the
// option lists, the company settings and table, the daily values and the
// customer editor's skip table. A store changes them later with the suite's
// own editors; these are values a store can open its doors with.

#include <string>
#include <string_view>

#include "data/company_file.h"
#include "data/options.h"

namespace reelkeep::tools {

struct StarterFiles {
    data::OptionTable options;
    data::CompanySettings company;
    data::CompanyTable companyTable;
    data::DailyValues daily;
    data::SkipTable skipTable{};
};

// Categories, ratings, media types, a few cities with their zip codes and
// the common bank card types; company name, default state, membership
// lengths and free-rental counts, fee names, every period closed on
// `today` (MM-DD-YYYY) and no passwords; a skip table in which the cursor
// stops at every field.
StarterFiles starterFiles(std::string_view today);

// The number of cities the starter option list names (codes 1 to this).
int starterCityCount();

// Writes OPTIONS.DTA, SKIP.DTA, COMPANY.DTA and DAILY.DTA.
void writeStarterFiles(data::DataFiles& files, const StarterFiles& starter);

}  // namespace reelkeep::tools
