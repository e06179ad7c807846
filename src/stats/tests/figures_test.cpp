/*
 * Checks the arithmetic behind the reports, from a purchase date and a period's close date to
 * rates per 30 days, return on investment and rating card average. Dates come first: they become a
 * count of days, and that count is then handed to the copy or title figures as their divisor.
 * Copies and titles are built from field texts and the close dates sit in the fixture's hand-off
 * block, so the tests name no stock file. Values are compared exactly, so the precision of each
 * step matters as well as the formula.
 */
#include "stats/figures.h"

#include <gtest/gtest.h>

#include "data/number_text.h"
#include "stats/tests/stock_fixture.h"

namespace reelkeep::stats {
namespace {

using data::CopyField;
using data::Period;
using data::TitleField;
using testing::copyWith;
using testing::titleWith;

class FiguresTest : public ::testing::Test {
  protected:
    double today() const { return common::dayNumberOf(block, testing::kToday); }
    ReportDates dates(Period period) const { return reportDates(block, period, today()); }
    // Chains the two steps that each figure per day depends on: copyDates() turns the date text
    // into a day number, then countingDays() sets it against the close date and today. An empty
    // `added` means a copy without a purchase date.
    double days(std::string_view added, Period period) const {
        common::DayNumbers dayNumbers(block);
        return countingDays(copyDates(dayNumbers, copyWith({{CopyField::kDateAdded, added}})),
                            dates(period));
    }

    // GoogleTest builds a new fixture object for each test, so a change to the block in one test
    // can't reach another. Both today() and dates() read it.
    common::HandOffBlock block = testing::reportBlock();
};

TEST_F(FiguresTest, DaysCountFromTheLaterOfPurchaseAndPeriodClose) {
    struct Case {
        std::string_view added;
        Period period;
        double days;
    };
    // Today is 12-21-2026. Period C closed on 10-01-2026, which gives 81 days, and period A on
    // 01-01-2026, which gives 354 and outweighs the purchase of 06-01-2025. Only a count of
    // exactly 0 is raised to 1: a purchase ten days ahead stays at -10.
    for (const Case& c : {
             Case{"", Period::kC, 81},            // no purchase date: from the close
             Case{"06-01-2025", Period::kC, 81},  // bought before the close
             Case{"11-01-2026", Period::kC, 50},  // bought after it
             Case{"12-21-2026", Period::kC, 1},   // bought today: 0 counts as 1
             Case{"12-31-2026", Period::kC, -10}, Case{"11-01-2026", Period::kA, 50},
             Case{"06-01-2025", Period::kA, 354},
             Case{"", Period::kB, 740337},  // never closed, no purchase date: from day 0
         }) {
        EXPECT_EQ(days(c.added, c.period), c.days) << c.added << " " << static_cast<int>(c.period);
    }
}

TEST_F(FiguresTest, PeriodCloseDateAndItsDayNumber) {
    const ReportDates c = dates(Period::kC);
    EXPECT_EQ(c.closeDate, testing::kClosedC);
    EXPECT_EQ(c.today - c.closeDay, 81);
    // A period that was never closed has day 0, which is earlier than a real purchase date, so the
    // later of the two is still the right start.
    EXPECT_EQ(dates(Period::kB).closeDay, 0);
}

TEST_F(FiguresTest, CopyStatisticsOfTheChosenPeriodAsTheirKeysShowThem) {
    // The period B fields hold 99 and 999 so that a figure taken from the wrong period shows up at
    // once.
    const auto copy = copyWith({{CopyField::kRentalsB, "99"},
                                {CopyField::kTakingsB, "999"},
                                {CopyField::kRentalsC, "12"},
                                {CopyField::kTakingsC, "45.50"},
                                {CopyField::kCost, "30.00"}});
    const auto title = titleWith({{TitleField::kPointsC, "17"}, {TitleField::kCardsC, "4"}});
    const Figures figures = copyFigures(copy, title, 50, Period::kC);
    struct Case {
        Statistic statistic;
        std::string_view key;
    };
    // Over 50 days, 12 / 50 x 30 = 7.2 rents and 45.5 / 50 x 30 = 27.3 dollars. The 1500 is the
    // cost of 30 x 50 days, and the average is 17 points / 4 cards.
    for (const Case& c :
         {Case{Statistic::kRents, "12"}, Case{Statistic::kDollars, "45.5"},
          Case{Statistic::kRentsPer30Days, "7.2"}, Case{Statistic::kDollarsPer30Days, "27.3"},
          Case{Statistic::kReturnOnInvestment, "1107.167"},  // 45.5/1500 x 36500
          Case{Statistic::kRatingCardAverage, "4.25"}}) {
        EXPECT_EQ(data::numberText(figures.value(c.statistic)), c.key)
            << statisticName(c.statistic);
        // Working out one statistic alone must give exactly the value found in the full set.
        EXPECT_EQ(copyStatistic(c.statistic, copy, title, 50, Period::kC),
                  figures.value(c.statistic));
    }
    EXPECT_EQ(figures.cost, 30);
    EXPECT_EQ(figures.days, 50);
}

TEST_F(FiguresTest, CopyWithoutCostOrCardsHasNoReturnAndNoAverage) {
    const auto title = titleWith({{TitleField::kPointsC, "17"}, {TitleField::kCardsC, ""}});
    // An empty text and both spellings of zero count as no cost. The return would divide by 0 x
    // 50, and the average by the empty card count, so both come out as 0 instead.
    for (std::string_view cost : {"", "0", "0.00"}) {
        const auto copy = copyWith({{CopyField::kTakingsC, "45.50"}, {CopyField::kCost, cost}});
        const Figures figures = copyFigures(copy, title, 50, Period::kC);
        EXPECT_EQ(figures.value(Statistic::kReturnOnInvestment), 0) << cost;
        EXPECT_EQ(figures.value(Statistic::kRatingCardAverage), 0);
    }
}

TEST_F(FiguresTest, CopyBoughtTodayCountsOneDay) {
    const auto copy =
        copyWith({{CopyField::kRentalsC, "3"}, {CopyField::kDateAdded, "12-21-2026"}});
    common::DayNumbers dayNumbers(block);
    const double counted = countingDays(copyDates(dayNumbers, copy), dates(Period::kC));
    EXPECT_EQ(copyStatistic(Statistic::kRentsPer30Days, copy, {}, counted, Period::kC), 90);
}

TEST_F(FiguresTest, FigureTooLargeForSinglePrecisionIsAnOverflowOfThatStatisticOnly) {
    // The return is 9999999 / (1E-30 x 1) x 36500, about 3.65E+41, while single precision ends
    // near 3.4E+38.
    const auto copy = copyWith({{CopyField::kRentalsC, "5"},
                                {CopyField::kTakingsC, "9999999"},
                                {CopyField::kCost, "1E-30"}});
    // Rents don't touch the cost, so the same copy still yields this figure without an error.
    EXPECT_EQ(copyStatistic(Statistic::kRents, copy, {}, 1, Period::kC), 5);
    try {
        copyStatistic(Statistic::kReturnOnInvestment, copy, {}, 1, Period::kC);
        FAIL() << "no overflow";
    } catch (const platform::RunError& error) {
        EXPECT_EQ(error.code(), platform::kOverflow);
    }
}

TEST_F(FiguresTest, TitleSumsItsCopiesInSinglePrecision) {
    TitleSums sums;
    sums.add(copyWith({{CopyField::kRentalsC, "4"},
                       {CopyField::kTakingsC, "10.10"},
                       {CopyField::kCost, "20"}}),
             60, Period::kC);
    // This copy has no cost and adds 0 to the sum. Its 50 rentals belong to period A and stay out
    // of the period C total.
    sums.add(copyWith({{CopyField::kRentalsC, "6"},
                       {CopyField::kTakingsC, "0.20"},
                       {CopyField::kRentalsA, "50"}}),
             40, Period::kC);
    EXPECT_EQ(sums.copies, 2);
    EXPECT_EQ(sums.rents, 10);
    // The expected sum is formed from floats too; 10.1 + 0.2 in double precision need not compare
    // equal.
    EXPECT_EQ(sums.dollars, 10.1f + 0.2f);
    EXPECT_EQ(sums.days, 100);
    EXPECT_EQ(sums.cost, 20);
}

TEST_F(FiguresTest, TitleStatisticsGuardTheirDivisions) {
    const auto title = titleWith({{TitleField::kPointsC, "9"}, {TitleField::kCardsC, "2"}});
    struct Case {
        float cost, days;
        float rentsPer30, dollarsPer30, returnOnInvestment;
    };
    // The two rates need more than 0 days and give 0 otherwise. The return only gives way to a
    // product of 0, so -5 days yield 40 / (20 x -5) x 36500 = -14600.
    for (const Case& c : {
             Case{20, 100, 3, 12, 730},  // 40 / (20 x 100) x 36500
             Case{0, 100, 3, 12, 0},     // no cost: no return
             Case{20, 0, 0, 0, 0},       // copies bought after today cancelling out
             Case{20, -5, 0, 0, -14600},
         }) {
        const TitleSums sums{10, 40, c.cost, c.days, 2};
        const Figures figures = titleFigures(sums, title, Period::kC);
        EXPECT_EQ(figures.value(Statistic::kRents), 10);
        EXPECT_EQ(figures.value(Statistic::kDollars), 40);
        EXPECT_EQ(figures.value(Statistic::kRentsPer30Days), c.rentsPer30) << c.days;
        EXPECT_EQ(figures.value(Statistic::kDollarsPer30Days), c.dollarsPer30) << c.days;
        EXPECT_EQ(figures.value(Statistic::kReturnOnInvestment), c.returnOnInvestment)
            << c.cost << " " << c.days;
        EXPECT_EQ(figures.value(Statistic::kRatingCardAverage), 4.5f);
    }
}

}  // namespace
}  // namespace reelkeep::stats
