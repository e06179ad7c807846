/*
 * Turns the text answers of the report form into a typed ReportRequest and checks the values that
 * come out. The tests start from defaultCriteria with 1685 as the highest movie number and
 * overwrite single answers as text. reportRequest reads the answers, and listingsWanted and
 * notRentedListingWanted then tell from the request which listings to print. lowerListingCounts
 * works before that step: it rewrites the count answers themselves, so its results are compared as
 * text.
 */
#include "stats/report_request.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace reelkeep::stats {
namespace {

// Given once to fill the default answer and once as the starting date that the request keeps
// beside it, so the defaults must show it in both fields.
constexpr std::string_view kStartPurchasedBefore = "03-21-2027";

TEST(ReportRequest, DefaultAnswersAskForTheRentsOfEveryCopyInPeriodC) {
    const ReportRequest request =
        reportRequest(defaultCriteria(1685, kStartPurchasedBefore), kStartPurchasedBefore);
    EXPECT_EQ(request.firstMovie, 1001);
    EXPECT_EQ(request.lastMovie, 1685);
    EXPECT_EQ(request.statistic, Statistic::kRents);
    EXPECT_EQ(request.period, data::Period::kC);
    EXPECT_EQ(request.purchasedBefore, kStartPurchasedBefore);
    EXPECT_EQ(request.startPurchasedBefore, kStartPurchasedBefore);
    EXPECT_EQ(request.purchasedAfter, kEarliestDate);
    EXPECT_TRUE(request.includeCheckedIn && request.includeCheckedOut && request.includeSold &&
                request.includeDamaged && request.includeOtherStore);
    EXPECT_EQ(request.kind, ReportKind::kCopies);
    EXPECT_EQ(request.topCount, 20);
    EXPECT_EQ(request.bottomCount, 20);
    // The default counts of 20 already ask for the ranked listings, while the not-rented listing
    // waits for a date to be answered.
    EXPECT_TRUE(listingsWanted(request));
    EXPECT_FALSE(notRentedListingWanted(request));
}

TEST(ReportRequest, AnswersReadAsValues) {
    ReportCriteria answers = defaultCriteria(1685, kStartPurchasedBefore);
    answers[MovieField::kStartAt] = "1200";
    answers[MovieField::kStatistic] = "5";
    answers[MovieField::kPeriod] = "A";
    answers[MovieField::kIncludeSold] = "N";
    answers[MovieField::kIncludeDamaged] = "N";
    answers[ListingField::kTitlesOrCopies] = "T";
    answers[ListingField::kTopCount] = "0";
    answers[ListingField::kBottomCount] = "0";
    answers[ListingField::kNotRentedSince] = "06-01-2026";
    const ReportRequest request = reportRequest(answers, kStartPurchasedBefore);
    EXPECT_EQ(request.firstMovie, 1200);
    EXPECT_EQ(request.statistic, Statistic::kReturnOnInvestment);
    EXPECT_EQ(statisticName(request.statistic), "RETURN ON INVESTMENT");
    EXPECT_EQ(request.period, data::Period::kA);
    EXPECT_TRUE(request.includeCheckedIn);
    EXPECT_FALSE(request.includeSold);
    EXPECT_FALSE(request.includeDamaged);
    EXPECT_EQ(request.kind, ReportKind::kTitles);
    // Both counts are 0, so no ranked listing is wanted, yet the date alone still asks for the
    // not-rented listing.
    EXPECT_FALSE(listingsWanted(request));
    EXPECT_TRUE(notRentedListingWanted(request));

    answers[MovieField::kPeriod] = "B";
    EXPECT_EQ(reportRequest(answers, kStartPurchasedBefore).period, data::Period::kB);
    // An answer without a statistic throws; it does not fall back on another one.
    answers[MovieField::kStatistic] = "7";
    EXPECT_THROW(reportRequest(answers, kStartPurchasedBefore), std::invalid_argument);
}

TEST(ReportRequest, TitleReportLowersTheCountsAboveTheTitlesFound) {
    ReportCriteria answers = defaultCriteria(1685, kStartPurchasedBefore);
    answers[ListingField::kBottomCount] = "2";
    // Each count becomes the smaller of itself and the titles found: with 3 titles the default 20
    // drops to 3 and the 2 stays.
    lowerListingCounts(answers, 3);
    EXPECT_EQ(answers[ListingField::kTopCount], "3");
    EXPECT_EQ(answers[ListingField::kBottomCount], "2");
    lowerListingCounts(answers, 0);
    EXPECT_EQ(answers[ListingField::kTopCount], "0");
    EXPECT_EQ(answers[ListingField::kBottomCount], "0");
}

}  // namespace
}  // namespace reelkeep::stats
