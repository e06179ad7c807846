/*
 * Runs the two passes that read the stock for a report. The copy pass walks a range of copies,
 * filters each, finds its title, and feeds the profiles, the sort work file and the observer. The
 * title pass walks the titles instead and has a TitleCounter sum the copies each one lists. Both
 * open the stock files before reading, write a statistic with its record number to the sort work,
 * and flush that at the end, also after the observer has stopped them.
 */
#include "stats/passes.h"

#include <string>

#include "common/dates.h"
#include "platform/run_error.h"

namespace reelkeep::stats {

namespace {

// A stock record the report cannot use, reported as a failure of reading it.
[[noreturn]] void damagedRecord(const data::DataFiles& stock, int slot, std::string_view file,
                                long record, int code, const std::string& what) {
    // The error carries the location of a read in the given slot, so it looks like a failed read
    // of that file, while the text names the record holding the bad value.
    throw platform::RunError(
        code, data::fileLocation(slot, data::kReadOp), {},
        stock.fullName(file) + " record " + std::to_string(record) + ": " + what);
}

// A profile code of a record, which must lie in the profile table's 0-25.
int profileCode(const data::DataFiles& stock, int slot, std::string_view file, long record,
                std::string_view what, std::int64_t code) {
    // Checked on the 64-bit value before it is narrowed to int. The result becomes an array index
    // in Profiles::add, which does no range check of its own.
    if (code < 0 || code >= kProfileCodes) {
        damagedRecord(stock, slot, file, record, platform::kSubscriptOutOfRange,
                      std::string(what) + " code " + std::to_string(code) + " is outside 0-25");
    }
    return static_cast<int>(code);
}

int copyCode(const data::DataFiles& stock, long record, std::string_view what, std::int64_t code) {
    return profileCode(stock, data::kCopyFile.slot, data::kCopyFile.name, record, what, code);
}

int titleCode(const data::DataFiles& stock, long record, std::string_view what, std::int64_t code) {
    return profileCode(stock, data::kTitleFile.slot, data::kTitleFile.name, record, what, code);
}

// The title of copy `record`; a copy whose title number is 0 or blank names
// no record of TITLES.FIL.
long titleRecordOf(const data::DataFiles& stock, long record, const data::CopyRecord& copy) {
    const auto title = data::titleOf(copy);
    if (!title) {
        // The slot is the title file's, since it is the title read that cannot be done, but the
        // name and record are the copy's, where the bad number stands.
        damagedRecord(stock, data::kTitleFile.slot, data::kCopyFile.name, record,
                      platform::kBadRecordNumber, "the copy names no title");
    }
    return *title;
}

// One run of the copy pass. The dates, the filter and the two listing choices are fixed at
// construction, so every copy is judged alike. `run` moves the result out, so an object serves for
// a single run.
class CopyPass {
  public:
    CopyPass(const ReportInputs& inputs, data::DataFiles& stock, SortWork& work,
             PassObserver& observer)
        : inputs_(inputs),
          stock_(stock),
          work_(work),
          observer_(observer),
          dates_(reportDates(inputs.block, inputs.request.period, inputs.today)),
          filter_(inputs.block, inputs.request),
          sorting_(listingsWanted(inputs.request)),
          notRented_(notRentedListingWanted(inputs.request)),
          since_(common::dayNumberOf(inputs.block, inputs.request.notRentedSince)),
          result_{false, 0, Profiles(inputs.request.period)},
          days_(inputs.block),
          copies_(stock, data::kCopyFile.slot),
          titles_(stock, data::kTitleFile.slot) {}

    CopyPassResult run() {
        // The two readers were constructed before the files are opened here, so no record may be
        // read through them earlier.
        data::kCopyFile.open(stock_, data::OpenMode::kReadOnly);
        data::kTitleFile.open(stock_, data::OpenMode::kReadOnly);
        work_.open();
        const ReportRequest& request = inputs_.request;
        observer_.passStarted(request.lastMovie - request.firstMovie);
        const long first = data::copyRecordOf(request.firstMovie);
        for (long record = first; record <= data::copyRecordOf(request.lastMovie); ++record) {
            observer_.passAdvanced(record - first + 1);
            // Asked before the read, so an abandoned pass leaves this copy uncounted. The counts
            // gathered so far are still returned, marked as abandoned.
            if (!observer_.passGoesOn()) {
                result_.abandoned = true;
                break;
            }
            take(record);
        }
        work_.flush();
        // A member is not moved on return by itself; without std::move the profiles would be
        // copied.
        return std::move(result_);
    }

  private:
    // Handles one copy. The filter needs only the copy and its dates, so a rejected copy costs no
    // title read, and a bad code or title number in it does not stop the report.
    void take(long record) {
        copies_.read(record, copy_);
        const CopyDates copyDates = stats::copyDates(days_, copy_);
        if (!filter_.inCopyReport(copy_, copyDates)) return;

        ProfileCodes codes;
        codes.mediaType =
            copyCode(stock_, record, "media type", copy_.whole(data::CopyField::kMediaType));
        const long title = titleRecordOf(stock_, record, copy_);
        titles_.read(title, title_);
        codes.category =
            titleCode(stock_, title, "category", title_.whole(data::TitleField::kCategory));
        codes.rating = titleCode(stock_, title, "rating", title_.whole(data::TitleField::kRating));
        codes.priceCode = priceCodeOf(copy_);
        codes.ageBand = ageBandOf(copyDates.hasDateAdded, copyDates.added, inputs_.today);
        // Reached only when every code has been checked and the title read, so a damaged record
        // throws before anything of this copy is counted.
        result_.profiles.add(copy_, codes);

        ++result_.found;
        if (sorting_) {
            const double days = countingDays(copyDates, dates_);
            // The copy's record number goes along with the statistic, so that a sorted entry still
            // leads back to its copy.
            work_.add(copyStatistic(inputs_.request.statistic, copy_, title_, days, dates_.period),
                      record);
        }
        if (notRented_) {
            // The observer gets references to `copy_` and `title_`, which the next copy
            // overwrites; it must take what it wants to keep before returning.
            if (const auto idle = idleDays(copyDates, since_, inputs_.today))
                observer_.notRented(NotRentedCopy{record, copy_, title_, *idle});
        }
    }

    const ReportInputs& inputs_;
    data::DataFiles& stock_;
    SortWork& work_;
    PassObserver& observer_;
    const ReportDates dates_;
    const CopyFilter filter_;
    // Without listings the work file is opened and flushed, but gets no entries.
    const bool sorting_;
    const bool notRented_;
    // The listing's date as a day number, to be compared with the copies' last rental days.
    const double since_;
    CopyPassResult result_;
    common::DayNumbers days_;
    // The copies are read in order, the titles in the order the copies
    // name them.
    data::RecordScan<data::CopyRecord> copies_;
    data::HeldRecords<data::TitleRecord> titles_;
    // These two buffers are reused for each copy; the title is only read after the copy has passed
    // the filter.
    data::CopyRecord copy_;
    data::TitleRecord title_;
};

// Deleted titles, those with a blank name and those listing no copies are passed over before any
// copy is read.
bool reportable(const data::TitleRecord& title) {
    return !data::isDeleted(title) && !title.trimmed(data::TitleField::kTitle).empty() &&
           !data::titleCopies(title).empty();
}

}  // namespace

CopyPassResult runCopyPass(const ReportInputs& inputs, data::DataFiles& stock, SortWork& work,
                           PassObserver& observer) {
    return CopyPass(inputs, stock, work, observer).run();
}

TitleCounter::TitleCounter(const ReportInputs& inputs, data::DataFiles& stock)
    : stock_(stock),
      dates_(reportDates(inputs.block, inputs.request.period, inputs.today)),
      filter_(inputs.block, inputs.request),
      days_(inputs.block),
      copies_(stock, data::kCopyFile.slot) {}

std::optional<TitleSums> TitleCounter::sums(long titleRecord, const data::TitleRecord& title,
                                            PassObserver& observer) {
    TitleSums sums;
    for (const long copy : data::titleCopies(title)) {
        // Returning nothing here drops the partial sums, so an unfinished title cannot be mistaken
        // for one with few copies.
        if (!observer.passGoesOn()) return std::nullopt;
        // Record numbers start at 1, so a 0 or negative entry is reported against the title that
        // lists it, not read.
        if (copy < 1) {
            damagedRecord(stock_, data::kCopyFile.slot, data::kTitleFile.name, titleRecord,
                          platform::kBadRecordNumber,
                          "the title lists copy record " + std::to_string(copy));
        }
        copies_.read(copy, copy_);
        const CopyDates copyDates = stats::copyDates(days_, copy_);
        // A copy failing the criteria adds nothing, not even to the copy count, which is how a
        // title can end with 0 copies.
        if (filter_.inTitleReport(copy_, copyDates))
            sums.add(copy_, countingDays(copyDates, dates_), dates_.period);
    }
    return sums;
}

TitlePassResult runTitlePass(const ReportInputs& inputs, data::DataFiles& stock, SortWork& work,
                             PassObserver& observer) {
    data::kCopyFile.open(stock, data::OpenMode::kReadOnly);
    data::kTitleFile.open(stock, data::OpenMode::kReadOnly);
    const long titles = data::titleCount(stock);
    observer.passStarted(titles);
    work.open();
    // One counter serves all titles, so its filter and dates are worked out once and its held copy
    // records carry over from title to title.
    TitleCounter counter(inputs, stock);
    TitlePassResult result;
    data::RecordScan<data::TitleRecord> scan(stock, data::kTitleFile.slot);
    data::TitleRecord title;
    for (long record = 1; record <= titles; ++record) {
        observer.passAdvanced(record);
        scan.read(record, title);
        if (!reportable(title)) continue;
        const auto sums = counter.sums(record, title, observer);
        // The title being summed is left out of `found` and of the work file; the titles before it
        // stay in both.
        if (!sums) {
            result.abandoned = true;
            break;
        }
        // No copy met the criteria, so the title gets no rank. Keeping this ahead of the next two
        // steps makes `found` equal the number of entries written.
        if (sums->copies == 0) continue;
        ++result.found;
        work.add(titleStatistic(inputs.request.statistic, *sums, title, inputs.request.period),
                 record);
    }
    work.flush();
    return result;
}

// With today at 1000 and `sinceDay` at 900, a copy last rented on day 850 gives 150, one rented on
// day 900 gives nothing, and one never rented gives 9999. The never-rented test comes first,
// because `lastRented` has no rental to tell of then.
std::optional<double> idleDays(const CopyDates& dates, double sinceDay, double today) {
    if (!dates.rented) return kNeverRentedDays;
    if (dates.lastRented < sinceDay) return today - dates.lastRented;
    return std::nullopt;
}

}  // namespace reelkeep::stats
