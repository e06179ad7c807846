/*
 * Runs the copy pass and the title pass over small stocks written to a directory of their own, and
 * checks what they find, rank, count and report. A test adjusts the request, runs a pass and then
 * looks in three places: the returned result, the sort records left in the work file, and the
 * observer, which notes progress and can break the pass off. Copies name their title and titles
 * list their copies; the copy pass follows the first link and the title pass the second, so the
 * fixtures let the two disagree on purpose. Later tests damage a record or remove a file and check
 * the error that stops the pass.
 */
#include "stats/passes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stats/tests/stock_fixture.h"

namespace reelkeep::stats {
namespace {

using data::CopyField;
using data::TitleField;
using testing::copyWith;
using testing::titleWith;

// Copies 1001-1006 (records 1-6) of seven titles. Period C was closed on
// 10-01-2026, 81 days before today, 12-21-2026.
std::vector<data::CopyRecord> fixtureCopies() {
    return {
        copyWith({{CopyField::kTitle, "1"},
                  {CopyField::kStatus, "I"},
                  {CopyField::kPriceCode, "A"},
                  {CopyField::kMediaType, "2"},
                  {CopyField::kDateAdded, "05-01-1995"},
                  {CopyField::kLastRented, "12-01-2026"},
                  {CopyField::kRentalsC, "10"},
                  {CopyField::kTakingsC, "25"},
                  {CopyField::kCost, "20"}}),
        copyWith({{CopyField::kTitle, "1"},
                  {CopyField::kStatus, "O"},
                  {CopyField::kPriceCode, "B"},
                  {CopyField::kDateAdded, "11-01-2026"},
                  {CopyField::kLastRented, "11-01-2026"},
                  {CopyField::kRentalsC, "4"},
                  {CopyField::kTakingsC, "8"},
                  {CopyField::kCost, "10"}}),
        // Sold, never rented, no purchase date.
        copyWith(
            {{CopyField::kTitle, "2"}, {CopyField::kStatus, "S"}, {CopyField::kRentalsC, "2"}}),
        copyWith({{CopyField::kTitle, "3"},
                  {CopyField::kStatus, "D"},
                  {CopyField::kDateAdded, "01-15-2020"},
                  {CopyField::kLastRented, "06-01-2026"},
                  {CopyField::kRentalsC, "1"}}),
        // Deleted, but listed by title 6.
        copyWith({{CopyField::kMediaType, "XX"},
                  {CopyField::kTitle, "5"},
                  {CopyField::kStatus, "I"},
                  {CopyField::kDateAdded, "02-01-2000"},
                  {CopyField::kLastRented, "11-20-2026"},
                  {CopyField::kRentalsC, "3"}}),
        copyWith({{CopyField::kTitle, "2"},
                  {CopyField::kStatus, "4"},
                  {CopyField::kDateAdded, "03-01-2026"},
                  {CopyField::kLastRented, "10-20-2026"},
                  {CopyField::kRentalsC, "6"},
                  {CopyField::kTakingsC, "12"}}),
    };
}

// Makes a title that lists the given copy records. The list is independent of the title numbers
// the copies hold, so a title can list a copy that names another title.
data::TitleRecord listing(std::string_view text, std::initializer_list<long> copies) {
    auto title = titleWith({{TitleField::kTitle, text}});
    data::setTitleCopies(title, std::vector<long>(copies));
    return title;
}

// Only the first, second, sixth and seventh titles are reportable: the third is deleted, HEAT has
// no copies and the fifth has no name. Copy 3 is listed by both ALIEN and ROCKY, copy 5 by the
// nameless title and by JAWS.
std::vector<data::TitleRecord> fixtureTitles() {
    auto casablanca = listing("CASABLANCA", {1, 2});
    casablanca.setText(TitleField::kCategory, "2");
    casablanca.setText(TitleField::kRating, "1");
    auto alien = listing("ALIEN", {3, 6});
    alien.setText(TitleField::kCategory, "5");
    auto deleted = listing("", {4});
    data::markDeleted(deleted);
    auto heat = titleWith({{TitleField::kTitle, "HEAT"}, {TitleField::kCopyCount, "0"}});
    return {casablanca,           alien, deleted, heat, listing("", {5}), listing("JAWS", {5}),
            listing("ROCKY", {3})};
}

// Notes what a pass tells it; abandons the report at the given question.
class RecordingObserver final : public PassObserver {
  public:
    void passStarted(long maximum) override { maximum_ = maximum; }
    void passAdvanced(long count) override { counts.push_back(count); }
    bool passGoesOn() override { return ++questions != abandonAt; }
    void notRented(const NotRentedCopy& copy) override {
        notRentedCopies.emplace_back(copy.record, copy.idleDays);
    }

    // Empty until a pass has announced its maximum, which keeps "never told" apart from a maximum
    // of 0 or below.
    std::optional<long> maximum_;
    std::vector<long> counts;
    int questions = 0;
    int abandonAt = 0;
    std::vector<std::pair<long, double>> notRentedCopies;
};

// Goes into the default criteria and also into the request built from them. No purchase date in
// the stocks below is as late as this.
constexpr std::string_view kStartPurchasedBefore = "03-21-2027";

// A report over a stock of its own, with the default answers for movie
// numbers up to `highestMovie`.
class SmallReport {
  public:
    SmallReport(const std::vector<data::CopyRecord>& copies,
                const std::vector<data::TitleRecord>& titles, long highestMovie)
        : stock(copies, titles),
          request(reportRequest(defaultCriteria(highestMovie, kStartPurchasedBefore),
                                kStartPurchasedBefore)) {}

    CopyPassResult copyPass() { return runCopyPass(inputs(), stock.files, work, observer); }
    // Changes the request for good: a copy pass run afterwards on the same object would still have
    // the kind set to titles. Tests that need both run the copy pass first.
    TitlePassResult titlePass() {
        request.kind = ReportKind::kTitles;
        return runTitlePass(inputs(), stock.files, work, observer);
    }
    ReportInputs inputs() const {
        return {request, block, common::dayNumberOf(block, testing::kToday)};
    }
    // Reads the records by position, counted from 1, in the order the work file holds them. After
    // a pass that is still the order in which copies or titles were read, not the order of rank.
    std::vector<std::pair<std::string, long>> sortRecords() const {
        std::vector<std::pair<std::string, long>> records;
        for (long p = 1; p <= work.count(); ++p)
            records.emplace_back(std::string(work.keyAt(p)), work.recordAt(p));
        return records;
    }

    // Has to be declared before `work`: members are initialised in the order of their declaration,
    // and the work file takes its directory prefix and error record from the stock.
    testing::StockDirectory stock;
    common::HandOffBlock block = testing::reportBlock();
    ReportRequest request;
    SortWork work{stock.dir.prefix(), stock.errors};
    RecordingObserver observer;
};

// Inherits the report as well as the test class, so each test starts with a newly written stock
// and can use `request`, `work` and `observer` directly.
class PassesTest : public ::testing::Test, public SmallReport {
  protected:
    PassesTest() : SmallReport(fixtureCopies(), fixtureTitles(), 1006) {}
};

// The run-time error a pass stops with.
template <typename Pass>
platform::RunError failureOf(Pass pass) {
    try {
        pass();
    } catch (const platform::RunError& error) {
        return error;
    }
    // FAIL() can't be used here, as it returns without a value. The failure is noted instead, and
    // the zero error handed back lets the caller's own checks run on.
    ADD_FAILURE() << "the pass did not fail";
    return platform::RunError(0, 0);
}

using SortRecords = std::vector<std::pair<std::string, long>>;

TEST_F(PassesTest, CopyPassRanksEveryCopyThatMeetsTheCriteriaInMovieOrder) {
    const CopyPassResult result = copyPass();
    EXPECT_FALSE(result.abandoned);
    EXPECT_EQ(result.found, 5);  // all but the deleted copy
    // Under the default criteria the key is the number of rentals in period C, written as text.
    // Record 5 is missing because that copy is deleted.
    EXPECT_EQ(sortRecords(), (SortRecords{{"10", 1}, {"4", 2}, {"2", 3}, {"1", 4}, {"6", 6}}));
    // The maximum is the last movie number minus the first, 1006 - 1001 = 5, while the count runs
    // to 6. The deleted copy is counted as progress too.
    EXPECT_EQ(observer.maximum_, 5);
    EXPECT_EQ(observer.counts, (std::vector<long>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(observer.notRentedCopies.empty());  // the listing was not asked for
    // Each copy found takes 21 bytes in the sort file, so five make 105.
    EXPECT_EQ(stock.dir.read("ARRANGE.HLD").size(), 5u * 21);
}

TEST_F(PassesTest, CopyPassRanksByTheChosenStatisticOverTheChosenRange) {
    request.firstMovie = 1002;
    request.statistic = Statistic::kDollarsPer30Days;
    // Leaves out copies with status I. Copy 1 is already below the range and copy 5 is deleted, so
    // records 2, 3, 4 and 6 remain.
    request.includeCheckedIn = false;
    copyPass();
    // 8 dollars over 50 days, 0 over 81 days twice, 12 dollars over 81 days.
    EXPECT_EQ(sortRecords(), (SortRecords{{"4.8", 2}, {"0", 3}, {"0", 4}, {"4.444445", 6}}));
}

TEST_F(PassesTest, CopyPassFeedsTheProfilesOfTheChosenPeriod) {
    const Profiles profiles = copyPass().profiles;
    EXPECT_EQ(profiles.movies().copies, 5);
    // Copy 6 has the digit 4 as its status and is counted under that number.
    EXPECT_EQ(profiles.movies().atStore[4], 1);
    // Index 2 holds period C: 10 + 4 + 2 + 1 + 6 = 23 rentals, without the 3 of the deleted copy.
    EXPECT_EQ(profiles.movies().rentals[2], 23);
    struct Case {
        ProfileKind kind;
        int code;
        double movies, rentals;
    };
    // Category and rating come from the title a copy names, so copies 1 and 2 give 10 + 4 = 14
    // under category 2. Copy 4 names the deleted title, which has no category, and lands under 0.
    // Price codes A and B count as 1 and 2, and the three copies without one go to 4. Age 25
    // gathers copies 1, 3 and 4 with 10 + 2 + 1 = 13 rentals.
    for (const Case& c :
         {Case{ProfileKind::kCategory, 2, 2, 14}, Case{ProfileKind::kCategory, 5, 2, 8},
          Case{ProfileKind::kCategory, 0, 1, 1}, Case{ProfileKind::kRating, 1, 2, 14},
          Case{ProfileKind::kMediaType, 2, 1, 10}, Case{ProfileKind::kPriceCode, 1, 1, 10},
          Case{ProfileKind::kPriceCode, 2, 1, 4}, Case{ProfileKind::kPriceCode, 4, 3, 9},
          Case{ProfileKind::kAge, 0, 1, 4},       // bought 50 days ago
          Case{ProfileKind::kAge, 4, 1, 6},       // 295 days ago
          Case{ProfileKind::kAge, 25, 3, 13}}) {  // no date, or older
        EXPECT_EQ(profiles.cell(c.kind, c.code).movies, c.movies)
            << static_cast<int>(c.kind) << " " << c.code;
        EXPECT_EQ(profiles.cell(c.kind, c.code).rentals, c.rentals)
            << static_cast<int>(c.kind) << " " << c.code;
    }
}

TEST_F(PassesTest, CopyPassOffersCopiesNotRentedSinceTheListingsDate) {
    request.notRentedSince = "11-01-2026";
    request.topCount = 0;
    request.bottomCount = 0;
    const CopyPassResult result = copyPass();
    // Offering a copy for this listing doesn't depend on ranking, and `found` still counts the
    // copies that meet the criteria.
    EXPECT_EQ(result.found, 5);
    EXPECT_EQ(work.count(), 0);  // no listings asked for: nothing to sort
    // Copy 2, last rented on the date itself, is not listed; copy 3 was
    // never rented.
    EXPECT_EQ(observer.notRentedCopies,
              (std::vector<std::pair<long, double>>{{3, 9999}, {4, 203}, {6, 62}}));
}

TEST_F(PassesTest, EscDuringACopyPassKeepsWhatItFoundSoFar) {
    // The copy pass asks once before each copy, so a refusal at the third question leaves copies 1
    // and 2 taken.
    observer.abandonAt = 3;
    const CopyPassResult result = copyPass();
    EXPECT_TRUE(result.abandoned);
    EXPECT_EQ(result.found, 2);
    // The sort file is complete for the two copies found, 42 bytes, so the records gathered before
    // the break are not lost.
    EXPECT_EQ(stock.dir.read("ARRANGE.HLD").size(), 2u * 21);
}

// More copies than one block read takes, naming three titles in turn: every
// copy is taken once, in movie order, with the title it names.
TEST(LargeStock, CopyPassTakesEveryCopyOnceWithItsOwnTitle) {
    constexpr long kCopies = 700;
    std::vector<data::CopyRecord> copies;
    // The rentals equal the record number, so each key tells which record it came from; a copy
    // skipped, repeated or read out of order would show in the comparison. Titles go round 1, 2,
    // 3, 1 and so on.
    for (long r = 1; r <= kCopies; ++r) {
        const std::string title = std::to_string((r - 1) % 3 + 1);
        const std::string rentals = std::to_string(r);
        copies.push_back(copyWith({{CopyField::kTitle, title},
                                   {CopyField::kStatus, "I"},
                                   {CopyField::kRentalsC, rentals}}));
    }
    std::vector<data::TitleRecord> titles;
    for (const std::string_view category : {"4", "5", "6"})
        titles.push_back(
            titleWith({{TitleField::kTitle, "HEAT"}, {TitleField::kCategory, category}}));
    SmallReport report(copies, titles, 1000 + kCopies);

    const CopyPassResult result = report.copyPass();
    ASSERT_EQ(result.found, kCopies);
    SortRecords expected;
    for (long r = 1; r <= kCopies; ++r) expected.emplace_back(std::to_string(r), r);
    EXPECT_EQ(report.sortRecords(), expected);
    // 700 = 3 x 233 + 1, so the first title has one copy more than the others. A copy matched with
    // the wrong title would shift these counts.
    EXPECT_EQ(result.profiles.cell(ProfileKind::kCategory, 4).movies, 234);
    EXPECT_EQ(result.profiles.cell(ProfileKind::kCategory, 5).movies, 233);
    EXPECT_EQ(result.profiles.cell(ProfileKind::kCategory, 6).movies, 233);
}

TEST_F(PassesTest, RangeWhoseFirstNumberIsAboveTheLastFindsNothing) {
    request.firstMovie = 1005;
    request.lastMovie = 1002;
    const CopyPassResult result = copyPass();
    EXPECT_EQ(result.found, 0);
    EXPECT_TRUE(observer.counts.empty());
    // 1002 - 1005 = -3: the maximum is announced before the pass finds that there is nothing to
    // read, so an observer must cope with a negative one.
    EXPECT_EQ(observer.maximum_, -3);
}

TEST_F(PassesTest, TitlePassSumsTheCopiesEachTitleListsThatMeetTheCriteria) {
    const TitlePassResult result = titlePass();
    EXPECT_FALSE(result.abandoned);
    // ALIEN without its copy lacking dates, JAWS through its deleted copy;
    // the deleted, blank and copyless titles, and ROCKY whose only copy has
    // no dates, are left out.
    EXPECT_EQ(result.found, 3);
    // CASABLANCA sums 10 + 4. ALIEN counts only copy 6, and JAWS gets 3 from copy 5, which the
    // copy pass leaves out as deleted. The record numbers here are those of titles.
    EXPECT_EQ(sortRecords(), (SortRecords{{"14", 1}, {"6", 2}, {"3", 6}}));
    // Here the maximum is the number of titles, and it is reached exactly, since titles that are
    // left out still advance the count.
    EXPECT_EQ(observer.maximum_, 7);
    EXPECT_EQ(observer.counts, (std::vector<long>{1, 2, 3, 4, 5, 6, 7}));
    // CASABLANCA and ALIEN bring two questions each, JAWS and ROCKY one each. ROCKY is asked about
    // although its copy is then rejected.
    EXPECT_EQ(observer.questions, 6);  // once before each copy of a reportable title
}

TEST_F(PassesTest, TitleListingsRecountATitleAsThePassDid) {
    // Has to run before inputs() is called for the counter, because it switches the request to a
    // title report.
    titlePass();
    TitleCounter counter(inputs(), stock.files);
    const auto sums = counter.sums(1, fixtureTitles()[0], observer);
    ASSERT_TRUE(sums);
    // Dollars are 25 + 8 and cost 20 + 10. Copy 1 was bought long before the close and counts 81
    // days; copy 2 was bought after it and counts 50.
    EXPECT_EQ(sums->copies, 2);
    EXPECT_EQ(sums->rents, 14);
    EXPECT_EQ(sums->dollars, 33);
    EXPECT_EQ(sums->cost, 30);
    EXPECT_EQ(sums->days, 81 + 50);

    // The observer has already been asked during the pass, so the limit is set relative to its
    // count. The refusal comes before the second copy, and the sums begun with the first are
    // dropped: the result is empty, not partial.
    observer.abandonAt = observer.questions + 2;
    EXPECT_FALSE(counter.sums(1, fixtureTitles()[0], observer));
}

TEST_F(PassesTest, EscDuringATitlePassStopsBeforeTheNextCopy) {
    observer.abandonAt = 3;  // before ALIEN's first copy
    const TitlePassResult result = titlePass();
    EXPECT_TRUE(result.abandoned);
    // Questions 1 and 2 were for CASABLANCA's copies, so that title is complete and counted.
    EXPECT_EQ(result.found, 1);
}

// A one-copy stock whose copy or title is damaged as given.
struct Damage {
    const char* what;
    std::vector<std::pair<CopyField, std::string_view>> copy;
    std::vector<std::pair<TitleField, std::string_view>> title;
    int code;
    int location;
    std::string_view names;
};

TEST(DamagedStock, StopsTheCopyReportNamingFileAndRecord) {
    // A title number of 0 and an empty one are the same bad record number, blamed on the copy that
    // holds it. The other three are numbers outside their range, blamed on the file that holds the
    // field. The location doesn't tell the file: 1022 occurs with both.
    const Damage cases[] = {
        {"no title",
         {{CopyField::kTitle, "0"}},
         {},
         platform::kBadRecordNumber,
         1022,
         "MOVIES.FIL record 1"},
        {"blank title",
         {{CopyField::kTitle, ""}},
         {},
         platform::kBadRecordNumber,
         1022,
         "MOVIES.FIL record 1"},
        {"media type",
         {{CopyField::kMediaType, "26"}},
         {},
         platform::kSubscriptOutOfRange,
         1012,
         "MOVIES.FIL record 1"},
        {"category",
         {},
         {{TitleField::kCategory, "31"}},
         platform::kSubscriptOutOfRange,
         1022,
         "TITLES.FIL record 1"},
        {"rating",
         {},
         {{TitleField::kRating, "-1"}},
         platform::kSubscriptOutOfRange,
         1022,
         "TITLES.FIL record 1"},
    };
    for (const Damage& d : cases) {
        auto copy = copyWith({{CopyField::kTitle, "1"}, {CopyField::kStatus, "I"}});
        for (const auto& [field, value] : d.copy) copy.setText(field, value);
        auto title = titleWith({{TitleField::kTitle, "HEAT"}});
        for (const auto& [field, value] : d.title) title.setText(field, value);
        // One copy and one title, so the range is just movie 1001 and record 1 is the only one an
        // error can name.
        SmallReport report({copy}, {title}, 1001);
        const platform::RunError error = failureOf([&] { report.copyPass(); });
        EXPECT_EQ(error.code(), d.code) << d.what;
        EXPECT_EQ(error.location(), d.location) << d.what;
        // path() puts the stock's directory in front of the whole text, record number included, so
        // the message must give the full path followed by the record.
        EXPECT_NE(std::string(error.what()).find(report.stock.path(d.names)), std::string::npos)
            << d.what << ": " << error.what();

        // A copy the criteria leave out is never looked at further.
        report.request.includeCheckedIn = false;
        // The copy has status I, so it is now excluded before its title, media type or category is
        // used. The same report runs again here, which also shows that a failed pass leaves its
        // files usable.
        EXPECT_EQ(report.copyPass().found, 0) << d.what;
    }
}

TEST(DamagedStock, TitleListingCopyRecordZeroStopsTheTitleReport) {
    // The count says one copy but no list is set, so the first listed record number reads as 0.
    // The error names the title's record, as the bad number is stored there and not in the copy
    // file.
    auto title = titleWith({{TitleField::kTitle, "HEAT"}, {TitleField::kCopyCount, "1"}});
    SmallReport report({copyWith({{CopyField::kTitle, "1"}})}, {title}, 1001);
    const platform::RunError error = failureOf([&] { report.titlePass(); });
    EXPECT_EQ(error.code(), platform::kBadRecordNumber);
    EXPECT_EQ(error.location(), 1012);
    EXPECT_NE(std::string(error.what()).find(report.stock.path("TITLES.FIL record 1")),
              std::string::npos);
}

TEST(DamagedStock, TitleNumberPastTheEndReadsAnEmptyTitle) {
    // Title 9 lies beyond an empty title file. Unlike title number 0, this doesn't stop the pass:
    // the copy is found with an average of 0 and counted under category 0.
    SmallReport report({copyWith({{CopyField::kTitle, "9"}, {CopyField::kRentalsC, "2"}})}, {},
                       1001);
    report.request.statistic = Statistic::kRatingCardAverage;
    const CopyPassResult result = report.copyPass();
    EXPECT_EQ(result.found, 1);
    EXPECT_EQ(report.work.keyAt(1), "0");
    EXPECT_EQ(result.profiles.cell(ProfileKind::kCategory, 0).movies, 1);
}

TEST(MissingStock, StockFileThatIsMissingIsNamed) {
    for (std::string_view missing : {"MOVIES.FIL", "TITLES.FIL"}) {
        SmallReport report({}, {}, 1001);
        std::filesystem::remove(report.stock.dir.path() / missing);
        // Both passes need both files, so each of the four combinations must fail, even though the
        // stock is empty. The copy pass goes first because the title pass leaves the request set
        // to titles.
        for (const bool titles : {false, true}) {
            const platform::RunError error = failureOf([&] {
                if (titles) {
                    report.titlePass();
                } else {
                    report.copyPass();
                }
            });
            EXPECT_EQ(error.code(), platform::kFileNotFound) << missing;
            // The file is looked up in the error record, which must hold the full path, not just
            // the name.
            EXPECT_EQ(report.stock.errors.recordedFile, report.stock.path(missing));
        }
    }
}

}  // namespace
}  // namespace reelkeep::stats
