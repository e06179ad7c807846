/*
 * Runs a statistics report from the criteria to the last printed byte. runReport makes the printer
 * and a Report, which turns the answers into a request and follows either the copy or the title
 * path. On both paths a pass over the stock fills the sort work, the sort ranks its records when a
 * listing needs them, and each listed line is built by reading the ranked record again from its
 * data file. ReportProgress hands on the news of the passes and the sort to the ReportView and
 * asks it whether to go on. A refusal ends in ReportAbandoned, which runReport turns into the
 * abandoned outcome.
 */
#include "stats/report.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "common/screen.h"
#include "common/waits.h"
#include "data/options.h"
#include "data/stock.h"
#include "stats/figures.h"
#include "stats/listings.h"
#include "stats/not_rented_listing.h"
#include "stats/passes.h"
#include "stats/printer_keys.h"
#include "stats/profile_printout.h"
#include "stats/program.h"
#include "stats/progress.h"
#include "stats/report_printer.h"
#include "stats/report_request.h"
#include "stats/sort_work.h"

namespace reelkeep::stats {

namespace {

constexpr std::string_view kReportName = "MOVIE STATISTICS REPORTS";

// Only an exact "Y" counts, so a blank answer leaves condensed or special print off.
bool yes(const ReportCriteria& criteria, MovieField field) {
    return criteria[field] == "Y";
}
// The opposite default to yes(): a blank answer still prints the profile.
bool notNo(const ReportCriteria& criteria, ListingField field) {
    return criteria[field] != "N";
}

// Counts on the periods being numbered from 0 in letter order: the value 1 gives 'B'.
char periodLetter(data::Period period) {
    return static_cast<char>('A' + static_cast<int>(period));
}

// The report screens: the progress display while the stock is read, the
// records still to sort, the operator's Esc, the printer check and the hold
// keys.
class ReportScreen final : public ReportView {
  public:
    explicit ReportScreen(common::Frame& frame) : frame_(frame) {}

    bool attended() const override { return true; }
    void passStarted(std::string_view title, std::string_view label, long maximum) override {
        common::titleFrame(frame_, title, common::line::kDouble);
        common::write(frame_, 24, 1, "[Esc] = Abort & Exit.", common::pair::kNormal);
        // Each pass gets a new display. passAdvanced uses it unchecked, so passStarted has to come
        // first.
        progress_ = std::make_unique<ProgressDisplay>(frame_, label, maximum);
    }
    void passAdvanced(long count) override { progress_->advance(count); }
    bool goesOn() override { return !escPressed(frame_); }
    void sortStarted() override { showSorting(frame_); }
    void sortRemaining(long remaining) override { showSortRemaining(frame_, remaining); }
    void printingStarts() override { clearSorting(frame_); }
    void noMoviesFound() override {
        common::bell(frame_);
        frame_.console.video.clearScreen();
        common::write(frame_, 1, 1, kNoMoviesFoundMessage, common::pair::kCursor);
        common::pauseForMessage(frame_);
    }

  private:
    common::Frame& frame_;
    std::unique_ptr<ProgressDisplay> progress_;
};

// What the passes and the sort tell the report, passed on to its view; the
// copy report prints its not-rented listing as the copies come.
class ReportProgress final : public PassObserver, public SortObserver {
  public:
    ReportProgress(ReportView& view, std::string_view title, std::string_view label)
        : view_(view), title_(title), label_(label) {}

    // Has to be called before a pass that reports not-rented copies: notRented goes through
    // listing_ and block_ unchecked, and both are null until then. Only their addresses are kept,
    // so the listing and the block must outlive the pass.
    void listNotRented(NotRentedListing& listing, const common::HandOffBlock& block,
                       data::Period period) {
        listing_ = &listing;
        block_ = &block;
        period_ = period;
    }

    void passStarted(long maximum) override { view_.passStarted(title_, label_, maximum); }
    void passAdvanced(long count) override { view_.passAdvanced(count); }
    bool passGoesOn() override { return view_.goesOn(); }
    void notRented(const NotRentedCopy& copy) override {
        using data::CopyField;
        // Used twice below: printed as a number, and as the index of its name in the option list,
        // where at() throws for a value beyond the end instead of reading past it.
        const std::int64_t media = copy.copy.whole(CopyField::kMediaType);
        listing_->print(
            {data::movieNumberOf(copy.record),
             std::string(copy.title.text(data::TitleField::kTitle)), static_cast<double>(media),
             block_->options[data::options::kMediaTypes].at(static_cast<std::size_t>(media)),
             std::string(copy.copy.text(CopyField::kLastRented)), copy.idleDays,
             copy.copy.number(data::rentalsField(period_)),
             copy.copy.number(data::takingsField(period_))});
    }
    bool sortProgressed(long remaining) override {
        view_.sortRemaining(remaining);
        return view_.goesOn();
    }

    // The sort calls back into sortProgressed as it runs. When it returns false the exception
    // leaves the report from here, so no listing is printed from records that are only partly
    // sorted.
    void sortOrAbandon(SortWork& work) {
        view_.sortStarted();
        if (!work.sort(*this)) throw ReportAbandoned{};
    }

  private:
    ReportView& view_;
    // Views, not copies: the texts must outlive this object. Both reports pass string literals.
    std::string_view title_;
    std::string_view label_;
    NotRentedListing* listing_ = nullptr;
    const common::HandOffBlock* block_ = nullptr;
    data::Period period_ = data::Period::kC;
};

// One run of one report. The request is taken from the answers at construction, so a later change
// to the criteria, such as the title report's lowered counts, does not reach it.
class Report {
  public:
    Report(StatisticsProgram& program, ReportView& view, ReportPrinter& printer)
        : program_(program),
          view_(view),
          request_(reportRequest(program.criteria, startPurchasedBefore(program))),
          inputs_{request_, program.block(), program.frame.todayNumber},
          dates_(reportDates(program.block(), request_.period, program.frame.todayNumber)),
          printer_(printer),
          days_(program.block()),
          work_(program.block().workDirectory, program.frame.errors) {}

    ReportOutcome run() {
        return request_.kind == ReportKind::kTitles ? titleReport() : copyReport();
    }

  private:
    std::string periodLine() const {
        return periodTitle(periodLetter(request_.period), dates_.closeDate);
    }
    std::string statistic() const { return std::string(statisticName(request_.statistic)); }

    // The not-rented listing is printed during the pass, copy by copy; the ranked listings and the
    // profiles need the finished pass and follow it.
    ReportOutcome copyReport() {
        const ReportCriteria& criteria = program_.criteria;
        const bool condensed = yes(criteria, MovieField::kCondensedPrint);
        const bool special = yes(criteria, MovieField::kSpecialPrint);
        ReportProgress progress(view_, "MOVIE STATISTICS", "LOAD MOVIE INFORMATION");
        NotRentedListing listing(
            printer_, {request_.notRentedSince, periodLetter(request_.period), condensed, special});
        const bool notRented = notRentedListingWanted(request_);
        if (notRented) progress.listNotRented(listing, program_.block(), request_.period);

        const CopyPassResult pass = runCopyPass(inputs_, program_.files, work_, progress);
        if (pass.abandoned) throw ReportAbandoned{};
        // Closed before the count is looked at, so that a listing already begun gets its ending
        // even when no copy was found for the rest of the report.
        if (notRented) listing.end();
        if (pass.found == 0) {
            view_.noMoviesFound();
            return ReportOutcome::kNoMoviesFound;
        }
        // With both counts 0 the sort is skipped; copyListing then returns at once, so the
        // unsorted work is not read by rank.
        if (listingsWanted(request_)) progress.sortOrAbandon(work_);

        view_.printingStarts();
        // The not-rented listing shares this page state, so the number is set back for the
        // sections that follow.
        printer_.page.number = 1;
        // Without a not-rented listing nothing has been printed yet, so the printer is checked and
        // set up here. Otherwise that listing, which was given the same print answers, has already
        // gone to the printer.
        if (!notRented) {
            printerCheck(printer_, kReportName);
            printer_.startReport(condensed, special);
        }
        copyListing(
            "Top ", request_.topCount, [&](long n) { return topRanks(n); }, pass.found);
        copyListing(
            "Bottom ", request_.bottomCount, [&](long n) { return bottomRanks(pass.found, n); },
            pass.found);
        // pageHeader prints a second title whenever there is one, so a line left from the ranked
        // listings could otherwise head the profile pages.
        printer_.page.secondTitle.clear();
        printProfiles(printer_, pass.profiles, profileReport(), program_.block());
        return ReportOutcome::kPrinted;
    }

    // Prints one end of the ranking; ranks turns the number of lines into the ranks to print. The
    // number is held to the copies found, in the heading as well: with 50 asked and 12 found, it
    // reads "Top 12 Movies by" and the statistic, and no rank beyond the sorted records is asked
    // for.
    template <typename Ranks>
    void copyListing(std::string_view which, long asked, Ranks ranks, long found) {
        if (asked == 0) return;
        const long n = std::min(found, asked);
        const ListingTitles titles{
            std::string(which) + std::to_string(n) + " Movies by " + statistic(), periodLine()};
        printCopyListing(printer_, titles, ranks(n), [&](long rank) { return copyLine(rank); });
    }

    // Turns a rank into a printed line: the sort work gives the copy's record number, the copy
    // names its title, and the figures are worked out anew from both. copy_ and title_ are
    // overwritten by the next line, so the texts are copied into strings.
    CopyListingLine copyLine(long rank) {
        using data::CopyField;
        const long record = work_.recordAt(rank);
        data::kCopyFile.read(program_.files, record, copy_);
        data::kTitleFile.read(program_.files, data::titleOf(copy_).value_or(0), title_);
        const double days = countingDays(copyDates(days_, copy_), dates_);
        const Figures figures = copyFigures(copy_, title_, days, request_.period);
        return {data::movieNumberOf(record),
                std::string(title_.text(data::TitleField::kTitle)),
                listed(figures),
                std::string(copy_.text(CopyField::kDateAdded)),
                figures.days,
                std::string(copy_.text(CopyField::kStatus))};
    }

    // Filled in by position, for copies and titles alike. The order must match the members of
    // ListedFigures; two doubles exchanged would still compile and print under the wrong heading.
    static ListedFigures listed(const Figures& figures) {
        return {figures.value(Statistic::kRents),
                figures.value(Statistic::kDollars),
                figures.value(Statistic::kRentsPer30Days),
                figures.value(Statistic::kDollarsPer30Days),
                figures.value(Statistic::kReturnOnInvestment),
                figures.cost};
    }

    // The six switches also go by position, in the order movie, category, rating, media type,
    // price code, age.
    ProfileReport profileReport() const {
        const ReportCriteria& c = program_.criteria;
        return {{notNo(c, ListingField::kMovieProfile), notNo(c, ListingField::kCategoryProfile),
                 notNo(c, ListingField::kRatingProfile), notNo(c, ListingField::kMediaTypeProfile),
                 notNo(c, ListingField::kPriceCodeProfile), notNo(c, ListingField::kAgeProfile)},
                request_.firstMovie,
                request_.lastMovie,
                periodLine()};
    }

    ReportOutcome titleReport() {
        ReportProgress progress(view_, "TITLE STATISTICS", "LOAD TITLE INFORMATION");
        const TitlePassResult pass = runTitlePass(inputs_, program_.files, work_, progress);
        if (pass.abandoned) throw ReportAbandoned{};
        ReportCriteria& criteria = program_.criteria;
        // Writes the lowered counts back into the answers. This must come before they are read for
        // the headings and the ranks below.
        lowerListingCounts(criteria, pass.found);
        // Nothing to list: the form comes back without a word, as it always
        // has; only a run without the screen needs to say so.
        if (pass.found == 0) return ReportOutcome::kNoMoviesFound;
        progress.sortOrAbandon(work_);

        TitleCounter counter(inputs_, program_.files);
        const auto lineAt = [&](long rank) { return titleLine(counter, progress, rank); };
        const std::string& top = criteria[ListingField::kTopCount];
        // Read from the answers again, because request_.topCount still holds the count as asked.
        // With 50 asked and 12 found, both the heading and the ranks use 12; a count of 0 skips
        // the listing.
        if (const long n = data::readWhole(top); n != 0) {
            printerCheck(printer_, "TITLE STATISTICS");
            printTitleListing(printer_, {"Top " + top + " Titles by " + statistic(), periodLine()},
                              topRanks(n), lineAt);
        }
        const std::string& bottom = criteria[ListingField::kBottomCount];
        if (const long n = data::readWhole(bottom); n != 0) {
            // The lowered count is no greater than pass.found, so the ranks stay within the sorted
            // titles.
            printTitleListing(printer_,
                              {"Bottom " + bottom + " Titles by " + statistic(), periodLine()},
                              bottomRanks(pass.found, n), lineAt);
        }
        return ReportOutcome::kPrinted;
    }

    // The title has to be read first, as the counter works from title_. Counting goes through the
    // progress object too, so a title report can still be abandoned between two printed lines; an
    // empty result means just that. The record number itself is printed as the title's number.
    TitleListingLine titleLine(TitleCounter& counter, ReportProgress& progress, long rank) {
        const long record = work_.recordAt(rank);
        data::kTitleFile.read(program_.files, record, title_);
        const std::optional<TitleSums> sums = counter.sums(record, title_, progress);
        if (!sums) throw ReportAbandoned{};
        const Figures figures = titleFigures(*sums, title_, request_.period);
        return {record,
                std::string(title_.text(data::TitleField::kTitle)),
                listed(figures),
                std::string(title_.text(data::TitleField::kDateAdded)),
                figures.days,
                sums->copies,
                figures.value(Statistic::kRatingCardAverage)};
    }

    StatisticsProgram& program_;
    ReportView& view_;
    // Members are built in the order declared here: inputs_ and dates_ are made from request_, so
    // it must stay ahead of them.
    const ReportRequest request_;
    const ReportInputs inputs_;
    const ReportDates dates_;
    ReportPrinter& printer_;
    common::DayNumbers days_;
    SortWork work_;
    data::CopyRecord copy_;
    data::TitleRecord title_;
};

}  // namespace

ReportOutcome runReport(StatisticsProgram& program, ReportView& view) {
    ReportPrinter printer(program.frame, view.attended());
    // Stays as it is when ReportAbandoned is caught, since that handler assigns nothing.
    ReportOutcome outcome = ReportOutcome::kAbandoned;
    try {
        // The Report is a temporary and is gone, with its sort work, before the printer is
        // finished. The printer is declared outside the try block because the report only refers
        // to it and the handlers still need it.
        outcome = Report(program, view, printer).run();
    } catch (const ReportAbandoned&) {
        // What the printer has received stays printed.
    } catch (...) {
        // A failure still hands on what was printed, so that the next
        // report does not start behind it; the first failure is the one
        // the error screen shows.
        try {
            printer.finish();
        } catch (...) {
        }
        // Rethrows the failure that stopped the report; one from finish() has already been
        // swallowed by the inner handler.
        throw;
    }
    printer.finish();
    return outcome;
}

// ReportScreen answers attended() with true, so the printer is made with someone there to check
// and hold it.
void runReport(StatisticsProgram& program) {
    ReportScreen screen(program.frame);
    runReport(program, screen);
}

}  // namespace reelkeep::stats
