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

bool yes(const ReportCriteria& criteria, MovieField field) {
    return criteria[field] == "Y";
}
bool notNo(const ReportCriteria& criteria, ListingField field) {
    return criteria[field] != "N";
}

char periodLetter(data::Period period) {
    return static_cast<char>('A' + static_cast<int>(period));
}

// What the report's screens show while the stock is read and sorted, and
// where the operator's Esc is noticed.
class ReportScreen final : public PassObserver, public SortObserver {
  public:
    ReportScreen(common::Frame& frame, std::string_view label) : frame_(frame), label_(label) {}

    // The copy report prints its not-rented listing as the copies come.
    void listNotRented(NotRentedListing& listing, const common::HandOffBlock& block,
                       data::Period period) {
        listing_ = &listing;
        block_ = &block;
        period_ = period;
    }

    void passStarted(long maximum) override {
        progress_ = std::make_unique<ProgressDisplay>(frame_, label_, maximum);
    }
    void passAdvanced(long count) override { progress_->advance(count); }
    bool passGoesOn() override { return !escPressed(frame_); }
    void notRented(const NotRentedCopy& copy) override {
        using data::CopyField;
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
        showSortRemaining(frame_, remaining);
        return !escPressed(frame_);
    }

  private:
    common::Frame& frame_;
    std::string label_;
    std::unique_ptr<ProgressDisplay> progress_;
    NotRentedListing* listing_ = nullptr;
    const common::HandOffBlock* block_ = nullptr;
    data::Period period_ = data::Period::kC;
};

void drawPassScreen(common::Frame& frame, std::string_view title) {
    common::titleFrame(frame, title, common::line::kDouble);
    common::write(frame, 24, 1, "[Esc] = Abort & Exit.", common::pair::kNormal);
}

void sortOrAbandon(common::Frame& frame, SortWork& work, ReportScreen& screen) {
    showSorting(frame);
    if (!work.sort(screen)) throw ReportAbandoned{};
}

class Report {
  public:
    Report(StatisticsProgram& program, ReportPrinter& printer)
        : program_(program),
          frame_(program.frame),
          request_(reportRequest(program.criteria, startPurchasedBefore(program))),
          inputs_{request_, program.block(), frame_.todayNumber},
          dates_(reportDates(program.block(), request_.period, frame_.todayNumber)),
          printer_(printer),
          work_(program.block().workDirectory, frame_.errors) {}

    void run() {
        if (request_.kind == ReportKind::kTitles)
            titleReport();
        else
            copyReport();
    }

  private:
    std::string periodLine() const {
        return periodTitle(periodLetter(request_.period), dates_.closeDate);
    }
    std::string statistic() const { return std::string(statisticName(request_.statistic)); }

    void copyReport() {
        const ReportCriteria& criteria = program_.criteria;
        const bool condensed = yes(criteria, MovieField::kCondensedPrint);
        const bool special = yes(criteria, MovieField::kSpecialPrint);
        drawPassScreen(frame_, "MOVIE STATISTICS");
        ReportScreen screen(frame_, "LOAD MOVIE INFORMATION");
        NotRentedListing listing(
            printer_, {request_.notRentedSince, periodLetter(request_.period), condensed, special});
        const bool notRented = notRentedListingWanted(request_);
        if (notRented) screen.listNotRented(listing, program_.block(), request_.period);

        const CopyPassResult pass = runCopyPass(inputs_, program_.files, work_, screen);
        if (pass.abandoned) throw ReportAbandoned{};
        if (notRented) listing.end();
        if (pass.found == 0) return noMoviesFound();
        if (listingsWanted(request_)) sortOrAbandon(frame_, work_, screen);

        clearSorting(frame_);
        printer_.page.number = 1;
        if (!notRented) {
            printerCheck(frame_, kReportName);
            printer_.startReport(condensed, special);
        }
        copyListing(
            "Top ", request_.topCount, [&](long n) { return topRanks(n); }, pass.found);
        copyListing(
            "Bottom ", request_.bottomCount, [&](long n) { return bottomRanks(pass.found, n); },
            pass.found);
        printer_.page.secondTitle.clear();
        printProfiles(printer_, pass.profiles, profileReport(), program_.block());
    }

    template <typename Ranks>
    void copyListing(std::string_view which, long asked, Ranks ranks, long found) {
        if (asked == 0) return;
        const long n = std::min(found, asked);
        const ListingTitles titles{
            std::string(which) + std::to_string(n) + " Movies by " + statistic(), periodLine()};
        printCopyListing(printer_, titles, ranks(n), [&](long rank) { return copyLine(rank); });
    }

    CopyListingLine copyLine(long rank) {
        using data::CopyField;
        const long record = work_.recordAt(rank);
        data::kCopyFile.read(program_.files, record, copy_);
        data::kTitleFile.read(program_.files, data::titleOf(copy_).value_or(0), title_);
        const double days = countingDays(copyDates(program_.block(), copy_), dates_);
        const Figures figures = copyFigures(copy_, title_, days, request_.period);
        return {data::movieNumberOf(record),
                std::string(title_.text(data::TitleField::kTitle)),
                listed(figures),
                std::string(copy_.text(CopyField::kDateAdded)),
                figures.days,
                std::string(copy_.text(CopyField::kStatus))};
    }

    static ListedFigures listed(const Figures& figures) {
        return {figures.value(Statistic::kRents),
                figures.value(Statistic::kDollars),
                figures.value(Statistic::kRentsPer30Days),
                figures.value(Statistic::kDollarsPer30Days),
                figures.value(Statistic::kReturnOnInvestment),
                figures.cost};
    }

    ProfileReport profileReport() const {
        const ReportCriteria& c = program_.criteria;
        return {{notNo(c, ListingField::kMovieProfile), notNo(c, ListingField::kCategoryProfile),
                 notNo(c, ListingField::kRatingProfile), notNo(c, ListingField::kMediaTypeProfile),
                 notNo(c, ListingField::kPriceCodeProfile), notNo(c, ListingField::kAgeProfile)},
                request_.firstMovie,
                request_.lastMovie,
                periodLine()};
    }

    void noMoviesFound() {
        common::bell(frame_);
        frame_.console.video.clearScreen();
        common::write(frame_, 1, 1, "NO MOVIES FOUND FOR SPECIFIED CRITERIA!",
                      common::pair::kCursor);
        common::pauseForMessage(frame_);
    }

    void titleReport() {
        drawPassScreen(frame_, "TITLE STATISTICS");
        ReportScreen screen(frame_, "LOAD TITLE INFORMATION");
        const TitlePassResult pass = runTitlePass(inputs_, program_.files, work_, screen);
        if (pass.abandoned) throw ReportAbandoned{};
        ReportCriteria& criteria = program_.criteria;
        lowerListingCounts(criteria, pass.found);
        sortOrAbandon(frame_, work_, screen);

        TitleCounter counter(inputs_, program_.files);
        const auto lineAt = [&](long rank) { return titleLine(counter, screen, rank); };
        const std::string& top = criteria[ListingField::kTopCount];
        if (const long n = data::readWhole(top); n != 0) {
            printerCheck(frame_, "TITLE STATISTICS");
            printTitleListing(printer_, {"Top " + top + " Titles by " + statistic(), periodLine()},
                              topRanks(n), lineAt);
        }
        const std::string& bottom = criteria[ListingField::kBottomCount];
        if (const long n = data::readWhole(bottom); n != 0) {
            printTitleListing(printer_,
                              {"Bottom " + bottom + " Titles by " + statistic(), periodLine()},
                              bottomRanks(pass.found, n), lineAt);
        }
    }

    TitleListingLine titleLine(TitleCounter& counter, ReportScreen& screen, long rank) {
        const long record = work_.recordAt(rank);
        data::kTitleFile.read(program_.files, record, title_);
        const std::optional<TitleSums> sums = counter.sums(record, title_, screen);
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
    common::Frame& frame_;
    const ReportRequest request_;
    const ReportInputs inputs_;
    const ReportDates dates_;
    ReportPrinter& printer_;
    SortWork work_;
    data::CopyRecord copy_;
    data::TitleRecord title_;
};

}  // namespace

void runReport(StatisticsProgram& program) {
    ReportPrinter printer(program.frame);
    try {
        Report(program, printer).run();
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
        throw;
    }
    printer.finish();
}

}  // namespace reelkeep::stats
