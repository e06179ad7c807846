/*
 * Runs the diagnostic program on a scripted keyboard and screen and reads the result back by row
 * and column. Each test first queues key presses and checks on the harness and then calls run,
 * which plays them in order while the program is waiting for keys. A script that runs out before
 * the program leaves gives no exit status, which is the normal end for the tests of the display.
 * The last two tests follow the two ways out after a double Esc.
 */
#include "diagnostics/glance.h"

#include <gtest/gtest.h>

#include "common/handoff_codec.h"
#include "common/screen.h"
#include "common/settings.h"
#include "support/harness.h"

namespace reelkeep::diagnostics {
namespace {

using testing::Harness;
using testing::kEsc;

class GlanceTest : public ::testing::Test {
  protected:
    GlanceTest() {
        // The work directory is left unset so that the screen has an empty one to show. The
        // lending directory is 47 characters long, more than the 30 columns it gets.
        common::Settings s;
        s.programDirectory = "/suite/bin/";
        s.dataDirectory = "/srv/reelkeep/data/";
        s.lendDirectory = "/" + std::string(40, 'l') + "/lend/";
        s.network = "NETBIOS";
        s.terminal = "7";
        s.sound = false;
        s.printer = "pipe:lp -d front";
        // The program reads the block, not the settings, so the values have to be carried over
        // before a test runs.
        common::fillBlockFromSettings(h.block(), s);
        h.frame().programName = kGlanceProgramName;
    }

    // Runs the program; its exit status, or nothing when the script ended.
    std::optional<int> run() {
        std::optional<int> status;
        h.run([&] { status = common::runProgram(h.frame(), glanceProgram()); });
        return status;
    }

    Harness h;
};

TEST_F(GlanceTest, ShowsTheBlocksMainValues) {
    h.then([&] {
        EXPECT_EQ(h.text(1, 7, 30), "  GLANCE - SUITE DIAGNOSTICS  ");
        // The label and its gap take 13 columns and the value 30, blanks included, which makes the
        // 43 read here.
        EXPECT_EQ(h.text(3, 2, 43), "PROGRAM DIR  /suite/bin/" + std::string(19, ' '));
        EXPECT_EQ(h.text(4, 15, 19), "/srv/reelkeep/data/");
        // A long directory keeps its end.
        EXPECT_EQ(h.text(6, 15, 30), "..." + std::string(21, 'l') + "/lend/");
        EXPECT_EQ(h.text(5, 15, 19), "(CURRENT DIRECTORY)");
        EXPECT_EQ(h.text(8, 2, 29), "PRINTER      pipe:lp -d front");
        EXPECT_EQ(h.text(3, 48, 24), "DISPLAY   GRAPHICS/COLOR");
        EXPECT_EQ(h.text(4, 48, 17), "NETWORK   NETBIOS");
        EXPECT_EQ(h.text(5, 48, 11), "TERMINAL  7");
        EXPECT_EQ(h.text(6, 48, 13), "SOUND     OFF");
        // Labels use attribute entry 21 and values entry 22.
        EXPECT_EQ(h.attributeAt(3, 2), h.block().attribute(21));
        EXPECT_EQ(h.attributeAt(3, 15), h.block().attribute(22));
        EXPECT_TRUE(h.row(23).starts_with("PRESS ANY KEY TO SEE ITS CODE - ESC TWICE LEAVES"));
    });
    // No Esc was pressed, so the script ends while the program still waits and there is no status.
    EXPECT_EQ(run(), std::nullopt);
}

TEST_F(GlanceTest, ColourPairsInTheirOwnAttributes) {
    struct Case {
        std::string display;
        std::string row;  // as it reads on screen
    };
    // Each row text is 24 characters: the first three samples, 7 wide with one blank between.
    for (const Case& c : {Case{"GRAPHICS/COLOR", " 14,0    15,0    15,4   "},
                          Case{"MONOCHROME", " 15,0    7,0     0,7    "}}) {
        const std::string& display = c.display;
        SCOPED_TRACE(display);
        h.block().displayMode = display;
        // The colours follow from the display mode, so the mode must be set first.
        common::fillColorScheme(h.block());
        h.then([&] {
            for (int pair = 1; pair <= 9; ++pair) {
                const int column = 2 + 8 * (pair - 1);
                const std::string name = std::to_string(h.block().colorNumbers[2 * pair - 1]) +
                                         "," + std::to_string(h.block().colorNumbers[2 * pair]);
                EXPECT_EQ(h.text(11, column + 1, static_cast<int>(name.size())), name) << pair;
                // All seven columns are checked, because the blanks around the numbers must carry
                // the pair's colours too.
                for (int c = column; c < column + 7; ++c)
                    EXPECT_EQ(h.attributeAt(11, c), h.block().colorNumbers[20 + pair]) << pair;
            }
            EXPECT_EQ(h.text(11, 74, 5), " BOX ");
            EXPECT_EQ(h.attributeAt(11, 74), 48);
            // The names above come from the same block entries as the screen's, so this fixed text
            // is what catches wrong entries.
            EXPECT_EQ(h.text(11, 2, 24), c.row);
        });
        run();
    }
}

TEST_F(GlanceTest, AllTwoHundredFiftySixCharacters) {
    h.then([&] {
        EXPECT_EQ(h.text(13, 2, 3), "  0");
        EXPECT_EQ(h.text(20, 2, 3), "224");
        for (int code = 0; code < 256; ++code) {
            // Code 200, for example, is in row 13 + 6 = 19 and column 7 + 2 * 8 = 23.
            const auto cell = h.video().at(13 + code / 32, 7 + 2 * (code % 32));
            EXPECT_EQ(cell.character, code);
            EXPECT_EQ(cell.attribute, h.block().attribute(22));
        }
    });
    run();
}

TEST_F(GlanceTest, KeyTestShowsEveryKeysCode) {
    struct Case {
        platform::Key key;
        std::string shown;
    };
    // Function, Alt and arrow keys have code 0 and are told apart by their scan code; the others
    // have scan 0. Esc is followed by another key, so the program does not leave. Code 130 has no
    // name of its own and shows as CHARACTER.
    const Case cases[] = {
        {testing::F(1), "CODE   0  SCAN  59  F1"},
        {testing::F(10), "CODE   0  SCAN  68  F10"},
        {testing::Alt(1), "CODE   0  SCAN 120  ALT-1"},
        {testing::Alt(10), "CODE   0  SCAN 129  ALT-0"},
        {testing::kUp, "CODE   0  SCAN  72  UP"},
        {testing::kLeft, "CODE   0  SCAN  75  LEFT"},
        {testing::kCtrlC, "CODE   3  SCAN   0  CTRL-C"},
        {testing::kCtrlD, "CODE   4  SCAN   0  CTRL-D"},
        {testing::kEnter, "CODE  13  SCAN   0  ENTER"},
        {testing::kBackspace, "CODE   8  SCAN   0  BACKSPACE"},
        {platform::character('a'), "CODE  97  SCAN   0  'a'"},
        {kEsc, "CODE  27  SCAN   0  ESC  (ESC AGAIN LEAVES)"},
        {platform::Key{130, 0}, "CODE 130  SCAN   0  CHARACTER"},
    };
    for (const auto& c : cases) {
        // One check is queued behind each key. They run only inside run below, so cases must live
        // until then.
        h.press(c.key).then([&] {
            // The whole rest of the row, so nothing of a longer earlier
            // name stays behind.
            const std::string expected = c.shown + std::string(69 - c.shown.size(), ' ');
            EXPECT_EQ(h.text(21, 12, 69), expected);
        });
    }
    run();
    // Caps Lock is off here, so a letter shows as typed.
    EXPECT_FALSE(h.keyboard().capsLock());
}

TEST_F(GlanceTest, EscTwiceSwitchesToTheMainMenu) {
    // The two Escs are split by a letter, so no program may have been started at this point.
    h.press({kEsc, platform::character('x'), kEsc}).then([&] {
        EXPECT_TRUE(h.programs().started.empty());
    });
    // This Esc directly follows the last one and completes the pair.
    h.press(kEsc);
    // The harness throws in place of starting the other program, so run does not return a status.
    EXPECT_THROW(run(), testing::ProgramStarted);
    ASSERT_EQ(h.programs().started.size(), 1u);
    EXPECT_EQ(h.programs().started[0].path, "/suite/bin/HUB.EXE");
    // The main menu must receive the whole block unchanged.
    EXPECT_EQ(common::decodeHandOff(h.programs().started[0].handOff), h.block());
    EXPECT_EQ(h.text(1, 7, 27), "  PROCEEDING TO MAIN MENU  ");
}

TEST_F(GlanceTest, EscTwiceEndsWithoutAMainMenuProgram) {
    // With HUB.EXE listed as missing the switch cannot happen; the program then ends normally and
    // shows no error.
    h.programs().missing.push_back("/suite/bin/HUB.EXE");
    h.press({kEsc, kEsc});
    EXPECT_EQ(run(), common::kEndedNormally);
    EXPECT_FALSE(h.shows("ERROR DETECTED"));
}

}  // namespace
}  // namespace reelkeep::diagnostics
