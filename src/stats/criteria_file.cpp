/*
 * Reads report answers from "key = value" text and puts them through the same entry limits and
 * checks as the form. The whole text is first gathered into a map, so a malformed line, an unknown
 * key or a repeated one is refused before any answer changes. The answers are then applied in
 * field order, whatever their order in the file, because later limits depend on earlier answers. A
 * key that is not given leaves its answer to the criteria passed in or to the short-range rule.
 */
#include "stats/criteria_file.h"

#include <algorithm>
#include <map>
#include <optional>

#include "common/fieldeditor.h"
#include "common/key_value_lines.h"
#include "data/number_text.h"
#include "stats/criteria_answers.h"

namespace reelkeep::stats {

// The place in the table gives the field number, place k being field k + 1, so the keys must keep
// the order of MovieField and, below, of ListingField.
const std::array<std::string_view, kMovieFields> kMovieKeys{
    "start_movie",      "end_movie",       "statistic",       "period",
    "purchased_before", "purchased_after", "rented_after",    "include_in",
    "include_out",      "include_sold",    "include_damaged", "include_other_store",
    "condensed_print",  "special_print",
};
const std::array<std::string_view, kListingFields> kListingKeys{
    "titles_or_copies",   "top_count",        "bottom_count",   "not_rented_since",
    "movie_profile",      "category_profile", "rating_profile", "media_type_profile",
    "price_code_profile", "age_profile",
};

namespace {

bool known(std::string_view key) {
    const auto among = [&](const auto& keys) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    return among(kMovieKeys) || among(kListingKeys);
}

// The file's values by key, each key given once and known.
std::map<std::string, std::string, std::less<>> valuesByKey(std::string_view text) {
    // The transparent comparison std::less<> lets applyPage() look up a string_view key without
    // building a string.
    std::map<std::string, std::string, std::less<>> values;
    for (const common::KeyValueLine& line : common::keyValueLines(text)) {
        if (!line.wellFormed())
            throw CriteriaFileError("line " + std::to_string(line.number) +
                                    " is not \"key = value\"");
        const std::string key(line.key);
        if (!known(key)) throw CriteriaFileError(key + ": no such answer");
        // A second value is refused, as emplace() would otherwise keep the first and drop the
        // later one silently.
        if (line.earlierLine)
            throw CriteriaFileError(key + ": given twice (lines " +
                                    std::to_string(*line.earlierLine) + " and " +
                                    std::to_string(line.number) + ")");
        values.emplace(key, line.value);
    }
    return values;
}

// What the field takes, for the line that refuses an answer.
std::string expected(const common::EntryRequest& entry, int page) {
    using common::FieldKind;
    switch (entry.kind) {
        case FieldKind::Date:
            return "a date, MM-DD-YYYY";
        case FieldKind::YesNo:
            return "Y or N";
        case FieldKind::Text:
            // Each page has a single text field, the period on page 1 and the choice of titles or
            // copies on page 2, so the page number is enough to tell them apart.
            return page == 1 ? "A, B or C" : "T or C";
        default:
            return "a whole number from " + data::numberText(entry.smallest) + " to " +
                   data::numberText(entry.largest);
    }
}

// One answer from the file as the form would take it typed into its field.
void applyAnswer(const common::Frame& frame, long highestMovieNumber, ReportCriteria& criteria,
                 int page, int field, std::string_view key, const std::string& value) {
    // Built from the criteria as they stand now, so a count is limited by the movie range already
    // applied.
    const common::EntryRequest entry = answerEntry({criteria, highestMovieNumber}, page, field);
    // Only builds the exception, and the caller throws it. An empty period reads "period = : no
    // answer (A, B or C)".
    const auto refused = [&](std::string_view why) {
        return CriteriaFileError(std::string(key) + " = " + value + ": " + std::string(why) + " (" +
                                 expected(entry, page) + ")");
    };
    if (value.empty()) throw refused("no answer");
    const common::TypedEntry typed = common::typeWithoutScreen(entry, frame.differences, value);
    if (!typed.text) throw refused(typed.refusal);
    auto answer = checkedAnswer(frame, page, field, *typed.text);
    if (!answer) throw refused("refused");
    // Stored only after every check has passed, so a refused answer leaves the field's old value.
    // Answers applied before it stay changed.
    criteria.answer(page, field) = std::move(*answer);
}

template <std::size_t N>
void applyPage(const std::map<std::string, std::string, std::less<>>& values,
               const common::Frame& frame, long highestMovieNumber, ReportCriteria& criteria,
               int page, const std::array<std::string_view, N>& keys) {
    // Fields go in ascending order, and keys absent from the file are passed over.
    for (std::size_t k = 0; k < N; ++k) {
        const auto found = values.find(keys[k]);
        if (found != values.end())
            applyAnswer(frame, highestMovieNumber, criteria, page, static_cast<int>(k + 1), keys[k],
                        found->second);
    }
}

}  // namespace

void applyCriteriaFile(std::string_view text, const common::Frame& frame, long highestMovieNumber,
                       ReportCriteria& criteria) {
    const auto values = valuesByKey(text);
    applyPage(values, frame, highestMovieNumber, criteria, 1, kMovieKeys);
    // Must stand between the pages: it needs the final movie range, and the file's own counts must
    // come after it to win. With 1001 to 1010 the counts become 10 and 0, and a bottom_count of 5
    // in the file then replaces the 0.
    setShortRangeCounts(criteria);
    applyPage(values, frame, highestMovieNumber, criteria, 2, kListingKeys);
}

}  // namespace reelkeep::stats
