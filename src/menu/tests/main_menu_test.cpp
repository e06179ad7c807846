// The main menu: its screen, the programs it starts with the block, the way
// out of the suite, and the block it fills once when started by hand.

#include <gtest/gtest.h>

#include "common/handoff_codec.h"
#include "data/access.h"
#include "data/options.h"
#include "menu/tests/menu_fixture.h"
#include "tools/starter_files.h"

namespace reelkeep::menu {
namespace {

using testing::MenuFixture;
using namespace reelkeep::testing;
namespace setting = common::setting;

TEST(MainMenu, ShowsTheProgramsUnderTheCompanyName) {
    MenuFixture f;
    f.h.block().companySettings[data::company::kName] = "MAIN STREET VIDEO";
    // The timeout lets the menu's look for a typed-ahead selection find nothing. The menu is
    // painted after that, so the checks belong in the step that follows.
    f.h.timeout().then([&] {
        EXPECT_EQ(f.h.text(1, 9, 29), "MAIN STREET VIDEO - MAIN MENU");
        EXPECT_EQ(f.h.text(1, 63, 10), "12-22-2026");
        EXPECT_EQ(f.h.row(4).substr(0, 28), "    1 - Customer Maintenance");
        EXPECT_EQ(f.h.row(5).substr(0, 32), "    2 - Movie Statistics Reports");
        // Row 6 stays blank, because the entry with selection 2 moves the row on by two.
        EXPECT_EQ(f.h.row(7).substr(0, 25), "    3 - Suite Diagnostics");
        EXPECT_EQ(f.h.row(8).substr(0, 31), "    4 - Re-index Customer Files");
        EXPECT_EQ(f.h.row(11).substr(0, 23), "[Esc] - Leave the Suite");
        EXPECT_EQ(f.h.text(24, 1, 20), "Enter Selection -> (");
    });
    // The script runs out while the menu waits for a selection, so the run ends without an exit
    // status.
    EXPECT_FALSE(f.run().exitStatus);
}

TEST(MainMenu, ALongCompanyNameIsCutBeforeTheDate) {
    MenuFixture f;
    f.h.block().companySettings[data::company::kName] = std::string(60, 'Q');
    f.h.timeout().then([&] {
        // Of the 50 columns, "MAIN MENU" takes 9 and " - " takes 3, which leaves 38 for the
        // company name.
        EXPECT_EQ(f.h.text(1, 9, 50), std::string(38, 'Q') + " - MAIN MENU");
        EXPECT_EQ(f.h.text(1, 63, 10), "12-22-2026");
    });
    f.run();
}

TEST(MainMenu, EachSelectionStartsItsProgramWithItsMessage) {
    struct Case {
        const char* typed;
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"1", "/progs/PATR.EXE", "PROCEEDING TO CUSTOMER MAINTENANCE"},
        {"2", "/progs/TALLY.EXE", "PROCEEDING TO MOVIE STATISTICS"},
        {"3", "/progs/GLANCE.EXE", "PROCEEDING TO SUITE DIAGNOSTICS"},
        {"4", "/progs/ARRANGE.EXE", "PROCEEDING TO RE-INDEX MENU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A selection ends the run, so each case needs a fixture and a script of its own.
        MenuFixture f;
        f.h.timeout().type(c.typed);
        const auto outcome = f.run();
        ASSERT_TRUE(outcome.started);
        // The path is the block's program directory joined with the file of the menu entry.
        EXPECT_EQ(outcome.started->path, c.path);
        EXPECT_TRUE(f.h.shows(c.message)) << f.h.screen();
    }
}

TEST(MainMenu, OtherKeysAreRefusedAndEscLeavesTheSuite) {
    MenuFixture f;
    // 5 is above the largest selection, Enter gives an empty answer and 0 is below the smallest.
    // None of them may end the loop; Esc then does.
    f.h.timeout().type("5").press(kEnter).type("0").press(kEsc);
    const auto outcome = f.run();
    EXPECT_EQ(outcome.exitStatus, common::kEndedNormally);
    EXPECT_FALSE(outcome.started);
    // Checked on the recorder itself, to show that the refused keys did not start anything on the
    // way.
    EXPECT_TRUE(f.h.programs().started.empty());
}

TEST(MainMenu, ASelectionTypedAheadStartsItsProgramUnpainted) {
    MenuFixture f;
    // Without a timeout in front, the key is already waiting when the menu looks for type-ahead,
    // so start() throws before paint() is reached.
    f.h.type("2");
    const auto outcome = f.run();
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.started->path, "/progs/TALLY.EXE");
    // The line for leaving is part of each painted menu, so its absence shows that nothing was
    // drawn.
    EXPECT_FALSE(f.h.shows("Leave the Suite"));
}

// The block goes on whole; only the marks that would send the started
// program back to another program than the menu are taken out.
TEST(MainMenu, HandsTheBlockOnSoThatTheProgramComesBack) {
    MenuFixture f;
    auto& block = f.h.block();
    block.settings[setting::kReturnMarker] = "TALLY5";
    block.settings[setting::kCallerId] = "LEND";
    block.customerNumber = 27;
    block.storeText = "2";
    block.macros[3] = "RENTAL";
    // Copied after the fields are set and changed in the two cleared settings alone. Comparing
    // whole blocks then catches any other field the menu drops or alters, such as the customer
    // number or the macro.
    common::HandOffBlock expected = block;
    expected.settings[setting::kReturnMarker].clear();
    expected.settings[setting::kCallerId].clear();

    f.h.timeout().type("1");
    const auto outcome = f.run();
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(common::decodeHandOff(outcome.started->handOff), expected);
}

// Starting the program fails after the menu has given up control by a throw, so this also shows
// that the screen loop can run the same menu again.
TEST(MainMenu, AMissingProgramShowsTheErrorScreenAndItsResetTheMenu) {
    MenuFixture f;
    f.h.programs().missing = {"/progs/TALLY.EXE"};
    f.h.timeout().type("2");
    f.h.then([&] {
        EXPECT_TRUE(f.h.shows("ERROR DETECTED"));
        EXPECT_TRUE(f.h.shows("FILE NOT FOUND - /progs/TALLY.EXE"));
        EXPECT_TRUE(f.h.shows("HUB.EXE"));
    });
    // Enter is the reset. The menu then runs from its beginning, with a new look for type-ahead,
    // which the timeout leaves empty before the screen is painted.
    f.h.press(kEnter).timeout();
    f.h.then([&] { EXPECT_TRUE(f.h.shows("Leave the Suite")); });
    f.h.timeout().type("1");
    const auto outcome = f.run();
    ASSERT_TRUE(outcome.started);
    // The outcome holds the last start recorded, here the one made from the menu after the reset.
    EXPECT_EQ(outcome.started->path, "/progs/PATR.EXE");
}

// Started by hand the menu puts the data directory's settings files in the
// block; started by a program of the suite it keeps the block as handed,
// whatever the files say meanwhile.
TEST(MainMenu, ReadsTheDataDirectoryOnlyWhenStartedByHand) {
    // The first half has no received block, which makes the start one by hand; the second half
    // sets one, and the same kind of files must then be ignored.
    MenuFixture f;
    {
        platform::ErrorContext errors;
        data::DataFiles files(f.dir.prefix(), false, errors);
        tools::StarterFiles starter = tools::starterFiles("12-22-2026");
        // A mark set here by hand, for the check after the run to find in the block: it has to
        // travel through the skip table's file and the hand-off.
        data::skipMark(starter.skipTable, 1, 3) = data::skip::kSkipped;
        tools::writeStarterFiles(files, starter);
    }
    f.h.timeout().type("1");
    const auto byHand = f.run();
    ASSERT_TRUE(byHand.started);
    // The block is decoded from what the started program was given, so the checks cover the
    // encoding as well as the reading of the files.
    const common::HandOffBlock filled = common::decodeHandOff(byHand.started->handOff);
    EXPECT_EQ(filled.companySettings[data::company::kName], "REELKEEP VIDEO");
    EXPECT_EQ(filled.options, tools::starterFiles("12-22-2026").options);
    EXPECT_FALSE(filled.dailyValues[1].empty());
    EXPECT_TRUE(data::isSkipped(filled.skipTable, 1, 3));

    MenuFixture handed;
    handed.h.block().companySettings[data::company::kName] = "AS HANDED";
    // Encoded after the name is set, since the received block is a snapshot. Its presence is what
    // makes the menu skip its start-up reading.
    handed.h.programs().handOffReceived = common::encodeHandOff(handed.h.block());
    {
        platform::ErrorContext errors;
        data::DataFiles files(handed.dir.prefix(), false, errors);
        // These files carry the company name "REELKEEP VIDEO", so reading them would replace "AS
        // HANDED" and the comparison would fail.
        tools::writeStarterFiles(files, tools::starterFiles("12-22-2026"));
    }
    handed.h.timeout().type("1");
    const auto fromSibling = handed.run();
    ASSERT_TRUE(fromSibling.started);
    EXPECT_EQ(common::decodeHandOff(fromSibling.started->handOff), handed.h.block());
}

}  // namespace
}  // namespace reelkeep::menu
