/*
 * Ties each field of the criteria form to the kind and range its entry accepts, and to the checks
 * made on the text that comes back. A caller asks answerEntry() for the limits, has the text
 * entered, and passes it to checkedAnswer() before storing it. The limits of the two counts come
 * from the movie range, so the start and end answers must be set first.
 */
#include "stats/criteria_answers.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "common/dates.h"
#include "data/stock.h"

namespace reelkeep::stats {

namespace {

using common::FieldKind;

// A short range lists every movie once: fewer movie numbers than this.
constexpr long kShortRange = 21;
constexpr int kMovieNumberLength = 5;

// Entry n - 1 belongs to field n, so this table must keep the order of MovieField, and the next
// one that of ListingField.
constexpr std::array<FieldKind, kMovieFields> kMovieKinds{
    FieldKind::WholeNumber, FieldKind::WholeNumber, FieldKind::WholeNumber, FieldKind::Text,
    FieldKind::Date,        FieldKind::Date,        FieldKind::Date,        FieldKind::YesNo,
    FieldKind::YesNo,       FieldKind::YesNo,       FieldKind::YesNo,       FieldKind::YesNo,
    FieldKind::YesNo,       FieldKind::YesNo,
};
constexpr std::array<FieldKind, kListingFields> kListingKinds{
    FieldKind::Text,  FieldKind::WholeNumber, FieldKind::WholeNumber, FieldKind::Date,
    FieldKind::YesNo, FieldKind::YesNo,       FieldKind::YesNo,       FieldKind::YesNo,
    FieldKind::YesNo, FieldKind::YesNo,
};

FieldKind kindOf(int page, int field) {
    const auto at = static_cast<std::size_t>(field - 1);
    // A field number outside the page's table throws std::out_of_range. Any page other than 1 is
    // looked up as page 2.
    return page == 1 ? kMovieKinds.at(at) : kListingKinds.at(at);
}

bool isOneOf(std::string_view typed, std::initializer_list<std::string_view> accepted) {
    return std::find(accepted.begin(), accepted.end(), typed) != accepted.end();
}

}  // namespace

bool isField(int page, int field, MovieField which) {
    return page == 1 && field == static_cast<int>(which);
}

bool isField(int page, int field, ListingField which) {
    return page == 2 && field == static_cast<int>(which);
}

common::EntryRequest answerEntry(const AnswerContext& context, int page, int field) {
    common::EntryRequest request{.kind = kindOf(page, field)};
    if (isField(page, field, MovieField::kStartAt) || isField(page, field, MovieField::kEndAt)) {
        request.length = kMovieNumberLength;
        request.smallest = static_cast<double>(data::kMovieNumberBase + 1);
        request.largest = static_cast<double>(context.highestMovieNumber);
    } else if (isField(page, field, ListingField::kTopCount) ||
               isField(page, field, ListingField::kBottomCount)) {
        // A count cannot exceed the movies in the range: 1001 to 1250 holds 250, so the entry is
        // three characters long and takes at most 250.
        const long range = context.criteria.rangeSize();
        request.length = static_cast<int>(std::to_string(range).size());
        request.largest = static_cast<double>(range);
    } else if (isField(page, field, MovieField::kStatistic)) {
        request.smallest = 1;
        request.largest = static_cast<double>(kStatisticNames.size());
    }
    return request;
}

// Numbers pass through unchanged, since their limits belong to the entry and are not tested again
// here.
std::optional<std::string> checkedAnswer(const common::Frame& frame, int page, int field,
                                         std::string typed) {
    if (kindOf(page, field) == FieldKind::Date) {
        common::DateCheckResult checked = common::dateCheck(frame, typed);
        if (checked.error) return std::nullopt;
        // The text from the date check is kept instead of the typed one, so stored dates share one
        // form and can be compared as texts.
        return std::move(checked.text);
    }
    // The match is exact, so a lower-case "a" is refused.
    if (isField(page, field, MovieField::kPeriod) && !isOneOf(typed, {"A", "B", "C"}))
        return std::nullopt;
    if (isField(page, field, ListingField::kTitlesOrCopies) && !isOneOf(typed, {kTitles, kCopies}))
        return std::nullopt;
    return typed;
}

void setShortRangeCounts(ReportCriteria& criteria) {
    const long range = criteria.rangeSize();
    // A range of 20 sets the counts to "20" and "0", while 21 leaves both alone. A backwards range
    // has size 0 and sets both to "0".
    if (range >= kShortRange) return;
    criteria[ListingField::kTopCount] = std::to_string(range);
    criteria[ListingField::kBottomCount] = "0";
}

}  // namespace reelkeep::stats
