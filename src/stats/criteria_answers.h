#pragma once
// The rules an answer of the criteria form must meet, wherever it comes
// from: typed on the form, or read from a file of answers for a report run
// without the screen. Each field's entry (its kind, length and range) and
// the checks of what it returns (a date through the date check, which also
// writes it MM-DD-YYYY; the period exactly "A", "B" or "C"; the choice
// exactly "T" or "C").

#include <optional>
#include <string>

#include "common/fieldeditor.h"
#include "common/frame.h"
#include "stats/criteria.h"

namespace reelkeep::stats {

// Where an answer's range comes from: the answers so far and the highest
// movie number of the run.
struct AnswerContext {
    const ReportCriteria& criteria;
    long highestMovieNumber;
};

// Whether field `field` of page `page` (1 or 2) is the one named.
bool isField(int page, int field, MovieField which);
bool isField(int page, int field, ListingField which);

// The entry of field `field` of page `page` (1 or 2), without its place on
// the screen and its initial text: the kind, length and range.
common::EntryRequest answerEntry(const AnswerContext& context, int page, int field);

// What an accepted entry keeps: a date in its standard form; nothing when
// the answer is refused.
std::optional<std::string> checkedAnswer(const common::Frame& frame, int page, int field,
                                         std::string typed);

// Entering page 2 with a range of fewer than 21 movie numbers sets the top
// count to the whole range and the bottom count to 0, so that a short
// range lists every movie once.
void setShortRangeCounts(ReportCriteria& criteria);

}  // namespace reelkeep::stats
