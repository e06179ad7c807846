// The operator's keys around a printed report: the printer check screen,
// the hold check before a printed line, and Esc while a report reads.

#include "stats/printer_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "common/screen.h"
#include "platform/glyphs.h"
#include "stats/tests/report_fixture.h"

namespace reelkeep::stats {
namespace {

using namespace testing;
using platform::character;
using platform::glyph::kFullBlock;
using reelkeep::testing::kEnter;
using reelkeep::testing::kEsc;

// Runs the code; true when the report was abandoned.
bool abandons(Harness& h, const std::function<void()>& code) {
    // Catching inside the lambda keeps ReportAbandoned from passing through h.run, so the flag
    // alone tells the caller about it. An exception of another type is not caught here.
    bool abandoned = false;
    h.run([&] {
        try {
            code();
        } catch (const ReportAbandoned&) {
            abandoned = true;
        }
    });
    return abandoned;
}

// Keys and checks are queued in order before the code runs, and each check sees the screen as the
// keys before it left it. The first check therefore sees the fresh screen, and the second sees it
// after X and Enter.
TEST(PrinterCheck, ShowsTheReportAndWaitsForEnter) {
    ReportFixture f;
    const auto& block = f.h.block();
    f.h.then([&] {
        EXPECT_EQ(f.bells(), 1) << "the alert sounds as the screen comes";
        EXPECT_NE(f.h.row(1).find("  CHECK PRINTER  "), std::string::npos);
        EXPECT_EQ(f.h.text(3, 1, 41), "Report To Print: MOVIE STATISTICS REPORTS");
        EXPECT_EQ(f.h.attributeAt(3, 1), common::pairAttribute(block, common::pair::kNormal));
        // The label "Report To Print: " takes 17 columns, so column 18 is the first letter of the
        // report's name, drawn in the value colour.
        EXPECT_EQ(f.h.attributeAt(3, 18), common::pairAttribute(block, common::pair::kValue));
        EXPECT_EQ(f.h.text(7, 1, 19), "Check to make sure:");
        EXPECT_EQ(f.h.text(9, 1, 22), "   your printer is on,");
        EXPECT_EQ(f.h.text(10, 1, 29), "      your printer has paper,");
        EXPECT_EQ(f.h.text(11, 1, 34), "         and the paper is aligned.");
        // The prompt is 36 characters long, which puts the block cursor in column 37, the cell
        // whose colour is checked next.
        EXPECT_EQ(f.h.text(15, 1, 37),
                  std::string("Press [ENTER] when ready to print...") + kFullBlock);
        EXPECT_EQ(f.h.attributeAt(15, 37), common::pairAttribute(block, common::pair::kCursor));
        EXPECT_EQ(f.h.text(24, 1, 22), "[Esc] = Abort & Exit. ");
    });
    f.h.type("X").press(kEnter);
    f.h.then([&] {
        // The bells add up over the run: one for the screen and one for X. Enter adds none.
        EXPECT_EQ(f.bells(), 2) << "a key other than Enter or Esc rings the alert";
        EXPECT_EQ(f.h.text(15, 1, 75), blanks(75));
        // Once Enter is taken the prompt row is blank and the bottom row offers the hold key,
        // which holdCheck answers while lines print.
        EXPECT_EQ(f.h.text(24, 1, 44), "[Esc] = Abort & Exit.      [H] = Hold Print.");
    });
    EXPECT_FALSE(abandons(f.h, [&] {
        printerCheck(f.printer, "MOVIE STATISTICS REPORTS");
        escPressed(f.h.frame());  // lets the last check run
    }));
    EXPECT_EQ(f.output(), "") << "nothing is printed before the operator is ready";
}

TEST(PrinterCheck, EscAbandonsTheReport) {
    ReportFixture f;
    f.h.press(kEsc);
    EXPECT_TRUE(abandons(f.h, [&] { printerCheck(f.printer, "TITLE STATISTICS"); }));
}

// Letter case matters: a small h does not hold the printing, and while held a small c rings the
// bell and leaves the hold in place until C or Esc comes.
TEST(HoldCheck, KeysWhilePrinting) {
    const std::string formFeed(kFormFeed);
    const platform::Key H = character('H'), C = character('C');
    struct Case {
        const char* what;
        std::vector<platform::Key> keys;
        bool abandoned;
        std::string printed;  // by the hold check
        int bells;
    };
    // Esc pressed straight away ejects the page with a form feed before the report is abandoned,
    // but Esc during a hold abandons it with nothing printed.
    const Case cases[] = {
        {"no key", {}, false, "", 0},
        {"Esc", {kEsc}, true, formFeed, 0},
        {"H then C", {H, C}, false, "", 0},
        {"H, c, then C", {H, character('c'), C}, false, "", 1},
        {"H then Esc", {H, kEsc}, true, "", 0},
        {"h", {character('h')}, false, "", 0},
        {"another key", {character('x')}, false, "", 0},
    };
    for (const auto& c : cases) {
        // Each case gets its own fixture, so output and bells start from nothing.
        ReportFixture f;
        for (const auto key : c.keys) f.h.press(key);
        // A key left over shows the check took no more than it should.
        f.h.type("!");
        bool abandoned = false;
        f.h.run([&] {
            try {
                holdCheck(f.printer);
            } catch (const ReportAbandoned&) {
                abandoned = true;
            }
        });
        EXPECT_EQ(abandoned, c.abandoned) << c.what;
        EXPECT_EQ(f.output(), c.printed) << c.what;
        EXPECT_EQ(f.bells(), c.bells) << c.what;
    }
}

// The held text has 53 characters and a cursor in column 54. The text that replaces it has 47, so
// it needs seven trailing blanks to wipe the rest of the row.
TEST(HoldCheck, ShowsTheContinueKeyWhileHeldAndTheHoldKeyAfter) {
    ReportFixture f;
    f.h.type("H");
    f.h.then([&] {
        EXPECT_EQ(
            f.h.text(24, 1, 54),
            std::string("[Esc] = Abort & Exit.       [C] = Continue Printing. ") + kFullBlock);
    });
    f.h.type("C");
    f.h.run([&] { holdCheck(f.printer); });
    // The text covers the held one and its cursor.
    EXPECT_EQ(f.h.text(24, 1, 54), "[Esc] = Abort & Exit.      [H] = Hold Printing.       ");
}

TEST(EscPressed, TakesOneKeyAndDropsAnyOther) {
    ReportFixture f;
    f.h.type("a").press(kEsc);
    // Both flags start opposite to the expected results, so a call that never happened would fail
    // the test.
    bool first = true, second = false;
    f.h.run([&] {
        // The first call must use up the "a" although it answers false. If the key stayed in the
        // queue, the second call would meet it again and miss the Esc.
        first = escPressed(f.h.frame());
        second = escPressed(f.h.frame());
    });
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
}

}  // namespace
}  // namespace reelkeep::stats
