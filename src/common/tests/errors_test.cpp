/*
 * Runs the error screen against a scripted keyboard and reads back the screen cells, colours,
 * sounds and started programs. Each test first puts the error position into the frame and queues
 * keys and looks on the harness; show() then plays that script while errorScreen runs. A look
 * queued with then() happens at its place between the keys, when the screen is already drawn and
 * the next key has not been taken. The choice returned, or a thrown ProgramStarted, tells how the
 * screen was left.
 */
#include "common/errors.h"

#include <gtest/gtest.h>

#include "common/handoff_codec.h"
#include "common/settings.h"
#include "platform/glyphs.h"
#include "support/harness.h"

namespace reelkeep::common {
namespace {

namespace glyph = platform::glyph;

using testing::Harness;
using testing::kEnter;
using testing::kEsc;

// The speaker records what it was asked to play as text, so the comparison is letter for letter,
// spaces included.
constexpr std::string_view kTune = "mB o3 t116 l16;D O2 E";

class ErrorScreenTest : public ::testing::Test {
  protected:
    ErrorScreenTest() {
        fillBlockFromSettings(h.block(), Settings{});
        h.block().programDirectory = "/suite/";
        // The two numbers follow the error code on the screen: code 53 with this position is shown
        // as 53/3/12.
        h.frame().errors = {"/data/PATRA-1.FIL", 3, 12};
    }

    // Shows the screen for the failure; the choice, or nothing when the
    // script ended first.
    std::optional<ErrorChoice> show(const Failure& failure) {
        std::optional<ErrorChoice> choice;
        // The choice is set only if errorScreen returns. An exception such as ProgramStarted
        // passes through run() to the caller, which the test of the D key relies on.
        h.run([&] { choice = errorScreen(h.frame(), failure); });
        return choice;
    }

    Harness h;
};

TEST_F(ErrorScreenTest, ShowsTheFailureWithItsFile) {
    h.then([&] {
        EXPECT_EQ(h.text(1, 7, 18), "  ERROR DETECTED  ");
        EXPECT_EQ(h.text(1, 1, 6), std::string(6, glyph::kSingleHorizontal));
        EXPECT_EQ(h.row(22), std::string(80, glyph::kSingleHorizontal));
        // Rows and columns count from 1. Each value is written with a blank on either side, so the
        // number starts its colour at column 26 although its first digit stands at 27.
        EXPECT_EQ(h.text(3, 1, 72),
                  "           ERROR NUMBER:  53/3/12    FILE NOT FOUND - /data/PATRA-1.FIL ");
        EXPECT_EQ(h.row(4), std::string(80, ' '));
        EXPECT_EQ(h.text(5, 1, 31), "         ON LINE NUMBER:  1073 ");
        EXPECT_EQ(h.text(7, 1, 35), "             IN PROGRAM:  PATR.EXE ");
        EXPECT_EQ(h.row(9), std::string(80, ' '));
        EXPECT_EQ(h.text(10, 1, 74),
                  "Record the above information and refer to your user's manual (Appendix F).");
        EXPECT_EQ(h.text(12, 1, 26), std::string("Press [ENTER] to reset...") + glyph::kFullBlock);
        EXPECT_EQ(h.text(23, 1, 75),
                  "Note:  If you can't reset from this error by pressing [ENTER], press [X] to");
        EXPECT_EQ(h.text(24, 1, 22), "re-start the program. ");
        // Labels in colour numbers 1, 2, values and the error text in 5, 6,
        // the block in 9, 10.
        EXPECT_EQ(h.attributeAt(3, 1), 14);
        EXPECT_EQ(h.attributeAt(3, 26), 79);
        EXPECT_EQ(h.attributeAt(3, 37), 79);
        EXPECT_EQ(h.attributeAt(5, 26), 79);
        EXPECT_EQ(h.attributeAt(7, 14), 14);
        EXPECT_EQ(h.attributeAt(12, 26), 143);
        EXPECT_EQ(h.attributeAt(23, 1), 14);
        EXPECT_EQ(h.attributeAt(24, 1), 14);
        // Afterwards the colours are back to pair 3, 4.
        EXPECT_EQ(h.video().foreground(), 15);
        EXPECT_EQ(h.video().background(), 0);
    });
    h.press(kEnter);
    EXPECT_EQ(show({53, 1073, "", ""}), ErrorChoice::Reset);
}

TEST_F(ErrorScreenTest, DeviceFailureHasItsOwnLine) {
    // Without a file name and with a device in the failure, the screen shows a device row instead
    // of a name after the error text.
    h.frame().errors = {"", 0, 1};
    h.then([&] {
        EXPECT_EQ(h.text(3, 1, 49), "           ERROR NUMBER:  27/0/1    OUT OF PAPER ");
        EXPECT_EQ(h.text(9, 1, 32), "           ERROR DEVICE:  LPT1: ");
        EXPECT_EQ(h.attributeAt(9, 27), 79);
        // The device row pushes the rest down by two: this sentence moves from row 10 to 12 and
        // the prompt from row 12 to 14.
        EXPECT_EQ(h.text(12, 1, 12), "Record the a");
        EXPECT_EQ(h.text(14, 1, 26), std::string("Press [ENTER] to reset...") + glyph::kFullBlock);
    });
    h.press(kEsc);
    EXPECT_EQ(show({27, 20, "LPT1:", ""}), ErrorChoice::Reset);
}

TEST_F(ErrorScreenTest, DeviceLineNamesTheDestinationAndReasonWithinItsRow) {
    h.frame().errors = {"", 0, 1};
    const std::string device = "LPT1: /dev/usb/lp0: No such device";
    const std::string longDevice =
        "LPT1: lp -d frontdesk: the print command failed: lp: "
        "The printer or class does not exist.";
    // The device text has 34 characters, so 37 cells hold its leading blank, the text, its closing
    // blank and one untouched cell.
    h.then([&] { EXPECT_EQ(h.text(9, 26, 37), " " + device + "  "); });
    h.press(kEsc);
    EXPECT_EQ(show({68, 0, device, ""}), ErrorChoice::Reset);
    h.then([&] {
        // Columns 26 to 80 are 55 cells. Two go to the blanks, which leaves 53 characters of the
        // reason; a longer one would wrap into row 10, which must stay empty.
        EXPECT_EQ(h.text(9, 26, 55), " " + longDevice.substr(0, 53) + " ");
        EXPECT_EQ(h.row(10), std::string(80, ' '));
    });
    h.press(kEsc);
    EXPECT_EQ(show({25, 0, longDevice, ""}), ErrorChoice::Reset);
}

TEST_F(ErrorScreenTest, FaultOfTheProgramItself) {
    // A code without a text shows only its number; the fault's description
    // stands on a line of its own.
    h.frame().errors = {"", 1, 1};
    h.then([&] {
        EXPECT_EQ(h.text(3, 1, 40), "           ERROR NUMBER:  99/1/1        ");
        EXPECT_EQ(h.text(5, 1, 29), "         ON LINE NUMBER:  90 ");
        EXPECT_EQ(h.text(17, 1, 40), "           ERROR DETAIL:  vector::at    ");
    });
    h.press(kEnter);
    EXPECT_EQ(show(failureOf(std::out_of_range("vector::at"))), ErrorChoice::Reset);
}

TEST_F(ErrorScreenTest, LongFileNameKeepsItsEndAndStaysOffTheNextLabel) {
    // The name has 163 characters. From column 37 of row 3 to the end of row 4 there are 124
    // cells; the error text takes 13, the dots 3 and the closing blank 1, so the last 107
    // characters of the name remain.
    const std::string file = "/" + std::string(150, 'd') + "/PATRB-2.FIL";
    h.frame().errors = {file, 3, 12};
    h.then([&] {
        const std::string shown = h.text(3, 37, 44) + h.row(4);
        EXPECT_TRUE(shown.starts_with(" DISK FULL - ...ddd")) << shown;
        EXPECT_TRUE(shown.ends_with("d/PATRB-2.FIL ")) << shown;
        EXPECT_EQ(h.text(5, 1, 25), "         ON LINE NUMBER: ");
    });
    h.press(kEnter);
    show({61, 1083, "", ""});
}

TEST(ErrorTexts, EveryCodeOfTheTable) {
    struct Case {
        int code;
        std::string text;
    };
    // Codes 53, 61, 62, 71 and 72 add the file name; the other known codes leave it out even when
    // one is given. Codes without a text give an empty string, with no surrounding blanks.
    const Case cases[] = {
        {6, " OVERFLOW "},
        {7, " OUT OF MEMORY "},
        {11, " DIVISION BY ZERO "},
        {14, " OUT OF STRING SPACE "},
        {24, " DEVICE TIMEOUT "},
        {25, " DEVICE FAULT "},
        {27, " OUT OF PAPER "},
        {53, " FILE NOT FOUND - KEYS.FIL "},
        {61, " DISK FULL - KEYS.FIL "},
        {62, " INPUT PAST END - KEYS.FIL "},
        {68, " DEVICE UNAVAILABLE "},
        {70, " DISK WRITE PROTECT "},
        {71, " DISK NOT READY - KEYS.FIL "},
        {72, " DISK MEDIA ERROR - KEYS.FIL "},
        {0, ""},
        {63, ""},
        {99, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(errorText(c.code, "KEYS.FIL"), c.text) << c.code;
}

TEST_F(ErrorScreenTest, TuneUnlessTheSoundIsOff) {
    // Only the exact word OFF silences the tune; an empty switch counts as on.
    for (const std::string sound : {"ON", "", "OFF"}) {
        SCOPED_TRACE(sound);
        // The harness lives through the whole loop, so the sounds of the previous round must be
        // cleared before they are counted.
        h.speaker().played.clear();
        h.block().soundSwitch = sound;
        h.press(kEnter);
        show({53, 1, "", ""});
        const std::vector<std::string> expected =
            sound == "OFF" ? std::vector<std::string>{}
                           : std::vector<std::string>{std::string(kTune)};
        EXPECT_EQ(h.speaker().played, expected);
    }
}

TEST_F(ErrorScreenTest, KeysOfTheScreen) {
    struct Case {
        std::string typed;
        std::optional<ErrorChoice> choice;
        int bells;
    };
    // A refused key rings and leaves the screen waiting: \"q 1\" rings three times before Enter
    // resets. In the last row the script ends without an answer, so there is no choice.
    const Case cases[] = {
        {"\r", ErrorChoice::Reset, 0},    {"\x1b", ErrorChoice::Reset, 0},
        {"x", ErrorChoice::Exit, 0},      {"X", ErrorChoice::Exit, 0},
        {"q 1\r", ErrorChoice::Reset, 3}, {"?\t", std::nullopt, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        h.speaker().played.clear();
        // With the tune off, whatever was played is a bell, so the size of the list is the count
        // of refused keys. The bell itself still sounds under OFF.
        h.block().soundSwitch = "OFF";
        h.type(c.typed);
        EXPECT_EQ(show({53, 1, "", ""}), c.choice);
        EXPECT_EQ(static_cast<int>(h.speaker().played.size()), c.bells);
        // Leaving by X wipes the screen to attribute 7, and no part of the error may remain on it.
        if (c.choice == ErrorChoice::Exit) {
            EXPECT_FALSE(h.shows("ERROR"));
            EXPECT_EQ(h.attributeAt(3, 1), 7);
        }
    }
    // An extended key rings the bell too.
    h.speaker().played.clear();
    h.press(testing::F(1)).press(kEnter);
    EXPECT_EQ(show({53, 1, "", ""}), ErrorChoice::Reset);
    EXPECT_EQ(h.speaker().played, std::vector<std::string>{"bell"});
}

TEST_F(ErrorScreenTest, DStartsTheDiagnosticProgramWithTheBlock) {
    for (const std::string key : {"d", "D"}) {
        SCOPED_TRACE(key);
        h.programs().started.clear();
        // A value other than the default makes the comparison of the decoded block below show that
        // real contents were handed over.
        h.block().customerNumber = 42;
        h.type(key);
        // The harness reports a started program by throwing, so the error screen never returns a
        // choice here.
        EXPECT_THROW(show({53, 1, "", ""}), testing::ProgramStarted);
        ASSERT_EQ(h.programs().started.size(), 1u);
        EXPECT_EQ(h.programs().started[0].path, "/suite/GLANCE.EXE");
        EXPECT_EQ(decodeHandOff(h.programs().started[0].handOff), h.block());
        // No message screen: the error screen stays.
        EXPECT_TRUE(h.shows("ERROR NUMBER"));
    }
}

TEST_F(ErrorScreenTest, DiagnosticProgramThatCannotStart) {
    // Makes the start fail, so pressing D comes back to the same screen with a message in row 19,
    // and Enter must still work afterwards.
    h.programs().missing.push_back("/suite/GLANCE.EXE");
    h.type("d").then([&] {
        EXPECT_EQ(h.text(19, 1, 37), " CANNOT START /suite/GLANCE.EXE (ERRO");
        EXPECT_TRUE(h.row(19).starts_with(" CANNOT START /suite/GLANCE.EXE (ERROR 53) "));
        EXPECT_EQ(h.attributeAt(19, 2), 79);
        // The failure itself is still on the screen.
        EXPECT_EQ(h.text(3, 26, 9), " 53/3/12 ");
    });
    h.press(kEnter);
    EXPECT_EQ(show({53, 1073, "", ""}), ErrorChoice::Reset);
}

}  // namespace
}  // namespace reelkeep::common
