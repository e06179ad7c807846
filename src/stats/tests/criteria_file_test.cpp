// The answers of the criteria form read from a file: typed as the form
// takes them, page 1 before page 2, the rest left as the form starts.

#include "stats/criteria_file.h"

#include <gtest/gtest.h>

#include "common/settings.h"
#include "support/harness.h"

namespace reelkeep::stats {
namespace {

constexpr long kHighest = 1500;
constexpr std::string_view kStartPurchasedBefore = "03-22-2027";

struct CriteriaFileFixture {
    CriteriaFileFixture() { common::fillBlockFromSettings(h.block(), common::Settings{}); }
    ReportCriteria apply(std::string_view text) {
        ReportCriteria criteria = defaultCriteria(kHighest, kStartPurchasedBefore);
        h.frame().todayText = "12-22-2026";
        applyCriteriaFile(text, h.frame(), kHighest, criteria);
        return criteria;
    }
    reelkeep::testing::Harness h{common::kStatisticsProgram, "TALLY.EXE"};
};

TEST(CriteriaFile, DatesAreWrittenAsTheDateCheckWritesThem) {
    CriteriaFileFixture f;
    const ReportCriteria criteria = f.apply(
        "purchased_before = 12 25 95\n"
        "  purchased_after=2/3/15  \r\n"
        "rented_after = 12/28\n"
        "not_rented_since = 1.5.1988\n");
    EXPECT_EQ(criteria[MovieField::kPurchasedBefore], "12-25-1995");
    EXPECT_EQ(criteria[MovieField::kPurchasedAfter], "02-03-2015");
    EXPECT_EQ(criteria[MovieField::kRentedAfter], "12-31-2028");
    EXPECT_EQ(criteria[ListingField::kNotRentedSince], "01-05-1988");
}

TEST(CriteriaFile, AnswersLeftOutKeepTheFormsStartingAnswers) {
    CriteriaFileFixture f;
    const ReportCriteria criteria = f.apply("# only the statistic\n\nstatistic = 5\n");
    ReportCriteria expected = defaultCriteria(kHighest, kStartPurchasedBefore);
    expected[MovieField::kStatistic] = "5";
    EXPECT_EQ(criteria.movies, expected.movies);
    EXPECT_EQ(criteria.listings, expected.listings);
}

// As on entering page 2 of the form: a range of fewer than 21 movies sets
// the top count to the range and the bottom count to 0, then page 2's
// answers are taken within that range.
TEST(CriteriaFile, AShortRangeSetsTheCountsBeforeTheListingAnswers) {
    struct Case {
        const char* what;
        std::string_view text;
        std::string_view top, bottom;
    };
    const Case cases[] = {
        {"counts left out", "start_movie = 1001\nend_movie = 1010\n", "10", "0"},
        {"counts given", "end_movie = 1010\nbottom_count = 4\ntop_count = 3\n", "3", "4"},
        {"a long range keeps the counts", "end_movie = 1021\n", "20", "20"},
    };
    for (const Case& c : cases) {
        CriteriaFileFixture f;
        const ReportCriteria criteria = f.apply(c.text);
        EXPECT_EQ(criteria[ListingField::kTopCount], c.top) << c.what;
        EXPECT_EQ(criteria[ListingField::kBottomCount], c.bottom) << c.what;
    }
    CriteriaFileFixture f;
    EXPECT_THROW(f.apply("end_movie = 1010\ntop_count = 11\n"), CriteriaFileError)
        << "the count's range is the range of page 1";
}

}  // namespace
}  // namespace reelkeep::stats
