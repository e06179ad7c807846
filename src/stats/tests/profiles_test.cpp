/*
 * Checks how copy records are added up into counts, prices, rentals and takings, and how those
 * totals become averages and percentages. MovieProfile is tested alone first, fed by add with
 * records that set just the fields a case needs. Profiles is then given a period when built and
 * takes each copy together with its ProfileCodes; row reads the shares back by kind and code. The
 * functions that work out an age band and a price code are tested last, without a profile.
 */
#include "stats/profiles.h"

#include <gtest/gtest.h>

#include "stats/tests/stock_fixture.h"

namespace reelkeep::stats {
namespace {

using data::CopyField;
using data::Period;
using data::TitleField;
using testing::copyWith;

// Sets the status alone, so a copy made here adds nothing to the price, rental or takings totals
// checked below.
data::CopyRecord withStatus(std::string_view status) {
    return copyWith({{CopyField::kStatus, status}});
}

TEST(MovieProfile, CountsStatusesPricesAndEveryPeriod) {
    MovieProfile profile;
    for (std::string_view status : {"O", "I", "I", "S", "D", "3", "3", "Z"})
        profile.add(withStatus(status));
    // Prices: blank and 0 are no price; a sale price counts only while for sale.
    profile.add(copyWith({{CopyField::kCost, "12.50"},
                          {CopyField::kRetailPrice, "0"},
                          {CopyField::kSalePrice, "5"},
                          {CopyField::kSaleType, "1"}}));
    // Sale type 2 means for sale, so this 5 counts, while the same price under type 1 above does
    // not.
    profile.add(copyWith({{CopyField::kCost, "7.50"},
                          {CopyField::kRetailPrice, "19.99"},
                          {CopyField::kSalePrice, "5"},
                          {CopyField::kSaleType, "2"}}));
    // A sale price without a sale type counts too. The cost of 0 must stay out of the count as
    // well as the sum, or the average cost would fall.
    profile.add(copyWith({{CopyField::kCost, "0"},
                          {CopyField::kSalePrice, "4"},
                          {CopyField::kRentalsA, "3"},
                          {CopyField::kRentalsC, "7"},
                          {CopyField::kTakingsB, "2.50"}}));
    // Even with type 2 a sale price of 0 is no price. The rentals and takings add to those of the
    // copy before.
    profile.add(copyWith({{CopyField::kSalePrice, "0"},
                          {CopyField::kSaleType, "2"},
                          {CopyField::kRentalsA, "1"},
                          {CopyField::kTakingsB, "1.25"}}));

    // Eight copies came from the status loop and four from the price records.
    EXPECT_EQ(profile.copies, 12);
    EXPECT_EQ(profile.checkedOut, 1);
    EXPECT_EQ(profile.checkedIn, 2);
    EXPECT_EQ(profile.sold, 1);
    EXPECT_EQ(profile.damaged, 1);
    for (int store = 1; store <= kStores; ++store)
        EXPECT_EQ(profile.atStore[static_cast<std::size_t>(store)], store == 3 ? 2 : 0) << store;
    // Two copies have a cost, 12.50 and 7.50, so the average is 20 / 2 = 10 and not 20 / 12.
    EXPECT_EQ(profile.cost.count, 2);
    EXPECT_EQ(profile.cost.sum, 20);
    EXPECT_EQ(profile.cost.average(), 10);
    EXPECT_EQ(profile.retail.count, 1);
    EXPECT_DOUBLE_EQ(profile.retail.sum, 19.99);
    EXPECT_EQ(profile.sale.count, 2);  // type 2 at 5, and 4 without a sale type
    EXPECT_EQ(profile.sale.sum, 9);
    // The slots are periods A, B and C: rentals 3 + 1 in A and 7 in C, takings 2.50 + 1.25 in B.
    // These values are exact in binary, so plain equality works.
    EXPECT_EQ(profile.rentals, (std::array<double, 3>{4, 0, 7}));
    EXPECT_EQ(profile.dollars, (std::array<double, 3>{0, 3.75, 0}));
    EXPECT_EQ(profile.percentOfCopies(3), 25);
    // Unlike prices, rentals and takings are averaged over all 12 copies, including those that
    // have none.
    EXPECT_DOUBLE_EQ(profile.averageRentals(Period::kA), 4.0 / 12);
    EXPECT_DOUBLE_EQ(profile.averageDollars(Period::kB), 3.75 / 12);
}

// An empty profile must answer 0 for each average, where a plain division by its zero copies would
// give NaN.
TEST(MovieProfile, AveragesOfNothingAreZeroAndTakingsWithoutRentalsStillShow) {
    MovieProfile empty;
    EXPECT_EQ(empty.percentOfCopies(0), 0);
    EXPECT_EQ(empty.averageRentals(Period::kA), 0);
    EXPECT_EQ(empty.averageDollars(Period::kA), 0);
    EXPECT_EQ(empty.averageRentalPrice(Period::kA), 0);
    EXPECT_EQ(empty.cost.average(), 0);

    MovieProfile profile;
    profile.add(copyWith(
        {{CopyField::kRentalsA, "12"}, {CopyField::kTakingsA, "30"}, {CopyField::kTakingsB, "5"}}));
    EXPECT_EQ(profile.averageRentalPrice(Period::kA), 2.5);
    // With takings but no rentals the divisor is 0.0001, so 5 shows as about 50000 instead of
    // vanishing or dividing by zero. Period C has neither and stays at 0.
    EXPECT_DOUBLE_EQ(profile.averageRentalPrice(Period::kB), 5 / 0.0001);
    EXPECT_EQ(profile.averageRentalPrice(Period::kC), 0);
}

// The 90 rentals in period A must not show anywhere, since the table was built for period B.
TEST(ProfileTable, RowsShareOutTheChosenPeriodOnly) {
    Profiles profiles(Period::kB);
    // In order, the first two codes are category and rating, and the last two are price code and
    // age band. The two sets share a rating but differ in category, price code and age.
    const ProfileCodes drama{2, 1, 3, 1, 0};
    const ProfileCodes comedy{5, 1, 3, 4, 25};
    profiles.add(copyWith({{CopyField::kRentalsB, "4"},
                           {CopyField::kTakingsB, "10"},
                           {CopyField::kRentalsA, "90"}}),
                 drama);
    profiles.add(copyWith({{CopyField::kRentalsB, "6"}, {CopyField::kTakingsB, "30"}}), drama);
    profiles.add(copyWith({}), comedy);

    // Category 2 holds two of the three copies, 66.7 percent, but all the rentals (4 + 6) and all
    // the takings (10 + 30).
    const ProfileRow two = profiles.row(ProfileKind::kCategory, 2);
    EXPECT_EQ(two.cell.movies, 2);
    EXPECT_DOUBLE_EQ(two.moviesPercent, 200.0 / 3);
    EXPECT_EQ(two.cell.rentals, 10);
    EXPECT_EQ(two.rentalsPercent, 100);
    EXPECT_EQ(two.cell.dollars, 40);
    EXPECT_EQ(two.dollarsPercent, 100);

    const ProfileRow five = profiles.row(ProfileKind::kCategory, 5);
    EXPECT_EQ(five.cell.movies, 1);
    EXPECT_DOUBLE_EQ(five.moviesPercent, 100.0 / 3);
    EXPECT_EQ(five.rentalsPercent, 0);

    // A code that no copy used still gives a row, with zero counts.
    EXPECT_EQ(profiles.row(ProfileKind::kCategory, 7).cell.movies, 0);
    EXPECT_EQ(profiles.row(ProfileKind::kRating, 1).cell.movies, 3);
    EXPECT_EQ(profiles.row(ProfileKind::kPriceCode, 4).cell.movies, 1);
    EXPECT_EQ(profiles.row(ProfileKind::kAge, 25).cell.movies, 1);
    EXPECT_EQ(profiles.movies().copies, 3);

    // Every copy is in exactly one row of every profile.
    for (int kind = 0; kind < kProfileKinds; ++kind) {
        // The sum reaches 100 only if each of the three copies lands on a code inside the range,
        // once per kind; a copy lost or counted twice would move it by a third.
        double percent = 0;
        for (int code = 0; code < kProfileCodes; ++code)
            percent += profiles.row(static_cast<ProfileKind>(kind), code).moviesPercent;
        EXPECT_DOUBLE_EQ(percent, 100) << kind;
    }
}

// The only rentals are in period A, so the totals for C are zero and the shares must be 0, not a
// division by zero. The share of movies does not depend on the period: 1 of 1 is 100.
TEST(ProfileTable, PeriodWithoutRentalsOrTakingsHasNoShares) {
    Profiles profiles(Period::kC);
    profiles.add(copyWith({{CopyField::kRentalsA, "4"}}), ProfileCodes{});
    const ProfileRow row = profiles.row(ProfileKind::kCategory, 0);
    EXPECT_EQ(row.moviesPercent, 100);
    EXPECT_EQ(row.rentalsPercent, 0);
    EXPECT_EQ(row.dollarsPercent, 0);
    // With no copies at all, the share of movies has a zero total too.
    EXPECT_EQ(Profiles(Period::kC).row(ProfileKind::kAge, 3).moviesPercent, 0);
}

// The band is the age in whole sixties, capped at 25: 59 gives 0, 60 gives 1, 1559 gives 25, and
// 1560 would give 26 but stays at 25. A missing or future date also goes to band 25.
TEST(ProfileCodes, AgeBandsOfSixtyDays) {
    constexpr double kToday = 740337;
    struct Case {
        bool hasDate;
        double age;
        int band;
    };
    for (const Case& c :
         {Case{true, 0, 0}, Case{true, 59, 0}, Case{true, 60, 1}, Case{true, 1559, 25},
          Case{true, 1560, 25}, Case{true, 90000, 25}, Case{true, -1, 25},  // bought in the future
          Case{false, 0, 25}}) {
        // The case holds an age, and the date passed is today less that age, so -1 becomes
        // tomorrow.
        EXPECT_EQ(ageBandOf(c.hasDate, kToday - c.age, kToday), c.band) << c.age;
    }
    // Band n is named from month 2n + 1 to 2n + 2, so band 25 is 51 to 52. Band 0 is the exception
    // and starts at 0.
    EXPECT_EQ(ageBandName(0), "0 TO 2 MONTHS");
    EXPECT_EQ(ageBandName(1), "3 TO 4 MONTHS");
    EXPECT_EQ(ageBandName(25), "51 TO 52 MONTHS");
}

TEST(ProfileCodes, PriceCodesOfTheThreeGroupsAndTheRest) {
    struct Case {
        std::string_view code;
        int priceCode;
    };
    for (const Case& c :
         {Case{"A", 1}, Case{"B", 2}, Case{"C", 3}, Case{"a", 4}, Case{"", 4}, Case{"D", 4}}) {
        // The match is exact: a small a, a blank and an unknown letter all fall into group 4, so
        // no copy is left without a price code.
        EXPECT_EQ(priceCodeOf(copyWith({{CopyField::kPriceCode, c.code}})), c.priceCode) << c.code;
    }
}

}  // namespace
}  // namespace reelkeep::stats
