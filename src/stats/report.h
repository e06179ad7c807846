#pragma once
// The report the criteria ask for: the copy report or the title report
// with their printouts. On the screen it is run by the report place of the
// screen loop once the operator has pressed Esc on the criteria form; when
// it returns, or jumps back with GoTo{Place::CriteriaPage1} when abandoned,
// the form comes back on page 1, drawn anew, with the answers as they were.
// Run without the screen (a scheduled report), the same report prints the
// same bytes, with nobody to check the printer or to hold it.

#include <string_view>

namespace reelkeep::stats {

struct StatisticsProgram;

inline constexpr std::string_view kNoMoviesFoundMessage = "NO MOVIES FOUND FOR SPECIFIED CRITERIA!";

// What a report shows while it runs, and who can stop it: the report
// screens with the operator's keys, or, run without the screen, at most a
// line of progress and nobody.
class ReportView {
  public:
    virtual ~ReportView() = default;
    // Someone stands at the printer: the printer check and the hold keys
    // are theirs.
    virtual bool attended() const = 0;
    // A pass over the stock begins, under the report's title, reading
    // records up to `maximum` as `label` says.
    virtual void passStarted(std::string_view title, std::string_view label, long maximum) = 0;
    virtual void passAdvanced(long count) = 0;
    // Asked while the stock is read and sorted: false abandons the report.
    virtual bool goesOn() = 0;
    virtual void sortStarted() = 0;
    virtual void sortRemaining(long remaining) = 0;
    virtual void printingStarts() = 0;
    virtual void noMoviesFound() = 0;
};

enum class ReportOutcome {
    kPrinted,
    // No copy (or title) met the criteria: nothing was printed.
    kNoMoviesFound,
    // The operator stopped it; what the printer had received stays printed.
    kAbandoned,
};

// The report on the report screens.
void runReport(StatisticsProgram& program);
// The report with the given view. Every printed byte reaches the printer's
// destination, also when a failure stops the report (then rethrown).
ReportOutcome runReport(StatisticsProgram& program, ReportView& view);

}  // namespace reelkeep::stats
