#pragma once
// The profile sections of a copy report, printed after the ranked
// listings, each on a sheet of its own with page number 1: the movie
// profile, then the category, rating, media type and age profiles, then
// the price code profile, each only when the criteria ask for it.

#include <string>

#include "common/handoff.h"
#include "stats/profiles.h"
#include "stats/report_printer.h"

namespace reelkeep::stats {

struct ProfileChoices {
    bool movies = true;
    bool category = true;
    bool rating = true;
    bool mediaType = true;
    bool priceCode = true;
    bool age = true;
};

struct ProfileReport {
    ProfileChoices choices;
    long firstMovie = 0;  // the movie number range asked for
    long lastMovie = 0;
    std::string periodTitle;  // the second title of the breakdowns
};

// The breakdowns by category, rating and media type name their codes by
// the block's option lists, where code 0 is "NONE ASSIGNED".
void printProfiles(ReportPrinter& printer, const Profiles& profiles, const ProfileReport& report,
                   common::HandOffBlock& block);

}  // namespace reelkeep::stats
