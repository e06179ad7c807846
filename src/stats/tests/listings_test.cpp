// The ranked copy and title listings as the printer receives them.

#include "stats/listings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "stats/printer_keys.h"
#include "stats/tests/report_fixture.h"

namespace reelkeep::stats {
namespace {

using namespace testing;

// The dashes mark 31 columns for the title here and 26 in the title listing, which needs the room
// for two further columns at the right. Longer titles are cut to these widths.
const std::string kCopyHeads =
    printed({"Rank   No.  Movie Title                      # Rents  Dollars  Rnt/Mon  Dol/Mon   "
             "R.O.I.     Cost  Date Added  #Days  Stat",
             "----  ----  -------------------------------  -------  -------  -------  -------  "
             "-------  -------  ----------  -----  ----"});
const std::string kTitleHeads = printed(
    {"Rank   No.  Movie Title                 # Rents  Dollars  Rnt/Mon  Dol/Mon   R.O.I.    "
     "Cost    Title Added   #Days  Movies  R/C Avg",
     "----  ----  --------------------------  -------  -------  -------  -------  -------  "
     "-------   -----------  ------  ------  -------"});

// Both texts are printed as given. The count in the first is not tied to the ranks asked for: a
// listing of 46 lines below still says "Top 1".
const ListingTitles kTitles{"Top 1 Movies by # OF RENTS", "Period C (Closed on 07-01-2026)"};

// Builds the five heading lines of a 131-column page. The date line is 13 + 101 + 13 columns plus
// the page digit, 128 in all, which leaves three free at the right to match the three blanks
// before the date.
std::string wideHeader(int page, const ListingTitles& titles) {
    // Adding 1 before halving puts an odd blank on the left: 26 characters leave 105 columns, so
    // 53 blanks go in front. A text of 31 leaves 100 and gets 50. Nothing is padded on the right.
    const auto centred = [](const std::string& text) {
        return blanks((131 - text.size() + 1) / 2) + text;
    };
    return printed({std::string(131, '='), centred(std::string(kCompany)),
                    "   12-22-2026" + blanks(101) + "Page Number: " + std::to_string(page),
                    centred(titles.title), centred(titles.secondTitle), std::string(131, '=')});
}

// The copy listing ends each page with this block, whether more lines follow or not; only the text
// differs.
std::string closing(std::string_view text) {
    return printed({"", std::string(131, '='), "", std::string(text)});
}

// A copy whose every figure is its rank: each line differs and fits its
// fields without commas.
CopyListingLine plainCopy(long rank) {
    return {1000 + rank,
            "COPY " + std::to_string(rank),
            double(rank),
            double(rank),
            1,
            2,
            3,
            4,
            "01-02-2026",
            5,
            "I"};
}
// Spells out the expected line independently of the printing code. The rank appears as itself, in
// the number 1000 + rank, in the title, as the rents and as the dollars; the remaining columns are
// fixed text. `%%` yields the single percent sign after the return.
std::string plainCopyLine(long rank) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "%4ld%6ld  %-31s%9ld%9.2f     1.00     2.00     3.00%%    4.00"
                  "  01-02-2026      5    I",
                  rank, 1000 + rank, ("COPY " + std::to_string(rank)).c_str(), rank, double(rank));
    return line;
}

// The title is cut after 31 characters, the last of them the blank after "TITLE", so eight blanks
// stand before the 12: that one and seven from the nine-column rents field. The 1234.5 gains a
// comma and a second decimal.
TEST(CopyListing, PrintsEveryFigureThroughItsPicture) {
    ReportFixture f;
    const CopyListingLine line{.movieNumber = 1003,
                               .title = "THE MALTESE FALCON AND A TITLE TOO LONG",
                               .figures = {12, 1234.5, 3.6, 370.35, 152.25, 89.95},
                               .dateAdded = "03-15-2026",
                               .days = 100,
                               .status = "O"};
    // The callback gets a rank and hands back the line to print. This one ignores the rank, as
    // only rank 1 is asked for.
    printCopyListing(f.printer, kTitles, topRanks(1), [&](long) { return line; });
    const std::string expected =
        std::string(kSetUp) + std::string(kCondensed) + "\r\n" + wideHeader(1, kTitles) + "\r\n" +
        kCopyHeads +
        printed(
            {"   1  1003  THE MALTESE FALCON AND A TITLE        12 1,234.50     3.60   370.35   "
             "152.25%   89.95  03-15-2026    100    O"}) +
        closing("End of Report.") + std::string(kFormFeed) + std::string(kSetUp);
    EXPECT_EQ(f.output(), expected);
    EXPECT_FALSE(f.printer.page.wide) << "the next section prints narrow pages";
}

TEST(CopyListing, A46thLineStartsTheNextPageAndTheBottomListingGoesOnCounting) {
    ReportFixture f;
    printCopyListing(f.printer, kTitles, topRanks(46), plainCopy);
    const ListingTitles bottom{"Bottom 1 Movies by # OF RENTS", kTitles.secondTitle};
    // With 46 copies ranked and one wanted, the bottom listing consists of rank 46 alone, so copy
    // 1046 is printed a second time.
    printCopyListing(f.printer, bottom, bottomRanks(46, 1), plainCopy);

    // The copy listing sends the set-up and condensed codes again at the top of each page, also
    // after a form feed.
    const std::string pageStart = std::string(kSetUp) + std::string(kCondensed) + "\r\n";
    std::string expected = pageStart + wideHeader(1, kTitles) + "\r\n" + kCopyHeads;
    for (long rank = 1; rank <= 45; ++rank) expected += printed({plainCopyLine(rank)});
    expected += closing("Continued on the next page...") + std::string(kFormFeed);
    expected += pageStart + wideHeader(2, kTitles) + "\r\n" + kCopyHeads +
                printed({plainCopyLine(46)}) + closing("End of Report.") + std::string(kFormFeed) +
                std::string(kSetUp);
    // The page number stays with the printer between listings: the top one ended on page 2 and the
    // bottom one opens with that number instead of going back to 1.
    expected += pageStart + wideHeader(2, bottom) + "\r\n" + kCopyHeads +
                printed({plainCopyLine(46)}) + closing("End of Report.") + std::string(kFormFeed) +
                std::string(kSetUp);
    EXPECT_EQ(f.output(), expected);
}

TEST(CopyListing, EscBeforeALineFeedsTheSheetOutAndAbandons) {
    ReportFixture f;
    std::vector<long> read;
    f.h.then([] {}).press(reelkeep::testing::kEsc);
    bool abandoned = false;
    f.h.run([&] {
        // The exception is caught inside the function given to run(), so the test can go on to
        // look at the output after the key script has ended.
        try {
            printCopyListing(f.printer, kTitles, topRanks(3), [&](long rank) {
                read.push_back(rank);
                return plainCopy(rank);
            });
        } catch (const ReportAbandoned&) {
            abandoned = true;
        }
    });
    EXPECT_TRUE(abandoned);
    EXPECT_TRUE(read.empty()) << "the hold check comes before the line is read";
    // Not even the set-up codes or the heading went out before the key was seen; the form feed is
    // all the printer gets.
    EXPECT_EQ(f.output(), std::string(kFormFeed));
}

// Rank and title number are the same here, and the figures are constant, so lines differ only in
// those two columns and the title.
TitleListingLine plainTitle(long rank) {
    return {rank, "TITLE " + std::to_string(rank), {2, 3, 1, 2, 3, 4}, "05-05-2025", 6, 2, 4.5};
}
std::string plainTitleLine(long rank) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "%4ld%6ld  %-26s        2     3.00     1.00     2.00     "
                  "3.00%%    4.00    05-05-2025       6       2     4.50",
                  rank, rank, ("TITLE " + std::to_string(rank)).c_str());
    return line;
}

TEST(TitleListing, StartsAtPageOneAndRepeatsTheHeaderOnEveryPage) {
    ReportFixture f;
    // A leftover page number that must not show: the title listing sets it back to 1, while the
    // copy listing carries it on.
    f.printer.page.number = 7;
    const ListingTitles titles{"Top 46 Titles by DOLLARS GENERATED", kTitles.secondTitle};
    printTitleListing(f.printer, titles, topRanks(46), plainTitle);

    std::string expected = std::string(kSetUp) + std::string(kCondensed) + "\r\n" +
                           wideHeader(1, titles) + "\r\n" + kTitleHeads;
    for (long rank = 1; rank <= 45; ++rank) expected += printed({plainTitleLine(rank)});
    // Pages change differently from the copy listing. A line end stands on either side of the form
    // feed, the printer codes are not sent again, the last page has no blank line before its rule,
    // and no set-up code follows the final form feed.
    expected += closing("Continued on the next page...") + "\r\n" + std::string(kFormFeed) +
                "\r\n" + wideHeader(2, titles) + "\r\n" + kTitleHeads +
                printed({plainTitleLine(46)}) +
                printed({std::string(131, '='), "", "End of Report."}) + std::string(kFormFeed);
    EXPECT_EQ(f.output(), expected);
}

TEST(TitleListing, PrintsEveryFigureThroughItsPicture) {
    ReportFixture f;
    // These values fill or exceed their fields. 1,234,567 takes all nine columns and touches the
    // title; 1000000 dollars per month doesn't fit, so it is printed whole with a percent sign in
    // front and pushes the rest of the line to the right. The sign after -3.25 is the return's
    // own. The average 4.125 must round up to 4.13, where printf would commonly give 4.12.
    const TitleListingLine line{.titleNumber = 12,
                                .title = "CITIZEN KANE, THE DIRECTOR'S CUT",
                                .figures = {1234567, 12345.678, 0.5, 1000000, -3.25, 12.5},
                                .dateAdded = "11-30-1994",
                                .days = 9999,
                                .copies = 3,
                                .ratingCardAverage = 4.125};
    printTitleListing(f.printer, kTitles, bottomRanks(7, 1), [&](long) { return line; });
    // The line ends on both sides of the searched text make this a match of the entire line, not
    // of a part.
    EXPECT_NE(
        f.output().find(
            "\r\n   7    12  CITIZEN KANE, THE DIRECTOR1,234,56712,345.68     0.50%1,000,000.00"
            "    -3.25%   12.50    11-30-1994    9999       3     4.13\r\n"),
        std::string::npos)
        << f.output();
}

}  // namespace
}  // namespace reelkeep::stats
