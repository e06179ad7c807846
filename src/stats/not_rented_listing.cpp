/*
 * Prints the not-rented listing one copy at a time, building pages as lines arrive. The first line
 * starts the report and opens a page; a full page is closed at once, but the next is opened only
 * when another copy comes, so no empty page follows a full last one. The title and page number
 * live in the printer's shared page state, which is why they are set here before each header.
 */
#include "stats/not_rented_listing.h"

#include "stats/printer_keys.h"

namespace reelkeep::stats {

namespace {

// The header and column heads take 8 lines, so a page holds 46 copies.
constexpr int kHeadLines = 8;
constexpr int kLinesBeforePageEnd = 53;
constexpr std::string_view kLinePicture =
    "####  \\                     \\  ##-\\    \\  \\        \\ #####  #######, ######,.##";

}  // namespace

void NotRentedListing::startReport() {
    // The check comes first because Esc there throws: the page number is then untouched and
    // `started_` stays false.
    printerCheck(printer_, "MOVIE STATISTICS REPORTS");
    printer_.page.number = 1;
    printer_.startReport(request_.condensedPrint, request_.specialPrint);
    started_ = true;
}

void NotRentedListing::startPage() {
    common::Printout& out = printer_.printout();
    printer_.page.title = "MOVIES NOT RENTED SINCE " + request_.since;
    printer_.pageHeader();
    // Raised after the header is printed, so this page shows the old number and the next page the
    // new one.
    ++printer_.page.number;
    out.line();
    const std::string period(1, request_.periodLetter);
    out.line(" NO.  TITLE                    MED TYPE   LAST RENT   DAYS  RENTED " + period +
             "  DOLLARS " + period);
    out.line("----  -----------------------  ---------  ----------  ----  --------  ---------");
    lines_ = kHeadLines;
    pageOpen_ = true;
}

void NotRentedListing::print(const NotRentedLine& line) {
    printer_.page.secondTitle.clear();
    if (!started_) startReport();
    if (!pageOpen_) startPage();
    common::Printout& out = printer_.printout();
    out.dataLine(common::formatPicture(
        kLinePicture,
        {static_cast<double>(line.movieNumber), line.title, line.mediaType, line.mediaTypeName,
         line.lastRented, line.idleDays, line.rentals, line.dollars}));
    // With 8 head lines, the 46th copy brings the count to 54, which exceeds 53 and closes the
    // page.
    if (++lines_ > kLinesBeforePageEnd) {
        out.line();
        printer_.closingLines(kNarrowPage, "Continued on next page...");
        out.formFeed();
        pageOpen_ = false;
    }
}

void NotRentedListing::end() {
    printer_.printout().line();
    printer_.endOfReport(kNarrowPage);
}

}  // namespace reelkeep::stats
