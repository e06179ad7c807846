/*
 * Turns the fields of copy and title records into the figures a report sorts by and prints.
 * reportDates and copyDates supply the day numbers from which countingDays gets a copy's days.
 * Those days go into copyStatistic or copyFigures for a single copy, or into TitleSums::add for
 * each copy of a title, whose sums titleStatistic and titleFigures then use. Results are rounded
 * through single(), which also stops a figure that has no usable value.
 */
#include "stats/figures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/dates.h"
#include "data/company_file.h"
#include "platform/run_error.h"

namespace reelkeep::stats {

namespace {

constexpr double kMonthDays = 30;
// A year's return in percent: 365 days x 100.
constexpr double kYearPercent = 36500;

bool blank(std::string_view text) {
    return data::field_text::trimmed(text).empty();
}

// The days must not be 0: the quotient would be infinite or not a number, and single() would
// throw. 12 rentals in 90 days give 12 / 90 * 30 = 4.
float per30Days(double amount, double days) {
    return single(amount / days * kMonthDays);
}

// The guard on the days keeps a title whose copies' days cancel out (copies
// bought after today) from dividing by zero.
float returnOnInvestment(double dollars, double cost, double days) {
    if (cost == 0 || days == 0) return 0;
    // 60 dollars on a cost of 40 over 365 days give 60 / 14600 * 36500 = 150 percent. Only zero is
    // caught above, so days below zero turn the sign of the result.
    return single(dollars / (cost * days) * kYearPercent);
}

// Calls for all the statistics, so every field they draw on is read; statistic 1 goes to slot 0.
template <typename StatisticOf>
std::array<float, kStatistics> everyStatistic(StatisticOf statisticOf) {
    std::array<float, kStatistics> values{};
    for (int s = 1; s <= kStatistics; ++s)
        values[static_cast<std::size_t>(s - 1)] = statisticOf(static_cast<Statistic>(s));
    return values;
}

}  // namespace

float single(double value) {
    // Written as "not within the limit" so that a NaN fails too, since any comparison with NaN is
    // false.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        throw platform::RunError(platform::kOverflow, 0, {}, "a figure too large to keep");
    return static_cast<float>(value);
}

ReportDates reportDates(const common::HandOffBlock& block, data::Period period, double today) {
    ReportDates dates;
    dates.period = period;
    dates.closeDate =
        block.companySettings[static_cast<std::size_t>(data::company::periodClosedEntry(period))];
    dates.closeDay = common::dayNumberOf(block, dates.closeDate);
    dates.today = today;
    return dates;
}

CopyDates copyDates(common::DayNumbers& days, const data::CopyRecord& copy) {
    CopyDates dates;
    const auto added = copy.text(data::CopyField::kDateAdded);
    dates.hasDateAdded = !blank(added);
    // A blank date is never converted; `added` stays 0, and countingDays then takes the close day
    // as the later of the two.
    if (dates.hasDateAdded) dates.added = days.of(added);
    const auto rented = copy.text(data::CopyField::kLastRented);
    dates.rented = !blank(rented);
    if (dates.rented) dates.lastRented = days.of(rented);
    return dates;
}

double countingDays(const CopyDates& dates, const ReportDates& report) {
    // Added on day 1000, closed on 1040 and today 1100 gives 60 days. A copy added after today
    // gives a number below zero, which is passed on as it is.
    const double days = report.today - std::max(dates.added, report.closeDay);
    return days == 0 ? 1 : days;
}

float Figures::value(Statistic statistic) const {
    return values[static_cast<std::size_t>(statistic) - 1];
}

float ratingCardAverage(const data::TitleRecord& title, data::Period period) {
    const double cards = title.number(data::cardsField(period));
    if (cards == 0) return 0;
    return single(title.number(data::pointsField(period)) / cards);
}

float copyStatistic(Statistic statistic, const data::CopyRecord& copy,
                    const data::TitleRecord& title, double days, data::Period period) {
    // Wrapped as functions so that a field is read only in the case that needs it.
    const auto rents = [&] { return copy.number(data::rentalsField(period)); };
    const auto dollars = [&] { return copy.number(data::takingsField(period)); };
    switch (statistic) {
        case Statistic::kRents:
            return single(rents());
        case Statistic::kDollars:
            return single(dollars());
        case Statistic::kRentsPer30Days:
            // Relies on countingDays never giving 0, as there is no check here.
            return per30Days(rents(), days);
        case Statistic::kDollarsPer30Days:
            return per30Days(dollars(), days);
        case Statistic::kReturnOnInvestment:
            return returnOnInvestment(dollars(), copy.number(data::CopyField::kCost), days);
        case Statistic::kRatingCardAverage:
            return ratingCardAverage(title, period);
    }
    return 0;
}

Figures copyFigures(const data::CopyRecord& copy, const data::TitleRecord& title, double days,
                    data::Period period) {
    Figures figures;
    figures.values = everyStatistic(
        [&](Statistic statistic) { return copyStatistic(statistic, copy, title, days, period); });
    figures.cost = single(copy.number(data::CopyField::kCost));
    figures.days = single(days);
    return figures;
}

void TitleSums::add(const data::CopyRecord& copy, double copyDays, data::Period period) {
    ++copies;
    // Each sum is rounded back to single precision after every copy, so the order of the copies
    // can change the last digits. The same period must be passed for all copies of a title.
    rents = single(rents + copy.number(data::rentalsField(period)));
    dollars = single(dollars + copy.number(data::takingsField(period)));
    days = single(days + copyDays);
    cost = single(cost + copy.number(data::CopyField::kCost));
}

float titleStatistic(Statistic statistic, const TitleSums& sums, const data::TitleRecord& title,
                     data::Period period) {
    switch (statistic) {
        case Statistic::kRents:
            return sums.rents;
        case Statistic::kDollars:
            return sums.dollars;
        case Statistic::kRentsPer30Days:
            // Copies added after today count negative days, so 40 and -50 add up to -10 and the
            // figure is 0.
            return sums.days > 0 ? per30Days(sums.rents, sums.days) : 0;
        case Statistic::kDollarsPer30Days:
            return sums.days > 0 ? per30Days(sums.dollars, sums.days) : 0;
        case Statistic::kReturnOnInvestment:
            return returnOnInvestment(sums.dollars, sums.cost, sums.days);
        case Statistic::kRatingCardAverage:
            return ratingCardAverage(title, period);
    }
    return 0;
}

Figures titleFigures(const TitleSums& sums, const data::TitleRecord& title, data::Period period) {
    Figures figures;
    figures.values = everyStatistic(
        [&](Statistic statistic) { return titleStatistic(statistic, sums, title, period); });
    figures.cost = sums.cost;
    figures.days = sums.days;
    return figures;
}

}  // namespace reelkeep::stats
