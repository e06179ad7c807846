/*
 * Checks which copies the copy report and the title report take in, from one request and copies
 * built out of a status and two dates. Both helpers build the filter afresh from the fixture's
 * request, so a test changes the request and simply asks again. The reports agree on the status
 * answers and on changed date limits, and differ over blank dates, deleted copies and a
 * purchased-before date left as it started.
 */
#include "stats/copy_filter.h"

#include <gtest/gtest.h>

#include "stats/tests/stock_fixture.h"

namespace reelkeep::stats {
namespace {

using data::CopyField;
using data::TitleField;
using testing::copyWith;

// Today + 90 days, the purchased-before answer the program started with.
constexpr std::string_view kStartPurchasedBefore = "03-21-2027";

// The date goes in twice, as the answer and as the date the run started with. While the two are
// equal the answer counts as unchanged, and the copy report does not filter by it.
ReportRequest startRequest() {
    return reportRequest(defaultCriteria(1100, kStartPurchasedBefore), kStartPurchasedBefore);
}

class CopyFilterTest : public ::testing::Test {
  protected:
    bool inCopyReport(const data::CopyRecord& copy) const {
        common::DayNumbers days(block);
        return CopyFilter(block, request).inCopyReport(copy, copyDates(days, copy));
    }
    bool inTitleReport(const data::CopyRecord& copy) const {
        common::DayNumbers days(block);
        return CopyFilter(block, request).inTitleReport(copy, copyDates(days, copy));
    }

    common::HandOffBlock block = testing::reportBlock();
    ReportRequest request = startRequest();
};

// The copy is checked in, which the starting answers include, so in the date tests only its dates
// can keep it out.
data::CopyRecord dated(std::string_view added, std::string_view rented) {
    return copyWith({{CopyField::kStatus, "I"},
                     {CopyField::kDateAdded, added},
                     {CopyField::kLastRented, rented}});
}

TEST_F(CopyFilterTest, WithTheDefaultsOnlyTheTitleReportLeavesOutCopiesWithoutDates) {
    struct Case {
        std::string_view added, rented;
        bool inTitleReport;
    };
    // The last case was bought on 04-01-2027, eleven days after the starting limit of 03-21-2027.
    // The title report applies that limit even unchanged, the copy report does not.
    for (const Case& c : {Case{"05-01-1995", "11-15-2026", true}, Case{"", "11-15-2026", false},
                          Case{"05-01-1995", "", false}, Case{"", "", false},
                          // bought after the start's purchased-before date
                          Case{"04-01-2027", "11-15-2026", false}}) {
        EXPECT_TRUE(inCopyReport(dated(c.added, c.rented))) << c.added << "/" << c.rented;
        EXPECT_EQ(inTitleReport(dated(c.added, c.rented)), c.inTitleReport)
            << c.added << "/" << c.rented;
    }
}

TEST_F(CopyFilterTest, ChangedDateAnswersIncludeTheirOwnDayAndLetBlankDatesThrough) {
    // All three answers now differ from their defaults, which makes the purchased-before limit
    // count in the copy report too.
    request.purchasedBefore = "06-30-2026";
    request.purchasedAfter = "06-01-2026";
    request.rentedAfter = "11-01-2026";
    struct Case {
        std::string_view added, rented;
        bool inCopyReport, inTitleReport;
    };
    for (const Case& c : {
             Case{"06-30-2026", "11-01-2026", true, true},  // both limits include their day
             Case{"06-01-2026", "12-01-2026", true, true},
             Case{"07-01-2026", "11-01-2026", false, false},  // bought after "before"
             Case{"05-31-2026", "11-01-2026", false, false},  // bought before "after"
             Case{"06-15-2026", "10-31-2026", false, false},  // rented before "after"
             Case{"", "11-01-2026", true, false},
             Case{"06-15-2026", "", true, false},
         }) {
        EXPECT_EQ(inCopyReport(dated(c.added, c.rented)), c.inCopyReport)
            << c.added << "/" << c.rented;
        EXPECT_EQ(inTitleReport(dated(c.added, c.rented)), c.inTitleReport)
            << c.added << "/" << c.rented;
    }
}

TEST_F(CopyFilterTest, EachStatusAnswerExcludesItsOwnStatusOnly) {
    struct Case {
        bool ReportRequest::*answer;
        std::string_view status;
    };
    const Case cases[] = {{&ReportRequest::includeCheckedIn, "I"},
                          {&ReportRequest::includeCheckedOut, "O"},
                          {&ReportRequest::includeSold, "S"},
                          {&ReportRequest::includeDamaged, "D"},
                          {&ReportRequest::includeOtherStore, "7"}};
    for (const Case& excluded : cases) {
        // Starts from the full request again, or the answer switched off in the round before would
        // stay off.
        request = startRequest();
        request.*excluded.answer = false;
        // Five answers against five statuses give 25 pairs, and only the five where both belong
        // together are left out.
        for (const Case& c : cases) {
            auto copy = dated("05-01-1995", "11-15-2026");
            copy.setText(CopyField::kStatus, c.status);
            const bool expected = c.status != excluded.status;
            EXPECT_EQ(inCopyReport(copy), expected) << excluded.status << " " << c.status;
            EXPECT_EQ(inTitleReport(copy), expected) << excluded.status << " " << c.status;
        }
        // A status of no group is never excluded.
        auto other = dated("05-01-1995", "11-15-2026");
        other.setText(CopyField::kStatus, "Z");
        EXPECT_TRUE(inCopyReport(other));
        EXPECT_TRUE(inTitleReport(other));
    }
}

TEST_F(CopyFilterTest, DeletedCopiesAreLeftOutOfTheCopyReportOnly) {
    // These dates pass both reports in the first test, so the deletion mark alone decides here.
    auto copy = dated("05-01-1995", "11-15-2026");
    data::markDeleted(copy);
    EXPECT_FALSE(inCopyReport(copy));
    EXPECT_TRUE(inTitleReport(copy));
}

}  // namespace
}  // namespace reelkeep::stats
