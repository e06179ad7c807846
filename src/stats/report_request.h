#pragma once
// A report as the passes work it out: the criteria form's answers read into
// values once, when the report starts.

#include <string>
#include <string_view>

#include "data/stock.h"
#include "stats/criteria.h"

namespace reelkeep::stats {

// The statistic the copies or titles are ranked by, numbered as the
// operator chooses it.
enum class Statistic {
    kRents = 1,
    kDollars,
    kRentsPer30Days,
    kDollarsPer30Days,
    kReturnOnInvestment,  // percent per year
    kRatingCardAverage,
};
inline constexpr int kStatistics = static_cast<int>(kStatisticNames.size());

std::string_view statisticName(Statistic statistic);

enum class ReportKind { kCopies, kTitles };

struct ReportRequest {
    long firstMovie = 1001;
    long lastMovie = 1001;
    Statistic statistic = Statistic::kRents;
    data::Period period = data::Period::kC;
    std::string purchasedBefore;  // dates MM-DD-YYYY
    std::string purchasedAfter{kEarliestDate};
    std::string rentedAfter{kEarliestDate};
    bool includeCheckedIn = true;
    bool includeCheckedOut = true;
    bool includeSold = true;
    bool includeDamaged = true;
    bool includeOtherStore = true;
    ReportKind kind = ReportKind::kCopies;
    long topCount = 20;
    long bottomCount = 20;
    std::string notRentedSince{kEarliestDate};
    // The purchased-before date the run started with (today + 90 days):
    // while the answer is still this, the copy report filters nothing by it.
    std::string startPurchasedBefore;
};

// The answers as values: numbers by their value, a copy status left out
// only when its answer is "N", the period "A" or "B" (anything else is C),
// titles only for "T". A statistic other than 1-6 is a fault of the form
// (std::invalid_argument).
ReportRequest reportRequest(const ReportCriteria& answers, std::string_view startPurchasedBefore);

// The ranked listings are wanted unless both counts are 0.
bool listingsWanted(const ReportRequest& request);
// The listing of copies not rented since a date is wanted when that date
// was changed from its default.
bool notRentedListingWanted(const ReportRequest& request);

// The title report keeps its listings within the titles it found: a count
// above that number is lowered to it, and stays lowered for later reports.
void lowerListingCounts(ReportCriteria& answers, long titlesFound);

}  // namespace reelkeep::stats
