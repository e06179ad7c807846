#pragma once
// The answers of the criteria form as a file, for a report run without the
// screen (from cron at night): one `key = value` line per answer, blank
// lines and lines starting with "#" ignored. The keys (kMovieKeys,
// kListingKeys) name the form's fields; an answer the file leaves out keeps
// the value the form starts with. Every value meets the same rules as the
// typed answer (criteria_answers.h); page 1's answers are taken first,
// then, as on entering page 2, a short range sets the counts, then page
// 2's answers.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/frame.h"
#include "stats/criteria.h"

namespace reelkeep::stats {

// The key of each field of page 1 and page 2, in field order.
extern const std::array<std::string_view, kMovieFields> kMovieKeys;
extern const std::array<std::string_view, kListingFields> kListingKeys;

// A file of answers that cannot be used, in one line that names the line
// or the key and what is wrong with it.
class CriteriaFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Puts the answers of the file's text into `criteria` (which holds the
// form's starting answers for the run), with the frame's date rules and
// the highest movie number of the run for the ranges.
void applyCriteriaFile(std::string_view text, const common::Frame& frame, long highestMovieNumber,
                       ReportCriteria& criteria);

}  // namespace reelkeep::stats
