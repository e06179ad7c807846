#pragma once
// The two load passes of a statistics report. The copy pass reads every
// copy of the movie number range once, in movie-number order; each copy
// that meets the criteria is counted into the profiles, gets its statistic
// written to the sort work file and is offered to the not-rented listing.
// The title pass reads every title and sums the figures of the copies it
// lists that meet the criteria.
//
// A pass reads the stock files in large blocks, not a record at a time: a
// report is a picture of the stock as it was read, and a change another
// workstation makes meanwhile may or may not be in it.
//
// The passes draw and print nothing: they tell an observer how far they
// have come and ask it, at every place the operator may abandon the report,
// whether to go on.
//
// Damaged stock stops a report with a run-time error naming the file and
// the record: a copy naming no title (its title number 0 or blank), a title
// listing copy record 0, a category, rating or media type code outside 0-25.
// A title number beyond the end of TITLES.FIL reads an empty title.

#include <optional>

#include "common/dates.h"
#include "common/handoff.h"
#include "data/access.h"
#include "data/record_file.h"
#include "data/stock.h"
#include "stats/copy_filter.h"
#include "stats/figures.h"
#include "stats/profiles.h"
#include "stats/report_request.h"
#include "stats/sort_work.h"

namespace reelkeep::stats {

// What a report is worked out from besides the stock files.
struct ReportInputs {
    const ReportRequest& request;
    const common::HandOffBlock& block;  // the date tables and the company settings
    double today;                       // today's day number, taken at start-up
};

// A copy of the copy report that has not been rented since the listing's
// date, as the not-rented listing prints it.
struct NotRentedCopy {
    long record;  // MOVIES.FIL record
    const data::CopyRecord& copy;
    const data::TitleRecord& title;
    double idleDays;  // kNeverRentedDays for a copy never rented
};
inline constexpr double kNeverRentedDays = 9999;

class PassObserver {
  public:
    virtual ~PassObserver() = default;
    // The pass is about to read records up to `maximum` (the progress scale).
    virtual void passStarted(long maximum) = 0;
    // It has come to its `count`th record.
    virtual void passAdvanced(long count) = 0;
    // Asked before every copy is read; false abandons the report.
    virtual bool passGoesOn() = 0;
    virtual void notRented(const NotRentedCopy& copy) = 0;
};

struct CopyPassResult {
    bool abandoned = false;
    long found = 0;  // copies that met the criteria
    Profiles profiles;
};

// Fills the sort work file (from position 1) when the listings are wanted.
CopyPassResult runCopyPass(const ReportInputs& inputs, data::DataFiles& stock, SortWork& work,
                           PassObserver& observer);

struct TitlePassResult {
    bool abandoned = false;
    long found = 0;  // titles with at least one copy that met the criteria
};

// Always fills the sort work file, one record per title found.
TitlePassResult runTitlePass(const ReportInputs& inputs, data::DataFiles& stock, SortWork& work,
                             PassObserver& observer);

// Sums a title's copies that meet the criteria, as the title pass and the
// title listings do, asking the observer before each copy is read.
class TitleCounter {
  public:
    TitleCounter(const ReportInputs& inputs, data::DataFiles& stock);

    // Nothing when the observer abandoned the report. A title whose copies
    // all fail the criteria sums to 0 copies.
    std::optional<TitleSums> sums(long titleRecord, const data::TitleRecord& title,
                                  PassObserver& observer);

  private:
    data::DataFiles& stock_;
    ReportDates dates_;
    CopyFilter filter_;
    common::DayNumbers days_;
    // A title's copies lie anywhere in the file.
    data::HeldRecords<data::CopyRecord> copies_;
    data::CopyRecord copy_;
};

// The days a copy of the not-rented listing has been idle: since its last
// rental when that lies before `sinceDay`, kNeverRentedDays when it was
// never rented; nothing when it was rented on or after that day.
std::optional<double> idleDays(const CopyDates& dates, double sinceDay, double today);

}  // namespace reelkeep::stats
