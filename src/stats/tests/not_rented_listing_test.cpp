// The listing of copies not rented since a date, as the printer receives
// it while the copy pass reads the stock.

#include "stats/not_rented_listing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "stats/printer_keys.h"
#include "stats/tests/report_fixture.h"

namespace reelkeep::stats {
namespace {

using namespace testing;
using reelkeep::testing::kEnter;

// Builds the heading for 79 columns, column heads included. The date line takes 13 + 49 + 13
// columns and the page digit, 76 in all, again three short of the edge.
std::string narrowHeader(int page) {
    const std::string title = "MOVIES NOT RENTED SINCE 06-15-2026";  // 34: 23 blanks in front
    return printed({std::string(79, '='), blanks(29) + std::string(kCompany),
                    "   12-22-2026" + blanks(49) + "Page Number: " + std::to_string(page),
                    blanks(23) + title, std::string(79, '='), "",
                    " NO.  TITLE                    MED TYPE   LAST RENT   DAYS  RENTED B  "
                    "DOLLARS B",
                    "----  -----------------------  ---------  ----------  ----  --------  "
                    "---------"});
}

// No set-up code follows this form feed, unlike the end of the copy listing.
const std::string kEnd = printed({"", std::string(79, '='), "", "End of Report."}) + "\x0c";

// The letter picks the period whose rentals and dollars are listed, and it appears in the column
// heads as "RENTED B" and "DOLLARS B".
NotRentedListing listing(ReportFixture& f, bool condensed = false) {
    return NotRentedListing(f.printer, {"06-15-2026", 'B', condensed, false});
}

TEST(NotRentedListing, TheFirstCopyBringsThePrinterCheckAndStartsTheReport) {
    ReportFixture f;
    // Looks at the screen while the printer check is waiting; the Enter queued next answers it and
    // lets the first print() go on.
    f.h.then([&] { EXPECT_TRUE(f.h.shows("Report To Print: MOVIE STATISTICS REPORTS")); });
    f.h.press(kEnter);
    f.h.run([&] {
        NotRentedListing copies = listing(f, true);
        copies.print({1001, "CASABLANCA", 1, "VHS TAPE", "06-01-2026", 204, 3, 7.5});
        // Each text is cut to its column: 23 characters of the title and six of the media name, so
        // "LASER DISC" leaves "LASER" and a blank. An empty last rental date keeps its ten columns
        // blank, so the 9999 days stay in line.
        copies.print({1004, "THE GENERAL, A SILENT COMEDY", 12, "LASER DISC", "", 9999, 0, 0});
        copies.end();
    });
    EXPECT_EQ(
        f.output(),
        std::string(kSetUp) + std::string(kCondensed) + "\r\n" + narrowHeader(1) +
            printed(
                {"1001  CASABLANCA                1-VHS TA  06-01-2026   204         3       7.50",
                 "1004  THE GENERAL, A SILENT C  12-LASER               9999         0       "
                 "0.00"}) +
            kEnd);
}

std::string plainLine(long number) {
    char line[100];
    std::snprintf(line, sizeof line,
                  "%4ld  %-23s   1-VHS     05-01-2026    45         2       4.00", number,
                  ("COPY " + std::to_string(number)).c_str());
    return line;
}

TEST(NotRentedListing, FortySixCopiesFillAPageAndTheNextPageIsNumberedTwo) {
    ReportFixture f;
    // One Enter is enough for 47 copies, since the printer check comes with the first copy and not
    // with each page.
    f.h.press(kEnter);
    f.h.run([&] {
        NotRentedListing copies = listing(f);
        for (long number = 1001; number <= 1047; ++number)
            copies.print(
                {number, "COPY " + std::to_string(number), 1, "VHS", "05-01-2026", 45, 2, 4});
        copies.end();
    });
    std::string expected = std::string(kSetUp) + "\r\n" + narrowHeader(1);
    for (long number = 1001; number <= 1046; ++number) expected += printed({plainLine(number)});
    // The next heading follows the form feed directly, without set-up codes or a line end. A page
    // takes 46 copies here, one more than in the wide listings.
    expected += printed({"", std::string(79, '='), "", "Continued on next page..."}) + "\x0c";
    expected += narrowHeader(2) + printed({plainLine(1047)}) + kEnd;
    EXPECT_EQ(f.output(), expected);
}

TEST(NotRentedListing, WithNoCopyListedOnlyTheClosingLinesArePrinted) {
    ReportFixture f;
    // No key is queued, because without a copy there is no printer check to answer. end() still
    // prints its closing lines, though no heading was printed.
    f.h.run([&] { listing(f).end(); });
    EXPECT_EQ(f.output(), kEnd);
    EXPECT_FALSE(f.h.shows("CHECK PRINTER"));
}

}  // namespace
}  // namespace reelkeep::stats
