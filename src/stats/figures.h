#pragma once
// The figures a report ranks and prints for one copy or one title: rentals
// and takings of the chosen counting period, both per 30 days counted, the
// return on investment and the rating-card average.
//
// Figures are single-precision values, as the suite keeps them: a copy's
// divisions are worked out in double precision and then rounded, so the
// sort key (written with seven significant digits) and the printed figure
// come from the same value.

#include <array>
#include <string>

#include "common/dates.h"
#include "common/handoff.h"
#include "data/stock.h"
#include "stats/report_request.h"

namespace reelkeep::stats {

// What every figure of a report is measured against: today and the day the
// chosen period was last closed (its counters reset).
struct ReportDates {
    data::Period period = data::Period::kC;
    std::string closeDate;  // MM-DD-YYYY as the company settings hold it; blank: never
    double closeDay = 0;
    double today = 0;
};
ReportDates reportDates(const common::HandOffBlock& block, data::Period period, double today);

// The two dates of a copy as day numbers; a blank date is day 0.
struct CopyDates {
    bool hasDateAdded = false;
    double added = 0;
    bool rented = false;
    double lastRented = 0;
};
CopyDates copyDates(common::DayNumbers& days, const data::CopyRecord& copy);

// The days a copy has been counting in the period: from the later of its
// purchase and the period's close to today. A copy without a purchase date
// counts from the close; a copy bought today counts one day, so that no
// figure divides by zero.
double countingDays(const CopyDates& dates, const ReportDates& report);

// All six statistics of a copy or a title, with the cost and days they
// were worked out from.
struct Figures {
    std::array<float, kStatistics> values{};  // by statistic
    float cost = 0;
    float days = 0;

    float value(Statistic statistic) const;
};

// The title's own rating-card average in the period (points per card; 0
// without cards).
float ratingCardAverage(const data::TitleRecord& title, data::Period period);

// One statistic of a copy, counting `days` (countingDays) in the period; the
// return on investment of a copy without a cost is 0. Only the statistic
// asked for is worked out, so a damaged field of another one cannot stop a
// report.
float copyStatistic(Statistic statistic, const data::CopyRecord& copy,
                    const data::TitleRecord& title, double days, data::Period period);
Figures copyFigures(const data::CopyRecord& copy, const data::TitleRecord& title, double days,
                    data::Period period);

// A title's figures are those of its included copies summed.
struct TitleSums {
    float rents = 0;
    float dollars = 0;
    float cost = 0;
    float days = 0;
    long copies = 0;

    void add(const data::CopyRecord& copy, double days, data::Period period);
};
// The per-30-days figures of a title whose days add up to 0 or less are 0;
// the rating-card average is the title's own, whatever its copies.
float titleStatistic(Statistic statistic, const TitleSums& sums, const data::TitleRecord& title,
                     data::Period period);
Figures titleFigures(const TitleSums& sums, const data::TitleRecord& title, data::Period period);

// A single-precision figure of a double-precision result; one too large
// for single precision is the runtime's overflow failure.
float single(double value);

}  // namespace reelkeep::stats
