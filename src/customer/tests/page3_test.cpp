// Editor page 3: period counters, till-free, out marks, the last 20 titles,
// editing the counters, leaving the page and the last-titles printout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customer/program.h"
#include "data/customers.h"
#include "data/stock.h"
#include "editor_fixture.h"
#include "platform/glyphs.h"

namespace reelkeep::customer {
namespace {

namespace glyph = platform::glyph;

using data::CustomerB;
using testing::EditorFixture;
using testing::expectColours;
using namespace reelkeep::testing;

// A title of nothing but X marks a deleted record, which the list must show as NONE and not as a
// title.
const std::string kDeletedTitle(35, 'X');

// Adds the title file, the last-titles field and the ways into page 3 to the editor fixture. A
// test first files its data, then queues keys and checks on h, and finally calls runEditor or
// runPage. The queued checks are carried out during that run, so whatever they capture by
// reference must still exist then.
class Page3Fixture : public EditorFixture {
  public:
    // TITLES.FIL with the titles as records 1, 2, ...
    void fileTitles(const std::vector<std::string>& titles) {
        // The open comes before the loop, so fileTitles({}) still leaves a title file on disk, one
        // with no records in it.
        data::kTitleFile.open(setup, data::OpenMode::kCreate);
        for (std::size_t i = 0; i < titles.size(); ++i) {
            data::TitleRecord title;
            title.setText(data::TitleField::kTitle, titles[i]);
            // Record numbers start at 1 and the vector at 0, hence i + 1: slot text "1" in a
            // customer's list names titles[0].
            data::kTitleFile.write(setup, static_cast<long>(i + 1), title);
        }
    }

    // The last titles of a customer: slot text i+1 of the list.
    void setLastTitles(long cell, const std::vector<std::string>& slots) {
        std::string field;
        // The field has no separators, so a slot must take up exactly five places or all later
        // ones shift: "4" becomes "4" and four blanks. A list of eleven slots sets the first 55
        // places.
        for (const std::string& slot : slots) field += (slot + "     ").substr(0, 5);
        setB(cell, CustomerB::kLastTitles, field);
    }

    // Customer 1 on page 3, as F3 from page 1 brings it there.
    void editOnPage3(long customer = 1) { edit(customer, 3); }

    // Runs page 3 alone; the editor page it set is then in the state.
    void runPage() {
        h.run([&] { runPage3(program()); });
    }
};

// One printed line of the list: entry i in the left half, i + 10 right.
std::string listLine(const std::string& left, const std::string& right) {
    // Two entries of 33 places with 3, 5 and 4 blanks around them make 78 columns, the same width
    // as the heading and the blank line of the printout.
    return "   " + left + std::string(5, ' ') + right + std::string(4, ' ');
}

// Builds the 33 places of one entry: number, bracket, two blanks, then 28 places for the title,
// padded or cut. The star replaces the second blank, so the title does not move: entry(1,
// "METROPOLIS", true) gives " 1) *METROPOLIS" and blanks.
std::string entry(int i, const std::string& title, bool out = false) {
    std::string text = (i < 10 ? " " : "") + std::to_string(i) + ")  " + title;
    text.resize(33, ' ');
    if (out) text[4] = '*';
    return text;
}

// Slot 2 holds 0, slot 3 is blank, slot 4 points to the deleted title and slot 6 is negative;
// these give NONE. Slot 7 points to record 99 in a file of three, which leaves the title blank.
// Slots 5 and 11 hold the same number, and both must show the title, cut to 28 places.
TEST(Page3, TitleListShowsNoneForEmptyDeletedAndImpossibleSlots) {
    Page3Fixture f;
    f.fileTitles({"CASABLANCA", kDeletedTitle, "THE QUITE EXTRAORDINARILY LONG NAME"});
    f.fileCustomers(1);
    // With no movies out there are no stars, so the texts from entry() can be compared without the
    // out mark.
    f.setB(1, CustomerB::kItemsOut, "0  0");
    f.setLastTitles(1, {"1", "0", "", "2", "3", "-4", "99", "", "", "", "3"});
    f.editOnPage3();
    // The check is queued, not made here. It runs when the page has been painted and asks for its
    // next key.
    f.h.then([&] {
        struct Case {
            int row;
            int column;
            std::string text;
        };
        const std::string none = "NONE";
        // Entry 1 stands in row 12 and entry 10 in row 21 at column 4; entries 11 to 20 use the
        // same rows at column 42.
        for (const Case& c : {
                 Case{12, 4, entry(1, "CASABLANCA")},
                 Case{13, 4, entry(2, none)},
                 Case{14, 4, entry(3, none)},
                 Case{15, 4, entry(4, none)},  // deleted title
                 Case{16, 4, entry(5, "THE QUITE EXTRAORDINARILY LO")},
                 Case{17, 4, entry(6, none)},  // no record can have that number
                 Case{18, 4, entry(7, "")},    // past the end of the file
                 Case{21, 4, entry(10, none)},
                 Case{12, 42, entry(11, "THE QUITE EXTRAORDINARILY LO")},
                 Case{21, 42, entry(20, none)},
             }) {
            EXPECT_EQ(f.h.text(c.row, c.column, 33), c.text) << c.row << "," << c.column;
            EXPECT_EQ(f.h.attributeAt(c.row, c.column), f.h.block().attribute(21));
        }
        EXPECT_EQ(f.h.text(10, 1, 56), "LAST 20 MOVIE TITLES RENTED (starting with most recent):");
    });
    f.h.press(kEsc);
    f.runEditor();
}

// The expected values follow from a cycle of the setting less one: the rest of the period C
// rentals divided by that cycle is taken from the cycle. A setting of 10 and 20 rentals give 9 -
// 20 % 9 = 7. An exact multiple shows the full cycle, not 0: 11 and 10 give 10. A setting of 2
// shows N/A. The membership type picks the setting, and a blank type uses entry 53 as type 1 does.
TEST(Page3, TillFreeCountsPeriodCRentalsByTheMembershipsSetting) {
    struct Case {
        std::string type;
        int entry;
        std::string perFree;
        std::string rentals;
        std::string shown;
    };
    for (const Case& c : {
             Case{"1", 53, "10", "20", "   7"},
             Case{"1", 53, "2", "20", " N/A"},
             Case{"1", 53, "3", "5", "   1"},
             Case{"0", 60, "5", "9", "   3"},
             Case{"2", 56, "4", "0", "   3"},
             Case{"3", 59, "11", "10", "  10"},
             Case{" ", 53, "10", "0", "   9"},
         }) {
        Page3Fixture f;
        f.fileTitles({});
        f.fileCustomers(1);
        // Every other setting says something else, so a wrong one shows.
        for (int entry : {53, 56, 59, 60}) f.h.block().companySettings[entry] = "7";
        // This has to follow the loop, which also writes to the entry under test and would put "7"
        // back.
        f.h.block().companySettings[c.entry] = c.perFree;
        f.setB(1, CustomerB::kMembershipType, c.type);
        f.setB(1, CustomerB::kMovieRentalsC, c.rentals);
        f.editOnPage3();
        f.h.then([&] {
            EXPECT_EQ(f.h.text(8, 76, 4), c.shown) << "type '" << c.type << "' " << c.perFree;
        });
        f.h.press(kEsc);
        f.runEditor();
    }
}

// The counts cover no star, stars in the left half alone, and stars that run on into the right
// half: with 12 out, entries 11 and 12 are marked as well. The slots name no titles, so the stars
// depend on the count and not on what the list holds.
TEST(Page3, MoviesOutMarkTheMostRecentTitles) {
    for (int out : {0, 3, 12}) {
        Page3Fixture f;
        f.fileTitles({"A"});
        f.fileCustomers(1);
        // The field holds the movies out first and the players out after them, here "12  0" for
        // the largest case.
        f.setB(1, CustomerB::kItemsOut, std::to_string(out) + "  0");
        f.editOnPage3();
        f.h.then([&] {
            for (int k = 1; k <= 20; ++k) {
                // Entry 10 is at row 10 + 11 = 21 and entry 11 at row 11 + 1 = 12. The star column
                // is the entry's own column plus 4: 8 on the left, 46 on the right.
                const int row = k <= 10 ? k + 11 : k + 1;
                const int column = k <= 10 ? 8 : 46;
                EXPECT_EQ(f.h.text(row, column, 1), k <= out ? "*" : " ") << out << " out, " << k;
            }
            // The star's place has its own colour even when no movie is out and it shows a blank.
            EXPECT_EQ(f.h.attributeAt(12, 8), f.h.block().attribute(25));
            // The count is right-aligned in four places, followed by a star if it is above zero: "
            // 0 ", "   3*", "  12*".
            EXPECT_EQ(f.h.text(6, 76, 5),
                      (out < 10 ? "   " : "  ") + std::to_string(out) + (out > 0 ? "*" : " "));
        });
        f.h.press(kEsc);
        f.runEditor();
    }
}

TEST(Page3, LabelsPeriodDatesAndValuesStandInTheirColumns) {
    Page3Fixture f;
    f.fileTitles({});
    f.fileCustomers(1);
    auto& company = f.h.block().companySettings;
    // The closing dates are kept with a four-digit year but shown with two, so 12-21-1988 must
    // appear as 12-21-88; the empty third date leaves blanks.
    company[67] = "12-21-1988";
    company[68] = "01-05-1989";
    company[69] = "";  // never closed
    f.setB(1, CustomerB::kMovieRentalsA, "5");
    f.setB(1, CustomerB::kMovieRentalsB, "123");
    f.setB(1, CustomerB::kMovieRentalsC, "7");
    f.setB(1, CustomerB::kPlayerRentalsB, "40");
    f.setB(1, CustomerB::kDollarsSpentA, "12.5");
    f.setB(1, CustomerB::kDollarsSpentC, "9999.99");
    f.editOnPage3();
    f.h.then([&] {
        EXPECT_TRUE(f.cursorAt(6, 34));
        EXPECT_EQ(f.h.text(3, 1, 63),
                  " PAGE 3 of 3                 PERIOD A     PERIOD B     PERIOD C");
        // The text comparison above does not look at colour. Attribute 0 is black on black, so the
        // heads could match as text and still not be seen.
        EXPECT_NE(f.h.attributeAt(3, 40), 0) << "the period heads are visible";
        EXPECT_EQ(f.h.text(4, 1, 63),
                  std::string(29, ' ') + "12-21-88     01-05-89" + std::string(13, ' '));
        EXPECT_EQ(f.h.text(5, 30, 8), std::string(8, glyph::kSingleHorizontal));
        EXPECT_EQ(f.h.text(6, 1, 28), "          TOTAL MOVIE RENTS:");
        EXPECT_EQ(f.h.text(25, 49, 7), std::string(7, ' ')) << "no prompt marks on page 3";
        EXPECT_EQ(f.h.text(25, 65, 7), " PRINT ");
        expectColours(f.h, {
                               {"page mark", 3, 1, 23},
                               {"close date", 4, 30, 29},
                               {"label", 7, 10, 21},
                               {"till-free label", 8, 67, 21},
                               {"till-free value", 8, 79, 21},
                               {"list heading", 10, 1, 21},
                               {"F7 slot", 25, 49, 23},
                               {"F9 slot", 25, 66, 23},
                           });
    });
    // With the cursor in the last field every value row shows whole.
    f.h.press(F(1)).then([&] {
        // The three columns begin at 30, 43 and 56, with values right-aligned in eight places.
        // Counters that were not set show 0; amounts show two decimals, so "12.5" becomes 12.50
        // and an unset one 0.00.
        EXPECT_EQ(f.h.text(6, 30, 35), "       5          123            7 ");
        EXPECT_EQ(f.h.text(7, 30, 35), "       0           40            0 ");
        EXPECT_EQ(f.h.text(8, 30, 35), "   12.50         0.00      9999.99 ");
        EXPECT_EQ(f.h.attributeAt(6, 35), f.h.block().attribute(22));
        EXPECT_EQ(f.h.text(6, 67, 13), "MOVS OUT:   2");
        EXPECT_EQ(f.h.text(7, 67, 9), "PLRS OUT:");
    });
    f.h.press(kEsc);
    f.runEditor();
}

// The order is the three movie counters, the three player counters, the three amounts, then movies
// out and players out. The first place is repeated at the end of the array to prove that Enter
// wraps round from the last field.
TEST(Page3, CursorVisitsEveryFieldInOrderAndWrapsBothWays) {
    Page3Fixture f;
    f.fileTitles({});
    f.fileCustomers(1);
    f.editOnPage3();
    struct Place {
        int row;
        int column;
    };
    const Place order[] = {{6, 34}, {6, 47}, {6, 60}, {7, 34}, {7, 47}, {7, 60},
                           {8, 30}, {8, 43}, {8, 56}, {6, 76}, {7, 76}, {6, 34}};
    for (const Place& at : order) {
        // The page opens on the first place, so a key is pressed only from the second one on. The
        // place is captured by value because the check runs long after this loop has moved on.
        if (&at != order) f.h.press(kEnter);
        f.h.then(
            [&f, at] { EXPECT_TRUE(f.cursorAt(at.row, at.column)) << at.row << "," << at.column; });
    }
    f.h.press(F(1)).then(
        [&] { EXPECT_TRUE(f.cursorAt(7, 76)) << "before the first comes the last"; });
    f.h.press(F(1)).then([&] { EXPECT_TRUE(f.cursorAt(6, 76)); });
    f.h.press(F(2)).then([&] { EXPECT_TRUE(f.cursorAt(7, 76)) << "F2 is Enter"; });
    f.h.press(kEsc);
    f.runEditor();
    // An unset counter shows as 0 on the page, but passing over it must not write that 0 into the
    // record: the field stays three blanks.
    EXPECT_EQ(f.fieldB(1, CustomerB::kMovieRentalsA), "   ") << "nothing typed, nothing changed";
}

TEST(Page3, CountersAndOutCountsTypedAreWrittenOnLeaving) {
    Page3Fixture f;
    f.fileTitles({"A", "B", "C", "D"});
    f.fileCustomers(1);
    f.setLastTitles(1, {"1", "2", "3", "4"});
    f.editOnPage3();
    f.h.type("42").press(kEnter);  // field 18
    f.h.then([&] { EXPECT_EQ(f.h.text(6, 30, 13), "      42     "); });
    // The Enter after "42" leads to field 19, and these five lead on to field 24, the first
    // amount.
    for (int i = 0; i < 5; ++i) f.h.press(kEnter);
    f.h.type("1234.5").press(kEnter);  // field 24
    // Enter after the amount leads to field 25, and these two pass 25 and 26 to reach field 27.
    f.h.press(kEnter).press(kEnter);
    f.h.type("4").press(kEnter);  // movies out
    // The customer was filed with two movies out. The stars must follow the typed count at once,
    // before anything is saved: entry 4 is in row 15.
    f.h.then([&] {
        EXPECT_EQ(f.h.text(6, 76, 5), "   4*");
        EXPECT_EQ(f.h.text(15, 8, 1), "*") << "the fourth title is marked now";
    });
    f.h.press(kEsc);
    EXPECT_TRUE(f.runEditor());
    const auto b = f.recordB(EditorFixture::kStore, 1);
    EXPECT_EQ(b.trimmed(CustomerB::kMovieRentalsA), "42");
    // The amount is filed as it was typed, without the second decimal that the page adds for show.
    EXPECT_EQ(b.trimmed(CustomerB::kDollarsSpentA), "1234.5");
    EXPECT_EQ(data::moviesOut(b), 4);
    // Movies out and players out share one field of the record, so writing the new movie count
    // must carry the old player count along.
    EXPECT_EQ(data::playersOut(b), 1);
    EXPECT_EQ(b.trimmed(CustomerB::kOwnsVcr), "Y") << "the rest of the record as it was";
}

// The digit that takes the value over the limit is refused with a message and dropped, and what
// was there before stays. So "1000" in a counter leaves 100 and "10000" in an amount leaves 1000,
// and Enter then accepts that value.
TEST(Page3, RangeOfTheCountersAndAmounts) {
    Page3Fixture f;
    f.fileTitles({});
    f.fileCustomers(1);
    f.editOnPage3();
    f.h.type("1000").then([&] { EXPECT_EQ(f.h.text(23, 68, 10), "TOO LARGE!"); });
    f.h.press(kEnter);
    for (int i = 0; i < 5; ++i) f.h.press(kEnter);
    f.h.type("10000").then([&] { EXPECT_EQ(f.h.text(23, 68, 10), "TOO LARGE!"); });
    f.h.press(kEnter);
    f.h.press(kEsc);
    f.runEditor();
    const auto b = f.recordB(EditorFixture::kStore, 1);
    EXPECT_EQ(b.trimmed(CustomerB::kMovieRentalsA), "100");
    EXPECT_EQ(b.trimmed(CustomerB::kDollarsSpentA), "1000");
}

// Esc and F10 both end with page 0, but F10 drops the change. F3 and F4 write it and lead to pages
// 2 and 1, and these two leave the frame marked as not drawn.
TEST(Page3, KeysThatLeaveSetTheNextPageAndWriteOnlyWhenNotAborted) {
    struct Case {
        Key key;
        int page;
        bool written;
        bool frameDrawn;
    };
    for (const Case& c : {
             Case{kEsc, 0, true, true},
             Case{F(3), 2, true, false},
             Case{F(4), 1, true, false},
             Case{F(10), 0, false, true},
         }) {
        Page3Fixture f;
        f.fileTitles({});
        f.fileCustomers(1);
        f.editOnPage3();
        f.h.type("9").press(kEnter).press(c.key);
        f.runPage();
        auto& program = f.program();
        const std::string key =
            c.key == kEsc ? "Esc" : "F" + std::to_string(platform::functionKeyNumber(c.key));
        EXPECT_EQ(program.state.editorPage, c.page) << key;
        EXPECT_EQ(program.state.editorFrameDrawn, c.frameDrawn) << key;
        EXPECT_EQ(f.recordB(EditorFixture::kStore, 1).trimmed(CustomerB::kMovieRentalsA),
                  c.written ? "9" : "")
            << key;
        // The pending mark must be cleared after an abort too, or a change that was dropped would
        // still count as waiting to be saved.
        EXPECT_FALSE(program.editor.changesPending);
        // No key of the page works at the next prompt.
        f.h.press(F(3)).press(F(10)).press(kEnter);
        common::EntryResult next;
        ASSERT_TRUE(f.h.run([&] { next = program.fieldEditor.edit({}); })) << key;
        EXPECT_TRUE(next.accepted()) << key;
    }
}

// Aborting with a typed change clears the adding state, while aborting with nothing typed keeps
// it; both set page 0.
TEST(Page3, AbortOfANewCustomersChangeEndsTheAdd) {
    for (bool changed : {true, false}) {
        Page3Fixture f;
        f.fileTitles({});
        f.fileCustomers(1);
        f.editOnPage3();
        f.program().state.adding = true;
        if (changed) f.h.type("9").press(kEnter);
        f.h.press(F(10));
        f.runPage();
        EXPECT_EQ(f.program().state.adding, !changed);
        EXPECT_EQ(f.program().state.editorPage, 0);
    }
}

// F6 must do three things at once: save the change to customer 2, load customer 3 with its own
// titles and counts, and keep the cursor on field 20 instead of going back to the first field.
TEST(Page3, SteppingShowsTheNextCustomerOnPage3AtTheSameField) {
    Page3Fixture f;
    f.fileTitles({"FIRST", "SECOND"});
    f.fileCustomers(3);
    f.setLastTitles(3, {"2"});
    f.setB(3, CustomerB::kMovieRentalsA, "17");
    f.edit(2, 3);
    f.h.press(kEnter).type("5").press(kEnter);  // field 19 changed, then at 20
    f.h.press(F(6)).then([&] {
        EXPECT_EQ(f.program().state.customerNumber, 3);
        EXPECT_EQ(f.h.text(1, 30, 3), "1-3");
        EXPECT_TRUE(f.cursorAt(6, 60));
        EXPECT_EQ(f.h.text(6, 35, 3), " 17");
        EXPECT_EQ(f.h.text(12, 4, 12), " 1) *SECOND ") << "customer 3 has two movies out";
        EXPECT_EQ(f.h.text(3, 1, 13), " PAGE 3 of 3 ");
    });
    f.h.press(kEsc);
    EXPECT_TRUE(f.runEditor());
    EXPECT_EQ(f.recordB(EditorFixture::kStore, 2).trimmed(CustomerB::kMovieRentalsB), "5");
}

TEST(Page3Printout, PrintsTheHeadingTheNameAndTheListAsShown) {
    struct Case {
        std::string heading;
        std::string blankLines;
        std::string start;  // what comes before the name line
    };
    // After a heading come the set number of blank lines and two more, so a setting of 2 gives
    // five line ends in all. Without a heading the setting has no effect: 0 and 12 both give three
    // line ends.
    for (const Case& c : {
             Case{"VIDEO CITY", "2", "VIDEO CITY\r\n\r\n\r\n\r\n\r\n"},
             Case{"", "0", "\r\n\r\n\r\n"},
             Case{"", "12", "\r\n\r\n\r\n"},
             Case{"MAIN ST", "1", "MAIN ST\r\n\r\n\r\n\r\n"},
         }) {
        Page3Fixture f;
        f.fileTitles({"CASABLANCA", "METROPOLIS"});
        f.fileCustomers(1);
        f.setA(1, data::CustomerA::kLastName, "SMITH");
        f.setB(1, CustomerB::kItemsOut, "1  0");
        f.setLastTitles(1, {"2", "1", "", "", "", "", "", "", "", "", "1"});
        f.h.block().printerSetup = "<SET>";
        f.h.block().settings[common::setting::kPrintoutHeading] = c.heading;
        f.h.block().companySettings[18] = c.blankLines;
        f.editOnPage3();
        f.h.press(F(9)).then([&] {
            EXPECT_EQ(f.h.text(6, 12, 58),
                      "Do you wish to print this customer's last 20 movies (Y/N)?");
            EXPECT_EQ(f.h.text(4, 1, 1), std::string(1, glyph::kDoubleTopLeft));
        });
        f.h.type("y").press(kEnter);
        f.h.then([&] {
            // The question is gone: the page is painted afresh.
            EXPECT_EQ(f.h.text(4, 1, 1), " ");
            EXPECT_EQ(f.h.text(6, 1, 28), "          TOTAL MOVIE RENTS:");
        });
        f.h.press(kEsc);
        f.runEditor();

        std::string expected = "<SET>" + c.start + "PAT SMITH'S\r\n\r\n";
        const std::string line(78, ' ');
        std::string head = "LAST 20 MOVIE TITLES RENTED (starting with most recent):";
        head.resize(78, ' ');
        expected += head + "\r\n" + line + "\r\n";
        expected += listLine(entry(1, "METROPOLIS", true), entry(11, "CASABLANCA")) + "\r\n";
        expected += listLine(entry(2, "CASABLANCA"), entry(12, "NONE")) + "\r\n";
        // The list has two entries to a line, so entries 3 to 10 bring 13 to 20 with them, and
        // these slots are all blank.
        for (int i = 3; i <= 10; ++i)
            expected += listLine(entry(i, "NONE"), entry(i + 10, "NONE")) + "\r\n";
        expected += "\x0C";
        EXPECT_EQ(f.h.printer().output, expected) << "heading '" << c.heading << "'";
        EXPECT_EQ(f.h.printer().finishes, 1);
    }
}

TEST(Page3Printout, AnythingButYesPrintsNothingAndRepaintsThePage) {
    for (const Key answer : {platform::character('n'), kEsc}) {
        Page3Fixture f;
        f.fileTitles({});
        f.fileCustomers(1);
        f.editOnPage3();
        f.h.press(F(9));
        f.h.press(answer);
        // Esc closes the question by itself. An Enter after it would reach the page and move the
        // cursor on from the first field, which the check below expects it to be on.
        if (answer != kEsc) f.h.press(kEnter);
        f.h.then([&] {
            EXPECT_EQ(f.h.text(3, 1, 13), " PAGE 3 of 3 ");
            EXPECT_EQ(f.h.text(6, 1, 28), "          TOTAL MOVIE RENTS:");
            EXPECT_TRUE(f.cursorAt(6, 34));
        });
        f.h.press(kEsc);
        EXPECT_TRUE(f.runEditor());
        EXPECT_EQ(f.h.printer().output, "");
        EXPECT_EQ(f.h.printer().finishes, 0);
    }
}

TEST(Page3Printout, NamesTheCustomerOnThePageNotTheRecordReadLast) {
    Page3Fixture f;
    f.fileTitles({});
    f.fileCustomers(1);
    f.editOnPage3();
    auto& program = f.program();
    // What the free cell search leaves when a new customer is added.
    program.lastRecordA[data::CustomerA::kLastName] = "XXXXXXXXXXXX";
    program.lastRecordA[data::CustomerA::kCardHolderName] = "XXXXXXXXXX";
    // The heading is built from the working copy, card holder's name first and last name second,
    // without the blanks that pad the fields: LEE NEWMAN'S.
    program.work.a[data::CustomerA::kLastName] = "NEWMAN      ";
    program.work.a[data::CustomerA::kCardHolderName] = "LEE       ";
    f.h.press(F(9)).type("y").press(kEnter).press(kEsc);
    f.runEditor();
    EXPECT_NE(f.h.printer().output.find("\r\nLEE NEWMAN'S\r\n"), std::string::npos);
}

// A printer control string typed into a name (ESC E: emphasised print, a
// form feed) prints as blanks; the printer's own set-up text still goes out.
TEST(Page3Printout, ControlCharactersOfTheNamePrintAsBlanks) {
    Page3Fixture f;
    f.fileTitles({});
    f.fileCustomers(1);
    f.editOnPage3();
    f.h.block().printerSetup = "\x1B@";
    auto& program = f.program();
    // The literal is split because a hex escape takes in all hex digits that follow it: unsplit,
    // the E of EMAN would become part of the escape.
    program.work.a[data::CustomerA::kLastName] =
        "NEW\x1B"
        "EMAN\x0C    ";
    program.work.a[data::CustomerA::kCardHolderName] = "LEE       ";
    f.h.press(F(9)).type("y").press(kEnter).press(kEsc);
    f.runEditor();
    const std::string& output = f.h.printer().output;
    EXPECT_TRUE(output.starts_with("\x1B@")) << output;
    // One control character becomes one blank. The form feed stands before the padding, so its
    // blank stays in front of the 'S, while the padding itself is cut off.
    EXPECT_NE(output.find("\r\nLEE NEW EMAN 'S\r\n"), std::string::npos) << output;
    EXPECT_EQ(output.find('\x0C'), output.rfind('\x0C')) << "only the closing form feed";
}

TEST(Page3Printout, PrinterFailureGoesToTheErrorScreen) {
    Page3Fixture f;
    f.fileTitles({});
    f.fileCustomers(1);
    f.editOnPage3();
    f.h.printer().failWith(25);
    // No Esc is queued, since the error must end the run at the print. The line after runEditor
    // makes the test fail if the call returns normally.
    f.h.press(F(9)).type("y").press(kEnter);
    try {
        f.runEditor();
        ADD_FAILURE() << "the failure was not reported";
    } catch (const platform::RunError& error) {
        EXPECT_EQ(error.code(), 25);
    }
}

}  // namespace
}  // namespace reelkeep::customer
