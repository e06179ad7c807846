#pragma once
// What the operator asks of a report: the answers of the two-page criteria
// form, kept as the texts the field editor returned, for the whole run of
// the program. Every report reads them; the form is where they change (the
// title report also lowers the top and bottom counts to the titles found).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace reelkeep::stats {

// Page 1: which movies, ordered by what, which copies.
enum class MovieField {
    kStartAt = 1,      // first movie number of the range, 1001 up to the highest
    kEndAt,            // last movie number of the range
    kStatistic,        // 1-6, see kStatisticNames
    kPeriod,           // counting period "A", "B" or "C"
    kPurchasedBefore,  // dates MM-DD-YYYY
    kPurchasedAfter,
    kRentedAfter,
    kIncludeIn,  // "Y"/"N": copies of each status
    kIncludeOut,
    kIncludeSold,
    kIncludeDamaged,
    kIncludeOtherStore,
    kCondensedPrint,  // "Y"/"N"
    kSpecialPrint,
};
inline constexpr int kMovieFields = 14;

// Page 2: titles or copies, how many to list, which listings and profiles.
enum class ListingField {
    kTitlesOrCopies = 1,  // "T" or "C"
    kTopCount,            // 0 lists none
    kBottomCount,
    kNotRentedSince,  // "01-01-1980" asks for no such listing
    kMovieProfile,    // "Y"/"N" each
    kCategoryProfile,
    kRatingProfile,
    kMediaTypeProfile,
    kPriceCodeProfile,
    kAgeProfile,
};
inline constexpr int kListingFields = 10;
// With titles chosen only the first three listing fields are in use.
inline constexpr int kTitleListingFields = 3;

// The date that stands for "no date" in the date answers.
inline constexpr std::string_view kEarliestDate = "01-01-1980";
inline constexpr std::string_view kTitles = "T";
inline constexpr std::string_view kCopies = "C";

// The six statistics a report ranks by, named as the screens and the report
// titles name them; statistic n is entry n - 1.
inline constexpr std::array<std::string_view, 6> kStatisticNames{"# OF RENTS",
                                                                 "DOLLARS GENERATED",
                                                                 "# OF RENTS/# DAYS x 30",
                                                                 "DOLLARS GEN/# DAYS x 30",
                                                                 "RETURN ON INVESTMENT",
                                                                 "RATING CARD AVG."};
// The name of the statistic an answer names; empty for one it names none of.
std::string_view statisticName(std::string_view answer);

struct ReportCriteria {
    std::string& operator[](MovieField field) { return movies.at(index(field)); }
    const std::string& operator[](MovieField field) const { return movies.at(index(field)); }
    std::string& operator[](ListingField field) { return listings.at(index(field)); }
    const std::string& operator[](ListingField field) const { return listings.at(index(field)); }

    // Page `page` (1 or 2), field 1 up to its count.
    std::string& answer(int page, int field);
    const std::string& answer(int page, int field) const;

    bool titlesChosen() const { return (*this)[ListingField::kTitlesOrCopies] == kTitles; }
    // The listing fields in use: all ten for copies, three for titles.
    int listingFieldsInUse() const { return titlesChosen() ? kTitleListingFields : kListingFields; }
    // How many movie numbers the range holds; none when it runs backwards.
    long rangeSize() const;

    std::array<std::string, kMovieFields> movies{};
    std::array<std::string, kListingFields> listings{};

  private:
    template <typename Field>
    static std::size_t index(Field field) {
        return static_cast<std::size_t>(field) - 1;
    }
};

// The answers a run starts with: every movie up to the highest movie number,
// the number of rents in period C, copies bought up to `purchasedBefore`
// (today + 90 days) and since 1980, copies of every status, plain print,
// the top and bottom 20 copies and every profile.
ReportCriteria defaultCriteria(long highestMovieNumber, std::string_view purchasedBefore);

}  // namespace reelkeep::stats
