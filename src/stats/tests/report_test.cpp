// Whole reports through the program: the criteria typed on the form, the
// stock read from a small data directory, and every byte the printer
// receives compared with the lines worked out here by hand.

#include "stats/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/waits.h"
#include "data/company_file.h"
#include "data/options.h"
#include "stats/scheduled_report.h"
#include "stats/tests/report_fixture.h"
#include "stats/tests/stats_fixture.h"

namespace reelkeep::stats {
namespace {

using data::CopyField;
using data::TitleField;
using testing::blanks;
using testing::kCompany;
using testing::kCondensed;
using testing::kFormFeed;
using testing::kSetUp;
using testing::printed;
using testing::StatsFixture;
using namespace reelkeep::testing;

// Today is 12-22-2026; period C was closed on 10-01-2026, 82 days ago.
struct Copy {
    // Each value is the text put into the copy's record, and "" stands for a field left empty. The
    // title is a record number counted from 1. The movie profile counts the statuses I, O, S and D
    // as checked-in, checked-out, sold and damaged, and the digit 3 as a movie at store number 3.
    std::string_view media, priceCode, added, cost, retail, saleType, salePrice, status, lastRented,
        rentsA, rentsC, dollarsA, dollarsC, title;
};

// Five copies of three titles: in period C copy 1 was rented 8 times,
// copy 4 6 times, copy 2 4 times, copy 5 twice and copy 3 never.
const Copy kCopies[] = {
    {"1", "A", "01-10-2026", "60.00", "89.95", "2", "15.00", "I", "12-01-2026", "10", "8", "30.00",
     "24.00", "1"},
    {"1", "B", "06-01-2026", "40.00", "", "1", "", "O", "11-15-2026", "5", "4", "15.00", "12.00",
     "1"},
    {"2", "C", "", "", "", "1", "", "S", "", "", "", "", "", "2"},
    {"1", "X", "11-01-2026", "20.00", "", "1", "", "3", "12-20-2026", "2", "6", "6.00", "18.00",
     "3"},
    {"2", "A", "09-01-2026", "30.00", "", "1", "", "D", "10-15-2026", "1", "2", "3.00", "6.00",
     "3"},
};

// The rating and category are codes that index the option names set in ReportStock. The copies are
// record numbers and must agree with the title numbers in kCopies, because both directions are
// written to the files: title 1 lists copies 1 and 2, and those two copies name title 1.
struct Title {
    std::string_view name, rating, category, added;
    std::vector<long> copies;
};
// The position in this table gives the title its number. THE GENERAL has rating 0, so its one copy
// lands in the NONE ASSIGNED row of the rating profile.
const Title kTitleRecords[] = {
    {"CASABLANCA", "1", "2", "03-03-2019", {1, 2}},
    {"THE GENERAL", "0", "1", "04-04-2019", {3}},
    {"ALIEN", "3", "3", "05-05-2019", {4, 5}},
};

// A program whose data directory holds the stock above. A test first queues its keys, mostly
// through askFor and readyWhenAsked, then calls runWholeProgram, which uses them up, and only
// after that looks at the output.
struct ReportStock : StatsFixture {
    // The 5 and the 3 are the lengths of kCopies and kTitleRecords, so a record added to either
    // table needs its number changed here as well.
    ReportStock() : StatsFixture(5, 3) {
        auto& block = h.block();
        // The sort makes its work file in this directory; one of the failure tests points it at a
        // directory that does not exist.
        block.workDirectory = dir.prefix();
        block.companySettings[data::company::kName] = std::string(kCompany);
        // This date decides the days a copy is counted over in period C. A copy added before it,
        // or with no date added, counts 82 days up to today, and copy 4, added later on
        // 11-01-2026, counts 51 from its own date.
        block.companySettings[static_cast<std::size_t>(
            data::company::periodClosedEntry(data::Period::kC))] = "10-01-2026";
        auto& options = block.options;
        options[data::options::kCategories][1] = "DRAMA";
        options[data::options::kCategories][2] = "COMEDY";
        options[data::options::kCategories][3] = "HORROR";
        // Rating 2 is left without a name on purpose of the expected printout: the rating profile
        // has rows for 0, 1 and 3 and none for 2.
        options[data::options::kRatings][1] = "G";
        options[data::options::kRatings][3] = "R";
        options[data::options::kMediaTypes][1] = "VHS TAPE";
        options[data::options::kMediaTypes][2] = "DVD";
        writeStock();
    }

    // Record numbers start at 1 and follow the order of the tables, so copy n prints as movie 1000
    // + n. The expected listings rely on this, for example 1004 for the fourth copy.
    void writeStock() {
        data::kCopyFile.open(setup);
        long record = 0;
        for (const Copy& c : kCopies) {
            data::CopyRecord copy;
            // Only the first pair spells out its type; the braced pairs after it take the same
            // one, a field with a string_view. The views point into the constant table, so they
            // stay valid while the record is filled.
            for (const auto& [field, value] : {std::pair{CopyField::kMediaType, c.media},
                                               {CopyField::kPriceCode, c.priceCode},
                                               {CopyField::kDateAdded, c.added},
                                               {CopyField::kCost, c.cost},
                                               {CopyField::kRetailPrice, c.retail},
                                               {CopyField::kSaleType, c.saleType},
                                               {CopyField::kSalePrice, c.salePrice},
                                               {CopyField::kStatus, c.status},
                                               {CopyField::kLastRented, c.lastRented},
                                               {CopyField::kRentalsA, c.rentsA},
                                               {CopyField::kRentalsC, c.rentsC},
                                               {CopyField::kTakingsA, c.dollarsA},
                                               {CopyField::kTakingsC, c.dollarsC},
                                               {CopyField::kTitle, c.title}})
                copy.setText(field, value);
            data::kCopyFile.write(setup, ++record, copy);
        }
        data::kTitleFile.open(setup);
        record = 0;
        for (const Title& t : kTitleRecords) {
            data::TitleRecord title;
            title.setText(TitleField::kTitle, t.name);
            title.setText(TitleField::kRating, t.rating);
            title.setText(TitleField::kCategory, t.category);
            title.setText(TitleField::kDateAdded, t.added);
            data::setTitleCopies(title, t.copies);
            data::kTitleFile.write(setup, ++record, title);
        }
        // The files opened for writing are closed here, before the program opens the same ones for
        // its report.
        setup.closeAll();
    }

    // From page 1 to page 2, where the range of five movies has just set
    // the top count to 5 and the bottom count to 0: copies, the counts and
    // the not-rented date as given, then Esc starts the report.
    void askFor(std::string_view top, std::string_view bottom, std::string_view notRentedSince) {
        // Esc leaves page 1 with its answers unchanged, and the Enter after it accepts copies as
        // the kind of report. Typing an empty text leaves a field as it was, so "" for the date
        // asks for no not-rented listing.
        h.press(kEsc).press(kEnter).type(top).press(kEnter).type(bottom).press(kEnter);
        h.type(notRentedSince).press(kEnter).press(kEsc);
    }
    // The keyboard polls of the passes and the sort see no key; the next
    // wait for a key passes over what is left of them.
    void noKeyWhileReading() {
        // Forty is a surplus over the polls that five copies cause, not an exact count. With too
        // few, a poll could take a key meant for a later question; the test with fifty copies
        // queues 200 of its own.
        for (int poll = 0; poll < 40; ++poll) h.timeout();
    }
    // The printer check gets Enter.
    void readyWhenAsked() {
        // The timeouts must come first, so that the Enter is still in the script when the printer
        // check asks for it.
        noKeyWhileReading();
        h.press(kEnter);
    }

    std::string& output() { return h.printer().output; }
};

// Adding 1 before halving puts an odd spare blank in front of the text. The 26 characters of "Top
// 3 Movies by # OF RENTS" leave 105 of 131 columns, and (105 + 1) / 2 gives 53 blanks. The text
// must not be wider than the page, since the subtraction is unsigned and would wrap around.
std::string centred(std::string_view text, std::size_t width) {
    return blanks((width - text.size() + 1) / 2) + std::string(text);
}

// Builds the expected page header for a width of 79 or 131. The date with its indent and the words
// before the page number take 13 characters each, and 4 columns are kept for the number, which
// makes the 30 taken off the width: 49 blanks on a narrow page and 101 on a wide one.
std::string header(std::size_t width, int page, std::string_view title,
                   std::string_view second = {}) {
    std::vector<std::string> lines{
        std::string(width, '='), centred(kCompany, width),
        "   12-22-2026" + blanks(width - 30) + "Page Number: " + std::to_string(page),
        centred(title, width)};
    // The ranked listings and the breakdowns carry the period as a second title. The movie profile
    // and the not-rented listing leave it out and get no empty line in its place.
    if (!second.empty()) lines.push_back(centred(second, width));
    lines.push_back(std::string(width, '='));
    return printed(lines);
}

// The first empty line parts the rule from the last row of the section. titleListing writes its
// own ending because title listings do not have that line.
std::string endOfReport(std::size_t width) {
    return printed({"", std::string(width, '='), "", "End of Report."}) + std::string(kFormFeed);
}

// The date repeats the close date that ReportStock puts into the company settings; the two have to
// change together.
constexpr std::string_view kPeriodC = "Period C (Closed on 10-01-2026)";

// Copies 2, 3 and 5 qualify. Copy 1 was last rented on 12-01-2026 itself and is not listed, so the
// date asked for does not count as before it. The days run from the last rent to today: 15 + 22 =
// 37 from 11-15-2026. A copy with no last rent shows an empty date and 9999 days.
std::string notRentedListing() {
    return std::string(kSetUp) + "\r\n" + header(79, 1, "MOVIES NOT RENTED SINCE 12-01-2026") +
           printed(
               {"",
                " NO.  TITLE                    MED TYPE   LAST RENT   DAYS  RENTED C  DOLLARS C",
                "----  -----------------------  ---------  ----------  ----  --------  ---------",
                "1002  CASABLANCA                1-VHS TA  11-15-2026    37         4      12.00",
                "1003  THE GENERAL               2-DVD                 9999         0       0.00",
                "1005  ALIEN                     2-DVD     10-15-2026    68         2       "
                "6.00"}) +
           endOfReport(79);
}

// Expected bytes of a one-page ranked copy listing on wide paper. It switches to condensed print
// behind the set-up text and sends the set-up text again after the form feed, so that what follows
// starts in normal print.
std::string copyListing(std::string_view title, const std::vector<std::string>& lines) {
    return std::string(kSetUp) + std::string(kCondensed) + "\r\n" +
           header(131, 1, title, kPeriodC) + "\r\n" +
           printed({"Rank   No.  Movie Title                      # Rents  Dollars  Rnt/Mon  "
                    "Dol/Mon   R.O.I.     Cost  Date Added  #Days  Stat",
                    "----  ----  -------------------------------  -------  -------  -------  "
                    "-------  -------  -------  ----------  -----  ----"}) +
           printed(lines) + endOfReport(131) + std::string(kSetUp);
}

// For copy 1, with 8 rents and 24.00 over 82 days: 8 * 30 / 82 = 2.93 rents and 24 * 30 / 82 =
// 8.78 dollars a month, and a return of 24 * 365 / 82 / 60.00 = 178.05% a year on its cost. Copy 4
// is divided by its own 51 days, which lifts its monthly figures above those of copy 1 although it
// ranks second by rents.
const std::string kTopThree = copyListing(
    "Top 3 Movies by # OF RENTS",
    {"   1  1001  CASABLANCA                             8    24.00     2.93     8.78   178.05%"
     "   60.00  01-10-2026     82    I",
     "   2  1004  ALIEN                                  6    18.00     3.53    10.59   644.12%"
     "   20.00  11-01-2026     51    3",
     "   3  1002  CASABLANCA                             4    12.00     1.46     4.39   133.54%"
     "   40.00  06-01-2026     82    O"});

// The bottom listing begins with the worst copy and keeps the ranks of the full order, so it
// counts down from 5 to 4. THE GENERAL has no cost and prints 0.00% as its return, with a blank
// where the date added would be.
const std::string kBottomTwo = copyListing(
    "Bottom 2 Movies by # OF RENTS",
    {"   5  1003  THE GENERAL                            0     0.00     0.00     0.00     0.00%"
     "    0.00                 82    S",
     "   4  1005  ALIEN                                  2     6.00     0.73     2.20    89.02%"
     "   30.00  09-01-2026     82    D"});

// Averages of prices divide by the copies that have such a price: 150.00 over 4 copies gives
// 37.50, as copy 3 has no cost. Averages of rentals and revenue divide by all 5 copies, so 18
// rentals in period A give 3.60. Period B has no rentals, and its average price of 0.00 shows that
// nothing over nothing prints as zero.
std::string movieProfile() {
    return header(79, 1, "MOVIE PROFILE") +
           printed(
               {"",
                "                 STARTED AT MOVIE NUMBER:    1001",
                "                   ENDED AT MOVIE NUMBER:    1005",
                "",
                "  MOVIES MEETING CRITERIA IN ABOVE RANGE:       5      100%",
                "",
                "                      CHECKED-OUT MOVIES:       1       20%",
                "                       CHECKED-IN MOVIES:       1       20%",
                "                             SOLD MOVIES:       1       20%",
                "                          DAMAGED MOVIES:       1       20%",
                "                MOVIES AT STORE NUMBER 3:       1       20%",
                "",
                "   NUMBER OF MOVIES WITH PURCHASE PRICES:       4       80%",
                "     TOTAL PURCHASE PRICE FOR ALL MOVIES:     150.00",
                "   AVERAGE PURCHASE PRICE FOR ALL MOVIES:      37.50",
                "",
                "     NUMBER OF MOVIES WITH RETAIL PRICES:       1       20%",
                "       TOTAL RETAIL PRICE FOR ALL MOVIES:      89.95",
                "     AVERAGE RETAIL PRICE FOR ALL MOVIES:      89.95",
                "",
                "       NUMBER OF MOVIES WITH SALE PRICES:       1       20%",
                "         TOTAL SALE PRICE FOR ALL MOVIES:      15.00",
                "       AVERAGE SALE PRICE FOR ALL MOVIES:      15.00",
                "",
                "                                            PERIOD A     PERIOD B     PERIOD C",
                "                                            --------     --------     --------",
                "            TOTAL RENTALS FOR ALL MOVIES:      18            0           20   ",
                "AVERAGE NUMBER OF RENTALS FOR EACH MOVIE:       3.60         0.00         4.00",
                "",
                "   TOTAL REVENUE GENERATED BY ALL MOVIES:      54.00         0.00        60.00",
                " AVERAGE REVENUE GENERATED BY EACH MOVIE:      10.80         0.00        12.00",
                "",
                "  AVERAGE RENTAL PRICE CHARGED PER MOVIE:       3.00         0.00         3.00"}) +
           endOfReport(79);
}

// A profile row: code, name, movies, rentals and dollars with their
// percentages.
struct Row {
    // The percentages are shares of the whole stock in period C, which is 5 movies, 20 rentals and
    // 60 dollars. A row with 2 movies, 12 rentals and 36 dollars therefore shows 40, 60 and 60.
    int code;
    std::string name;
    int movies, moviesPercent, rentals, rentalsPercent, dollars, dollarsPercent;
};

// Expected page of one breakdown. The name must come padded to 25 characters: behind the 4
// characters of " #  " that makes "Movs" end in column 33, where the movie counts of the rows end
// too.
std::string breakdown(std::string_view title, std::string_view name, const std::vector<Row>& rows) {
    std::vector<std::string> lines{
        "", " #  " + std::string(name) + "Movs  % Movs      Rents  %Rents     Dollrs  %Dolls",
        "--  --------------------  ------- -------    ------- -------    ------- -------"};
    for (const Row& r : rows) {
        // A row is 79 characters long with names of up to 20 characters, the width of the page, so
        // the buffer leaves room to spare.
        char line[120];
        std::snprintf(line, sizeof line, "%2d  %-20s%9d%7d%%%11d%7d%%%11d%7d%%", r.code,
                      r.name.c_str(), r.movies, r.moviesPercent, r.rentals, r.rentalsPercent,
                      r.dollars, r.dollarsPercent);
        lines.push_back(line);
    }
    return header(79, 1, title, kPeriodC) + printed(lines) + endOfReport(79);
}

// The age profile prints all 26 bands, also the empty ones, so they are filled with zeros first
// and the five bands in use are then replaced. The ages fit bands of 60 days with the remainder
// dropped: 51 days give band 0, 112 give 1, 204 give 3 and 346 give 5. A copy with no date added
// goes into the last band.
std::vector<Row> ageRows() {
    std::vector<Row> rows;
    for (int band = 0; band <= 25; ++band) {
        // The first band begins at 0, where the formula would give 1; from there on band 1 is 3 TO
        // 4 and band 25 is 51 TO 52.
        const std::string name = (band == 0 ? "0" : std::to_string(2 * band + 1)) + " TO " +
                                 std::to_string(2 * band + 2) + " MONTHS";
        rows.push_back({band, name, 0, 0, 0, 0, 0, 0});
    }
    rows[0] = {0, "0 TO 2 MONTHS", 1, 20, 6, 30, 18, 30};    // copy 4, 51 days old
    rows[1] = {1, "3 TO 4 MONTHS", 1, 20, 2, 10, 6, 10};     // copy 5, 112 days
    rows[3] = {3, "7 TO 8 MONTHS", 1, 20, 4, 20, 12, 20};    // copy 2, 204 days
    rows[5] = {5, "11 TO 12 MONTHS", 1, 20, 8, 40, 24, 40};  // copy 1, 346 days
    rows[25] = {25, "51 TO 52 MONTHS", 1, 20, 0, 0, 0, 0};   // copy 3, no date added
    return rows;
}

// The six profiles in the order they are printed, each on a page numbered 1. A copy takes its
// category and rating from its title, so both COMEDY and rating G hold the 12 rentals of copies 1
// and 2. In the price code profile copy 4, whose code is X, is counted in the D row with its 6
// rentals.
std::string profiles() {
    return movieProfile() +
           breakdown("Movie Category Profile", "Category                 ",
                     {{0, "NONE ASSIGNED", 0, 0, 0, 0, 0, 0},
                      {1, "DRAMA", 1, 20, 0, 0, 0, 0},
                      {2, "COMEDY", 2, 40, 12, 60, 36, 60},
                      {3, "HORROR", 2, 40, 8, 40, 24, 40}}) +
           breakdown("Movie Rating Profile", "Rating                   ",
                     {{0, "NONE ASSIGNED", 1, 20, 0, 0, 0, 0},
                      {1, "G", 2, 40, 12, 60, 36, 60},
                      {3, "R", 2, 40, 8, 40, 24, 40}}) +
           breakdown("Movie Media Type Profile", "Media Type               ",
                     {{0, "NONE ASSIGNED", 0, 0, 0, 0, 0, 0},
                      {1, "VHS TAPE", 3, 60, 18, 90, 54, 90},
                      {2, "DVD", 2, 40, 2, 10, 6, 10}}) +
           breakdown("Movie Age Profile", "Movie Age                ", ageRows()) +
           breakdown("Movie Price Code Profile", "Rental Price Code        ",
                     {{1, "A", 2, 40, 10, 50, 30, 50},
                      {2, "B", 1, 20, 4, 20, 12, 20},
                      {3, "C", 1, 20, 0, 0, 0, 0},
                      {4, "D", 1, 20, 6, 30, 18, 30}});
}

TEST(CopyReport, PrintsTheNotRentedListingTheRankedListingsAndEveryProfile) {
    ReportStock f;
    f.askFor("3", "2", "12-01-2026");
    f.readyWhenAsked();
    f.runWholeProgram();
    // notRentedListing begins with the set-up text and an empty line, the bytes that also start a
    // report without that listing, so nothing has to be put in front of it here.
    EXPECT_EQ(f.output(), notRentedListing() + kTopThree + kBottomTwo + profiles());
    EXPECT_TRUE(f.h.shows("PRINT MOVIE STATISTICS ROUTINE")) << "the form is back";
    EXPECT_EQ(f.h.printer().finishes, 1) << "the whole report is one printout";
}

// The report as above without the not-rented listing: the printer check
// comes after the sort, and then the keys typed are the hold check's.
struct HeldReport : ReportStock {
    // The keys are queued while the fixture is built, so whatever a test types afterwards stands
    // behind the Enter of the printer check and is first seen by the hold check.
    HeldReport() {
        askFor("3", "2", "");
        readyWhenAsked();
    }
    // These bytes go out before the hold check looks at a key, which is why they are expected even
    // when the report is aborted at once.
    const std::string start = std::string(kSetUp) + "\r\n";
};

TEST(CopyReport, WithoutTheNotRentedListingStartsAfterThePrinterCheck) {
    HeldReport f;
    f.runWholeProgram();
    EXPECT_EQ(f.output(), f.start + kTopThree + kBottomTwo + profiles());
}

// Letters arrive as typed here, so that the small letters reach the hold
// check as they would with Caps Lock off.
TEST(CopyReport, HoldContinueAndAbortKeysWhilePrinting) {
    // Both a report that was held and continued and one that was never held must give these bytes
    // in full; a hold may not lose or repeat a line.
    const std::string whole = kTopThree + kBottomTwo + profiles();
    struct Case {
        const char* what;
        std::string_view typed;
        std::string printed;  // after the report's start
        int bells;            // besides the printer check's
    };
    const Case cases[] = {
        {"Esc feeds the sheet out", "\x1b", std::string(kFormFeed), 0},
        {"H holds, c rings the alert, C continues", "HcC", whole, 1},
        {"a small h does not hold", "h", whole, 0},
        {"Esc while held leaves without a form feed", "H\x1b", "", 0},
    };
    for (const auto& c : cases) {
        HeldReport f;
        // Set after the fixture has queued its own keys. Those are digits, Enter and Esc, which
        // the letter setting does not change.
        f.h.keyboard().setLetters(platform::Letters::AsTyped);
        f.h.type(c.typed);
        f.runWholeProgram();
        EXPECT_EQ(f.output(), f.start + c.printed) << c.what;
        // The 1 is the bell of the printer check, which rings in each of these runs before the
        // typed keys are read.
        EXPECT_EQ(f.bells(), 1 + c.bells) << c.what;
        EXPECT_TRUE(f.h.shows("PRINT MOVIE STATISTICS ROUTINE")) << c.what;
    }
}

// Even the set-up text is held back until the printer check is answered, so leaving there gives an
// empty output rather than a lone control text.
TEST(CopyReport, EscOnThePrinterCheckPrintsNothing) {
    ReportStock f;
    f.askFor("3", "2", "");
    f.noKeyWhileReading();
    f.h.press(kEsc);
    f.runWholeProgram();
    EXPECT_EQ(f.output(), "");
    EXPECT_TRUE(f.h.shows("PRINT MOVIE STATISTICS ROUTINE"));
}

TEST(CopyReport, NoCopyMeetingTheCriteriaSoundsTheAlertAndPausesOnTheMessage) {
    ReportStock f;
    // Page 1: past the range, statistic, period and dates to the five
    // status answers, each "N".
    for (int field = 1; field <= 7; ++field) f.h.press(kEnter);
    // With all five answers at "N" each status in the stock is shut out, and the passes find
    // nothing to rank.
    for (int field = 8; field <= 12; ++field) f.h.type("N").press(kEnter);
    f.h.press({kEsc, kEsc});
    f.runWholeProgram();
    EXPECT_EQ(f.output(), "");
    // The one bell belongs to the message, as the run ends before it gets to a printer check.
    EXPECT_EQ(f.bells(), 1);
    // The clock of the harness must have moved on by at least the message delay, which shows that
    // the message was held on the screen and not just drawn.
    EXPECT_GE(f.h.clock().elapsed(), common::messageDelay(f.h.block()));
    EXPECT_TRUE(f.h.shows("PRINT MOVIE STATISTICS ROUTINE"));
}

// Expected bytes of a ranked title listing, where titles holds title numbers in printing order.
// Only titles 1 and 3 may be passed, because title 2 has an empty entry without a name to print.
std::string titleListing(std::string_view title, const std::vector<int>& titles) {
    struct Sums {
        const char* name;
        int rents;
        double dollars, rentsPer30, dollarsPer30, roi, cost;
        const char* added;
        int days;
    };
    // Copies 1 and 2 of title 1; copies 4 and 5 of title 3. Copy 3 of
    // title 2 has no date added and was never rented: left out.
    const Sums sums[] = {{"CASABLANCA", 12, 36, 2.20, 6.59, 80.12, 100, "03-03-2019", 164},
                         {},
                         {"ALIEN", 8, 24, 1.80, 5.41, 131.73, 50, "05-05-2019", 133}};
    std::vector<std::string> lines;
    for (std::size_t rank = 1; rank <= titles.size(); ++rank) {
        const int number = titles[rank - 1];
        const Sums& t = sums[number - 1];
        char line[200];
        // The widths add up to 131, a full wide line. The rank runs forwards, except in a bottom
        // listing of two titles, where 3 - rank turns 1 and 2 into 2 and 1.
        std::snprintf(line, sizeof line,
                      "%4zu%6d  %-26s%9d%9.2f%9.2f%9.2f%9.2f%%%8.2f    %-10s%8d%8d%9.2f",
                      titles.size() == 2 && title.starts_with("Bottom") ? 3 - rank : rank, number,
                      t.name, t.rents, t.dollars, t.rentsPer30, t.dollarsPer30, t.roi, t.cost,
                      t.added, t.days, 2, 0.0);
        lines.push_back(line);
    }
    // Unlike a copy listing, this one ends on the form feed without another set-up text; the next
    // listing opens with its own.
    return std::string(kSetUp) + std::string(kCondensed) + "\r\n" +
           header(131, 1, title, kPeriodC) + "\r\n" +
           printed({"Rank   No.  Movie Title                 # Rents  Dollars  Rnt/Mon  Dol/Mon   "
                    "R.O.I.    Cost    Title Added   #Days  Movies  R/C Avg",
                    "----  ----  --------------------------  -------  -------  -------  -------  "
                    "-------  -------   -----------  ------  ------  -------"}) +
           printed(lines) + printed({std::string(131, '='), "", "End of Report."}) +
           std::string(kFormFeed);
}

TEST(TitleReport, ListsTheTitlesFoundAndLowersTheCountsToThem) {
    ReportStock f;
    // Typed letters arrive as capitals.
    f.h.press(kEsc).type("t").press(kEnter).type("5").press(kEnter).type("2").press(kEnter);
    f.h.press(kEsc);
    f.readyWhenAsked();
    f.runWholeProgram();
    // CASABLANCA with 12 rents ranks before ALIEN with 8, and the bottom listing names the same
    // two in reverse. The headings carry the lowered count, not the one typed.
    EXPECT_EQ(f.output(), titleListing("Top 2 Titles by # OF RENTS", {1, 3}) +
                              titleListing("Bottom 2 Titles by # OF RENTS", {3, 1}));
    // The lowered count is written back into the answers of the form, so it is also what the form
    // holds after the report.
    EXPECT_EQ(f.program().criteria[ListingField::kTopCount], "2");
    EXPECT_EQ(f.program().criteria[ListingField::kBottomCount], "2");
    EXPECT_EQ(f.bells(), 1) << "one printer check, before the top listing only";
}

TEST(ReportFailures, DamagedStockStopsTheReportOnTheErrorScreenAndEnterResumesAtPageOne) {
    struct Case {
        const char* what;
        bool title;  // a title field, else a copy field
        int field;
        std::string_view value;
    };
    // The cases take a value below the range, an empty one and values above the range, each in a
    // field that the report uses to look something up: a title record or a name in an option list.
    const Case cases[] = {
        {"a copy naming title 0", false, static_cast<int>(CopyField::kTitle), "0"},
        {"a copy naming no title", false, static_cast<int>(CopyField::kTitle), ""},
        {"a media type code of 26", false, static_cast<int>(CopyField::kMediaType), "26"},
        {"a category code of 30", true, static_cast<int>(TitleField::kCategory), "30"},
        {"a rating code of -1", true, static_cast<int>(TitleField::kRating), "-1"},
    };
    for (const auto& c : cases) {
        ReportStock f;
        f.setup.closeAll();
        // Record 1 is read, changed in a single field and written back, so the rest of the stock
        // stays valid and the error can only come from that field.
        if (c.title) {
            data::kTitleFile.open(f.setup);
            data::TitleRecord title;
            data::kTitleFile.read(f.setup, 1, title);
            title.setText(c.field, c.value);
            data::kTitleFile.write(f.setup, 1, title);
        } else {
            data::kCopyFile.open(f.setup);
            data::CopyRecord copy;
            data::kCopyFile.read(f.setup, 1, copy);
            copy.setText(c.field, c.value);
            data::kCopyFile.write(f.setup, 1, copy);
        }
        f.setup.closeAll();
        // Both pages are left with their default answers, which is enough for the report to read
        // the damaged record.
        f.h.press({kEsc, kEsc});
        f.noKeyWhileReading();
        // The callback takes its place in the script between the timeouts and the Enter, so it
        // looks at the screen while the error is still shown. After the run the form would have
        // replaced it.
        f.h.then([&] {
            EXPECT_TRUE(f.h.shows("ERROR DETECTED")) << c.what;
            EXPECT_TRUE(f.h.shows(c.title ? "TITLES.FIL" : "MOVIES.FIL")) << c.what;
            EXPECT_TRUE(f.h.shows("record 1")) << c.what;
        });
        f.h.press(kEnter);
        f.h.then([&] { EXPECT_EQ(f.h.text(3, 1, 13), " PAGE 1 OF 2 ") << c.what; });
        f.runWholeProgram();
        // The stock is read before anything is printed, so a damaged record leaves no half-printed
        // report behind.
        EXPECT_EQ(f.output(), "") << c.what;
    }
}

TEST(ReportFailures, ASortWorkFileThatCannotBeMadeIsNamedOnTheErrorScreen) {
    ReportStock f;
    // Only the work directory is moved. The stock files stay where they are, so reading them
    // succeeds and the first failure is that of the sort. The slash at the end is needed because a
    // file name is put straight behind this text.
    f.h.block().workDirectory = f.dir.prefix() + "no-such-directory/";
    f.h.press({kEsc, kEsc});
    f.noKeyWhileReading();
    f.h.then([&] {
        EXPECT_TRUE(f.h.shows("ERROR DETECTED"));
        EXPECT_TRUE(f.h.shows("ARRANGE.HLD"));
    });
    f.runWholeProgram();
}

TEST(ReportFailures, APrinterThatFailsShowsItsDeviceErrorAndTheDevice) {
    const std::pair<int, std::string_view> cases[] = {
        {24, " DEVICE TIMEOUT "}, {25, " DEVICE FAULT "}, {27, " OUT OF PAPER "}};
    for (const auto& [code, text] : cases) {
        ReportStock f;
        // The failure is set before the run, but it shows only once the printer check has been
        // answered and the first bytes are sent.
        f.h.printer().failWith(code);
        f.askFor("3", "2", "");
        f.readyWhenAsked();
        // The captures copy code and text into plain variables, since not every compiler lets a
        // lambda capture a structured binding by its own name.
        f.h.then([&, code = code, text = text] {
            // The slash behind the number makes the match exact, so that 24 is not found as the
            // beginning of a longer number.
            EXPECT_TRUE(f.h.shows("ERROR NUMBER:  " + std::to_string(code) + "/")) << code;
            EXPECT_TRUE(f.h.shows(text)) << code;
            EXPECT_TRUE(f.h.shows("           ERROR DEVICE:  LPT1:")) << code;
        });
        f.h.press(kEnter);
        // After Enter the program is back on page 1 of the form, as it is after damaged stock; a
        // printer error does not end it.
        f.h.then([&] { EXPECT_EQ(f.h.text(3, 1, 13), " PAGE 1 OF 2 "); });
        f.runWholeProgram();
    }
}

// Fifty copies of one title, each counted over 30 days (period C closed on
// 11-22-2026) at a cost of 365.00: copy k (movie 1000 + k) was rented k
// times for 3k dollars, so its rents and dollars per 30 days are k and 3k
// and its return on investment is 10k percent.
struct FiftyCopies : StatsFixture {
    // Inside this fixture the name hides the table kCopies of the small stock.
    static constexpr long kCopies = 50;

    FiftyCopies() : StatsFixture(kCopies, 1) {
        auto& block = h.block();
        block.workDirectory = dir.prefix();
        block.companySettings[data::company::kName] = std::string(kCompany);
        block.companySettings[static_cast<std::size_t>(
            data::company::periodClosedEntry(data::Period::kC))] = "11-22-2026";
        data::kCopyFile.open(setup);
        for (long k = 1; k <= kCopies; ++k) {
            data::CopyRecord copy;
            // The values are strings here and not views, because some are put together in the list
            // itself. A view of such a temporary would be left dangling once the list had been
            // built.
            for (const auto& [field, value] :
                 {std::pair{CopyField::kMediaType, std::string("1")},
                  {CopyField::kDateAdded, "01-01-2026"},
                  {CopyField::kCost, "365.00"},
                  {CopyField::kStatus, "I"},
                  {CopyField::kLastRented, "12-01-2026"},
                  {CopyField::kRentalsC, std::to_string(k)},
                  {CopyField::kTakingsC, std::to_string(3 * k) + ".00"},
                  {CopyField::kTitle, "1"}})
                copy.setText(field, value);
            data::kCopyFile.write(setup, k, copy);
        }
        data::kTitleFile.open(setup);
        data::TitleRecord title;
        title.setText(TitleField::kTitle, "CASABLANCA");
        data::kTitleFile.write(setup, 1, title);
        setup.closeAll();
    }

    // The line of the copy ranked r: copy 51 - r has the r-th most rents.
    static std::string line(long rank) {
        // Rank 1 is copy 50, movie 1050, and rank 46 is copy 5, movie 1005. As no two copies have
        // the same number of rents, the order does not depend on how ties are settled.
        const long k = kCopies + 1 - rank;
        char text[200];
        std::snprintf(text, sizeof text,
                      "%4ld%6ld  %-31s%9ld%9.2f%9.2f%9.2f%9.2f%%  365.00  01-01-2026     30    I",
                      rank, 1000 + k, "CASABLANCA", k, 3.0 * k, double(k), 3.0 * k, 10.0 * k);
        return text;
    }
};

// A wide listing page: its set-up, header, column heads and ranked lines,
// and how it ends.
std::string widePage(int page, std::string_view title, long firstRank, long lastRank, int step,
                     bool last) {
    // Each page sends the set-up and condensed texts anew, also when it only continues a listing.
    std::string bytes = std::string(kSetUp) + std::string(kCondensed) + "\r\n" +
                        header(131, page, title, "Period C (Closed on 11-22-2026)") + "\r\n" +
                        printed({"Rank   No.  Movie Title                      # Rents  Dollars  "
                                 "Rnt/Mon  Dol/Mon   R.O.I.     Cost  Date Added  #Days  Stat",
                                 "----  ----  -------------------------------  -------  -------  "
                                 "-------  -------  -------  -------  ----------  -----  ----"});
    // The step is 1 for a top listing and -1 for a bottom one. Comparing with lastRank + step for
    // inequality includes the last rank in both directions: from 50 to 6 the loop stops at 5,
    // after 45 lines.
    for (long rank = firstRank; rank != lastRank + step; rank += step)
        bytes += printed({FiftyCopies::line(rank)});
    // Only the last page returns the printer to the set-up text. A page that is continued ends
    // with its form feed, because the next page sets the printer up again.
    if (last) return bytes + endOfReport(131) + std::string(kSetUp);
    return bytes + printed({"", std::string(131, '='), "", "Continued on the next page..."}) +
           std::string(kFormFeed);
}

// 46 copies listed at the top and 46 at the bottom: each listing fills a
// page of 45 lines and puts its 46th on the next, and the bottom listing
// goes on with the page number where the top one ended.
TEST(CopyReport, ListingsLongerThanAPageGoOnOnTheNextAndShareThePageNumbers) {
    FiftyCopies f;
    // The last Enter passes over the not-rented date and leaves it empty.
    f.h.press(kEsc).press(kEnter).type("46").press(kEnter).type("46").press(kEnter).press(kEnter);
    // The six answers turn off the movie profile and the five breakdowns, so that the output holds
    // nothing but the listings.
    for (int profile = 1; profile <= 6; ++profile) f.h.type("N").press(kEnter);
    f.h.press(kEsc);
    for (int poll = 0; poll < 200; ++poll) f.h.timeout();
    f.h.press(kEnter);
    f.runWholeProgram();

    const std::string top = "Top 46 Movies by # OF RENTS";
    const std::string bottom = "Bottom 46 Movies by # OF RENTS";
    // The top listing ends on page 2 and the bottom listing starts on page 2 as well. It puts
    // ranks 50 down to 6 there and leaves rank 5 for page 3.
    EXPECT_EQ(f.h.printer().output,
              std::string(kSetUp) + "\r\n" + widePage(1, top, 1, 45, 1, false) +
                  widePage(2, top, 46, 46, 1, true) + widePage(2, bottom, 50, 6, -1, false) +
                  widePage(3, bottom, 5, 5, -1, true));
}

// The same report run without the screen: the answers from a file, no
// printer check and no key looked at (the script has none to give).
struct ScheduledStock : ReportStock {
    // The exit status; the run must never ask for a key.
    int runWithAnswers(std::string_view answers) {
        // The answers are a file in the data directory of this test, so each run has its own and
        // no test can see the answers of another.
        dir.write("NIGHTLY.CRI", answers);
        int status = -1;
        // The run takes place inside the harness, which reports whether it came to its end without
        // waiting for a key that the script does not have.
        EXPECT_TRUE(h.run([&] { status = runScheduledReport(h.frame(), path(), nullptr); }))
            << "a report without the screen waited for a key";
        return status;
    }
    std::string path() const { return dir.prefix() + "NIGHTLY.CRI"; }
};

TEST(ScheduledReport, PrintsTheSameBytesAsTheSameAnswersOnTheScreen) {
    struct Case {
        const char* what;
        std::function<void(ReportStock&)> typeOnTheForm;
        std::string_view answers;
        std::string expected;  // empty: only the same bytes as the screen's
    };
    // Each case gives the same answers twice, as keys for the form and as lines of a file. Answers
    // not named in the file keep their defaults, as fields passed over with Enter do. The date
    // 1/5/88 is given in short form both times, so both ways have to normalise it alike.
    const Case cases[] = {
        {"a copy report with every section",
         [](ReportStock& f) { f.askFor("3", "2", "12-01-2026"); },
         "# every section\ntop_count = 3\nbottom_count = 2\nnot_rented_since = 12-01-2026\n",
         notRentedListing() + kTopThree + kBottomTwo + profiles()},
        {"a title report",
         [](ReportStock& f) {
             f.h.press(kEsc).type("t").press(kEnter).type("5").press(kEnter).type("2");
             f.h.press(kEnter).press(kEsc);
         },
         "titles_or_copies = T\ntop_count = 5\nbottom_count = 2\n",
         titleListing("Top 2 Titles by # OF RENTS", {1, 3}) +
             titleListing("Bottom 2 Titles by # OF RENTS", {3, 1})},
        {"page 1 answered, a date to normalise, condensed and special print",
         [](ReportStock& f) {
             f.h.press(kEnter).press(kEnter).type("2").press(kEnter).type("A").press(kEnter);
             f.h.press(kEnter).type("1/5/88").press(kEnter);
             for (int field = 7; field <= 12; ++field) f.h.press(kEnter);
             f.h.type("Y").press(kEnter).type("Y").press(kEnter).press(kEsc);
             f.h.press(kEnter).type("3").press(kEnter).type("2").press(kEnter).press(kEsc);
         },
         "statistic = 2\nperiod = A\npurchased_after = 1/5/88\ncondensed_print = Y\n"
         "special_print = Y\ntop_count = 3\nbottom_count = 2\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportStock screen;
        c.typeOnTheForm(screen);
        screen.readyWhenAsked();
        screen.runWholeProgram();
        // Two reports that printed nothing would compare as equal, so the output of the screen run
        // must not be empty before it serves as the measure.
        ASSERT_FALSE(screen.output().empty());
        if (!c.expected.empty()) {
            EXPECT_EQ(screen.output(), c.expected);
        }

        ScheduledStock unattended;
        EXPECT_EQ(unattended.runWithAnswers(c.answers), kReportPrinted);
        EXPECT_EQ(unattended.output(), screen.output());
        EXPECT_EQ(unattended.h.printer().finishes, 1) << "the whole report is one printout";
        // Bells come from the printer check and from alerts on the screen, and a run without the
        // screen has neither.
        EXPECT_EQ(unattended.bells(), 0);
        EXPECT_EQ(unattended.h.frame().exitReason, "");
    }
}

// Progress goes to the stream it is given (standard error when that is a
// terminal): one line written over itself, ended when the run ends.
TEST(ScheduledReport, ShowsHowFarItHasComeOnTheProgressStream) {
    ScheduledStock f;
    f.dir.write("NIGHTLY.CRI", "top_count = 3\n");
    std::ostringstream progress;
    int status = -1;
    EXPECT_TRUE(f.h.run([&] { status = runScheduledReport(f.h.frame(), f.path(), &progress); }));
    EXPECT_EQ(status, kReportPrinted);
    const std::string shown = progress.str();
    // Each step starts with a carriage return and no line feed, so on a terminal it overwrites the
    // one before.
    for (const char* step : {"\rLOAD MOVIE INFORMATION 0%", "\rLOAD MOVIE INFORMATION 100%",
                             "\rWAIT FOR SORTING", "\rPRINTING"})
        EXPECT_NE(shown.find(step), std::string::npos) << step << " in " << shown;
    EXPECT_TRUE(shown.ends_with("\n")) << shown;
    // Together with the line end found at the very end, a count of one proves that no step in
    // between moved to a new line.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
}

TEST(ScheduledReport, EndsWithAStatusAndOneLineThatSaysWhy) {
    struct Case {
        const char* what;
        std::string_view answers;
        int status;
        std::string reason;  // the line begins so
    };
    const std::string file = "NIGHTLY.CRI: ";
    // The refusals follow from the small stock: its movies are 1001 to 1005, so 1000 is too small
    // and 1006 too large, and a range of five allows a top count of at most 5. The latest rent is
    // on 12-20-2026, so asking for rents after 12-21-2026 leaves no title. A small "a" is refused
    // because letters in the file are not turned into capitals as they are on the form.
    const Case cases[] = {
        {"no copy meets the criteria",
         "include_in = N\ninclude_out = N\ninclude_sold = N\ninclude_damaged = N\n"
         "include_other_store = N\n",
         kNothingToReport, "NO MOVIES FOUND FOR SPECIFIED CRITERIA!"},
        {"no title meets the criteria", "titles_or_copies = T\nrented_after = 12-21-2026\n",
         kNothingToReport, "NO MOVIES FOUND FOR SPECIFIED CRITERIA!"},
        {"a small period letter", "period = a", kCriteriaRefused, file + "period = a: refused"},
        {"a date that is none", "purchased_before = 13-45-2026", kCriteriaRefused,
         file + "purchased_before = 13-45-2026: refused"},
        {"neither titles nor copies", "titles_or_copies = X", kCriteriaRefused,
         file + "titles_or_copies = X: refused"},
        {"a movie number below the range", "start_movie = 1000", kCriteriaRefused,
         file + "start_movie = 1000: TOO SMALL!"},
        {"a movie number above the highest", "end_movie = 1006", kCriteriaRefused,
         file + "end_movie = 1006: TOO LARGE!"},
        {"a statistic of 7", "statistic = 7", kCriteriaRefused, file + "statistic = 7: TOO LARGE!"},
        {"a top count above the range", "top_count = 6", kCriteriaRefused,
         file + "top_count = 6: TOO LARGE!"},
        {"yes or no as a word", "include_in = YES", kCriteriaRefused,
         file + "include_in = YES: TOO LARGE!"},
        {"a number with a letter", "statistic = x", kCriteriaRefused,
         file + "statistic = x: refuses the character 'x'"},
        {"an answer left empty", "period =", kCriteriaRefused, file + "period = : no answer"},
        {"a key the form does not have", "sort_by = 2", kCriteriaRefused,
         file + "sort_by: no such answer"},
        {"a key given twice", "period = A\nperiod = B", kCriteriaRefused,
         file + "period: given twice (lines 1 and 2)"},
        {"a line without a value", "period A", kCriteriaRefused,
         file + "line 1 is not \"key = value\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScheduledStock f;
        EXPECT_EQ(f.runWithAnswers(c.answers), c.status);
        const std::string& reason = f.h.frame().exitReason;
        // A reason about the answers begins with the full path of the file, so the expected text
        // is found right behind the directory. Any other reason has to begin with the text itself,
        // at position 0.
        EXPECT_EQ(reason.find(c.reason), c.reason.starts_with(file) ? f.dir.prefix().size() : 0)
            << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
        // Answers are checked and the stock is read before the printer is used, so none of these
        // endings leaves anything on paper.
        EXPECT_EQ(f.output(), "");
    }
}

TEST(ScheduledReport, FailuresOfTheFilesAndThePrinterEndItWithTheirError) {
    {
        ScheduledStock f;
        int status = -1;
        // No answers have been written at this point, so the path names a file that does not
        // exist.
        EXPECT_TRUE(f.h.run([&] { status = runScheduledReport(f.h.frame(), f.path(), nullptr); }));
        EXPECT_EQ(status, kCriteriaRefused);
        EXPECT_EQ(f.h.frame().exitReason, f.path() + ": cannot be read: No such file or directory");
        EXPECT_TRUE(
            f.h.run([&] { status = runScheduledReport(f.h.frame(), f.dir.prefix(), nullptr); }));
        EXPECT_EQ(status, kCriteriaRefused) << "a directory is no file of answers";
        EXPECT_EQ(f.output(), "");
    }
    for (const char* file : {"MOVIES.FIL", "TITLES.FIL"}) {
        ScheduledStock f;
        // The fixture has already written the file, so it is removed afterwards to make the run
        // fail on opening it.
        std::filesystem::remove(f.dir.path() / file);
        // An empty file of answers is accepted and means the defaults. The status is therefore
        // that of a failed report and not that of refused criteria.
        EXPECT_EQ(f.runWithAnswers(""), kReportFailed) << file;
        EXPECT_EQ(f.h.frame().exitReason, "error 53: FILE NOT FOUND - " + f.dir.prefix() + file);
    }
    {
        ScheduledStock f;
        // Without a screen the device error goes into the exit reason, with the same number and
        // wording as on the error screen.
        f.h.printer().failWith(25);
        EXPECT_EQ(f.runWithAnswers("not_rented_since = 12-01-2026"), kReportFailed);
        EXPECT_TRUE(f.h.frame().exitReason.starts_with("error 25: DEVICE FAULT - LPT1:"))
            << f.h.frame().exitReason;
    }
}

}  // namespace
}  // namespace reelkeep::stats
