/*
 * Prints the copy listing and the title listing, one line per rank. topRanks or bottomRanks says
 * which ranks to walk and in which direction, and the caller's lineAt supplies the content of each
 * rank, which is set into fixed columns. Both listings count lines to know when to close a page,
 * and share printer.page for the titles and the page number.
 */
#include "stats/listings.h"

#include "stats/printer_keys.h"

namespace reelkeep::stats {

namespace {

// Lines on a page before it ends: the header and column heads take 6, so
// a page holds 45 listing lines.
constexpr int kLinesBeforePageEnd = 50;
constexpr int kHeadLines = 6;
constexpr std::string_view kContinued = "Continued on the next page...";

// The heads and dashes are spaced to match the pictures in copyLine and figuresText; a change of
// width in one needs the same change in the other.
constexpr std::string_view kCopyHeads[] = {
    "Rank   No.  Movie Title                      # Rents  Dollars  Rnt/Mon  Dol/Mon   R.O.I.    "
    " Cost  Date Added  #Days  Stat",
    "----  ----  -------------------------------  -------  -------  -------  -------  -------  "
    "-------  ----------  -----  ----"};

constexpr std::string_view kTitleHeads[] = {
    "Rank   No.  Movie Title                 # Rents  Dollars  Rnt/Mon  Dol/Mon   R.O.I.    Cost "
    "   Title Added   #Days  Movies  R/C Avg",
    "----  ----  --------------------------  -------  -------  -------  -------  -------  -------  "
    " -----------  ------  ------  -------"};

void printHeads(common::Printout& out, const std::string_view (&heads)[2]) {
    for (const auto head : heads) out.line(head);
}

// Used by both listings, so their six money and rental columns stay alike. The return's picture is
// one place wider for its percent sign and the cost's one narrower, which keeps the total at 54
// columns.
std::string figuresText(const ListedFigures& figures) {
    return pictured({{"########,", figures.rents},
                     {"#####,.##", figures.dollars},
                     {"#####,.##", figures.rentsPer30Days},
                     {"#####,.##", figures.dollarsPer30Days},
                     {"#####,.##_%", figures.returnOnInvestment},
                     {"####,.##", figures.cost}});
}

std::string copyLine(long rank, const CopyListingLine& line) {
    return pictured({{"####", static_cast<double>(rank)},
                     {"######", static_cast<double>(line.movieNumber)},
                     {"  \\                             \\", line.title}}) +
           figuresText(line.figures) +
           pictured({{"  \\        \\", line.dateAdded},
                     {"#######", line.days},
                     {"    !", line.status}});
}

// The title gets 26 columns here against 31 in copyLine, which helps make room for the rating-card
// average at the end.
std::string titleLine(long rank, const TitleListingLine& line) {
    return pictured({{"####", static_cast<double>(rank)},
                     {"######", static_cast<double>(line.titleNumber)},
                     {"  \\                        \\", line.title}}) +
           figuresText(line.figures) +
           pictured({{"    \\        \\", line.dateAdded},
                     {"########", line.days},
                     {"       #", static_cast<double>(line.copies)},
                     {"#####,.##", line.ratingCardAverage}});
}

template <typename Print>
void forEachRank(RankRun ranks, Print print) {
    // A count of 0 prints nothing. The count must not exceed the ranks found, or a downward run
    // would go on to rank 0 and below.
    long rank = ranks.first;
    for (long n = 0; n < ranks.count; ++n, rank += ranks.step) print(rank);
}

}  // namespace

RankRun topRanks(long count) {
    return {1, count, 1};
}

RankRun bottomRanks(long found, long count) {
    // With 200 found and a count of 3, the ranks are 200, 199 and 198, so the lowest comes first.
    return {found, count, -1};
}

void printCopyListing(ReportPrinter& printer, const ListingTitles& titles, RankRun ranks,
                      const std::function<CopyListingLine(long rank)>& lineAt) {
    common::Printout& out = printer.printout();
    // Only the titles are set; the page number goes on from the value it already has.
    printer.page.title = titles.title;
    printer.page.secondTitle = titles.secondTitle;
    bool pageOpen = false;
    int lines = 0;
    forEachRank(ranks, [&](long rank) {
        holdCheck(printer);
        // Fetched before the page is opened, so if lineAt throws no heads have been printed for a
        // line that never comes.
        const CopyListingLine line = lineAt(rank);
        // A page is opened only when a line is there to go on it, so an empty listing prints no
        // heads.
        if (!pageOpen) {
            printer.startWidePage();
            printer.pageHeader();
            out.line();
            printHeads(out, kCopyHeads);
            lines = kHeadLines;
            pageOpen = true;
        }
        out.dataLine(copyLine(rank, line));
        // Counting starts at 6 for the heads, so the 45th line brings it to 51 and ends the page.
        if (++lines > kLinesBeforePageEnd) {
            out.line();
            printer.closingLines(kWidePage, kContinued);
            out.formFeed();
            pageOpen = false;
            ++printer.page.number;
        }
    });
    out.line();
    printer.endOfReport(kWidePage);
    printer.endWidePages();
}

void printTitleListing(ReportPrinter& printer, const ListingTitles& titles, RankRun ranks,
                       const std::function<TitleListingLine(long rank)>& lineAt) {
    common::Printout& out = printer.printout();
    // Replaces the whole page record, so this listing starts again at page 1.
    printer.page = {1, false, titles.title, titles.secondTitle};
    printer.startWidePage();
    const auto startPage = [&] {
        printer.pageHeader();
        out.line();
        printHeads(out, kTitleHeads);
    };
    // Unlike the copy listing, the first page gets its heads before any line is asked for, even
    // when there are no ranks.
    startPage();
    int lines = kHeadLines;
    forEachRank(ranks, [&](long rank) {
        out.dataLine(titleLine(rank, lineAt(rank)));
        if (++lines > kLinesBeforePageEnd) {
            out.line();
            printer.closingLines(kWidePage, kContinued);
            out.line();
            out.formFeed();
            // Raised before startPage, whose header belongs to the new page.
            ++printer.page.number;
            out.line();
            startPage();
            lines = kHeadLines;
        }
    });
    printer.endOfReport(kWidePage);
    // The page record outlives this listing, so the wide mark is taken back for whatever prints
    // next.
    printer.page.wide = false;
}

}  // namespace reelkeep::stats
