#pragma once
// A report run without the screen, as a store runs one from cron at night:
// the answers of the criteria form come from a file (criteria_file.h), the
// rest are the answers the form starts with, and the report is the one the
// form would start, printed to the printer destination byte for byte as
// from the screen. Nobody is there: no printer check, no hold key (the
// keyboard is never looked at), and nothing to abandon it.
//
// Exit statuses: kReportPrinted; kNothingToReport when no copy (or
// title) met the criteria and nothing was printed; kCriteriaRefused when
// the file cannot be read or an answer in it is refused; kReportFailed
// when a data file or the printer fails. Every status but the first comes
// with its reason in one line (Frame::exitReason).

#include <ostream>
#include <string>

#include "common/frame.h"

namespace reelkeep::stats {

inline constexpr int kReportPrinted = 0;
inline constexpr int kReportFailed = 1;
inline constexpr int kCriteriaRefused = 2;
inline constexpr int kNothingToReport = 3;

// Runs the report of the criteria file on the frame (a console nobody
// watches). The passes and the sort show how far they have come on
// `progress` when there is one (standard error when it is a terminal).
int runScheduledReport(common::Frame& frame, const std::string& criteriaFile,
                       std::ostream* progress);

}  // namespace reelkeep::stats
