/*
 * Plays scripts of keys and screen checks against the break screen, the command screen and the
 * password check. Keys and callbacks are queued on the harness in the order they are to happen,
 * and the prompt is started last, so a callback sees the screen as the keys before it left it.
 * Jumps out of a prompt are exceptions, which runJump turns into values to compare. The harness
 * must be prepared before the first prompt, since colours, line styles and bell are read from its
 * block.
 */
#include "common/prompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "common/jumps.h"
#include "common/screen.h"
#include "platform/glyphs.h"
#include "support/harness.h"

namespace reelkeep::common {
namespace {

namespace glyph = platform::glyph;

using namespace reelkeep::testing;

// None means the code returned normally; ScriptEnd means it was still asking when the queued keys
// ran out.
enum class Jump { None, Reset, Exit, ScriptEnd };

// The attribute numbers expected further down, such as 14, 79 and 143, belong to the colour scheme
// filled in here.
void prepare(Harness& h) {
    h.block().displayMode = kColorDisplay;
    fillColorScheme(h.block());
    fillLineStyles(h.block());
    h.block().bell = "\a";
}

// Runs the code and tells which jump, if any, it left by.
Jump runJump(Harness& h, const std::function<void()>& code) {
    Jump jump = Jump::None;
    const bool returned = h.run([&] {
        try {
            code();
        } catch (const ResetToFirstScreen&) {
            jump = Jump::Reset;
        } catch (const ExitToSystem&) {
            jump = Jump::Exit;
        }
    });
    // When the script runs out, jump is still None, as after a normal return; only the harness's
    // result tells the two apart.
    return returned ? jump : Jump::ScriptEnd;
}

// Counts exact matches only, so other sounds played in between do not disturb a test.
int count(const std::vector<std::string>& played, const std::string& what) {
    return static_cast<int>(std::count(played.begin(), played.end(), what));
}

// ---- Break screen -----------------------------------------------------------

TEST(BreakScreen, OnlyCapitalXEndsTheProgram) {
    struct Case {
        const char* what;
        Key key;
        Jump jump;
    };
    // Alt-X carries no character, only the 45 as its second number, so it must not be taken for a
    // capital X.
    const Case cases[] = {
        {"capital X", platform::character('X'), Jump::Exit},
        {"lower-case x", platform::character('x'), Jump::Reset},
        {"Enter", kEnter, Jump::Reset},
        {"Esc", kEsc, Jump::Reset},
        {"a function key", F(1), Jump::Reset},
        {"Alt-X", Key{0, 45}, Jump::Reset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        prepare(h);
        h.press(c.key);
        EXPECT_EQ(runJump(h, [&] { breakScreen(h.frame()); }), c.jump);
    }
}

TEST(BreakScreen, ClearsRingsAndAsksFromTheTop) {
    Harness h;
    prepare(h);
    // Something has to be on the screen first, or the check that it was cleared would prove
    // nothing.
    titleFrame(h.frame(), "SOME SCREEN", line::kDouble);
    h.then([&] {
        EXPECT_EQ(h.text(1, 1, 15), "CTRL-C PRESSED ");
        EXPECT_EQ(h.row(2), std::string(80, ' '));
        EXPECT_EQ(h.text(3, 1, 67),
                  "PRESS [X] TO EXIT TO SYSTEM - OR - ANY OTHER KEY TO RESUME PROGRAM ");
        EXPECT_FALSE(h.shows("SOME SCREEN"));
        EXPECT_EQ(h.attributeAt(1, 1), 14);  // pair 1, 2
        EXPECT_EQ(h.speaker().played, std::vector<std::string>{"bell"});
    });
    h.press(kEnter);
    EXPECT_EQ(runJump(h, [&] { breakScreen(h.frame()); }), Jump::Reset);
}

// ---- Operating-system command screen ----------------------------------------

class CommandScreen : public ::testing::Test {
  protected:
    void SetUp() override { prepare(h); }

    Jump run() {
        return runJump(h, [&] { dosFunctionScreen(h.frame()); });
    }
    // The password box for this screen has the same words in its caption, so a test with a
    // required level looks for the field's prompt instead.
    bool showsCommandScreen() const { return h.shows("PERFORM DOS FUNCTION"); }

    Harness h;
};

TEST_F(CommandScreen, ShowsWhereCommandsRunAndHowToComeBack) {
    // Read from the running test, since the screen shows the process's real current directory.
    const std::string directory = std::filesystem::current_path().string();
    h.then([&] {
        EXPECT_EQ(h.text(1, 7, 24), "  PERFORM DOS FUNCTION  ");
        EXPECT_EQ(h.text(3, 1, 29 + directory.size()), "Current drive and directory: " + directory);
        // The field's cursor block stands on the prompt's last blank.
        EXPECT_EQ(h.text(5, 1, 32), std::string("Enter DOS function to perform:") +
                                        glyph::kFullBlock + glyph::kFillerBar);
        // The prompt's text is 30 characters long, which puts the cursor in column 31.
        EXPECT_EQ(h.attributeAt(5, 31), 143);
        EXPECT_EQ(
            h.row(9),
            "Pressing [ENTER] without a command will cause you to exit to DOS.  To return    ");
        EXPECT_EQ(h.text(10, 1, 48), "to the program, enter \"EXIT\" at the DOS prompt. ");
        EXPECT_EQ(h.text(24, 1, 14), "[Esc] = Exit. ");
        EXPECT_EQ(h.attributeAt(24, 1), 14);
    });
    h.press(kEsc);
    // Esc in the field goes back to the first screen with neither a command nor a shell started.
    EXPECT_EQ(run(), Jump::Reset);
    EXPECT_TRUE(h.programs().commands.empty());
    EXPECT_EQ(h.programs().shells, 0);
}

TEST_F(CommandScreen, RunsTheTypedCommandAndWaitsForEnterOrEsc) {
    // What the harness writes to the screen when a command is run.
    h.programs().commandOutput = "total 0\nreport.prn\n";
    // Typed without Shift and run as typed: host commands are case-sensitive.
    h.type("ls -l /tmp").press(kEnter).then([&] {
        EXPECT_EQ(h.programs().commands, std::vector<std::string>{"ls -l /tmp"});
        // What the command wrote stays in view above the prompt.
        EXPECT_EQ(h.text(1, 1, 7), "total 0");
        EXPECT_EQ(h.text(2, 1, 10), "report.prn");
        EXPECT_FALSE(showsCommandScreen());
        // The text takes 38 columns, the cursor block stands in column 39 and 41 blanks fill the
        // row up to 80.
        EXPECT_EQ(h.row(25), std::string("Press [ENTER] to return to Reelkeep...") +
                                 glyph::kFullBlock + std::string(41, ' '));
        EXPECT_EQ(h.attributeAt(25, 1), 14);
        EXPECT_EQ(h.attributeAt(25, 39), 143);  // colour 31: blinking bright white
        // The block in column 39 is drawn as a character; the display's own cursor stays hidden.
        EXPECT_FALSE(h.video().cursorVisible());
    });
    // Other keys only ring the bell.
    h.type("a").press(F(1)).press(kCtrlC).then([&] {
        // One bell each for the letter, the function key and Ctrl-C, which does not lead to the
        // break screen here as it does in the command field.
        EXPECT_EQ(count(h.speaker().played, "bell"), 3);
        EXPECT_FALSE(showsCommandScreen());
    });
    h.press(kEnter).then([&] { EXPECT_TRUE(showsCommandScreen()); });
    // Esc after a command also comes back to the screen; Esc in the field
    // leaves it.
    h.type("pwd").press(kEnter).press(kEsc).then([&] { EXPECT_TRUE(showsCommandScreen()); });
    h.press(kEsc);
    EXPECT_EQ(run(), Jump::Reset);
    EXPECT_EQ(h.programs().commands, (std::vector<std::string>{"ls -l /tmp", "pwd"}));
}

TEST(CommandScreenLetters, CommandsArriveAsTypedWhateverTheLettersSetting) {
    using platform::Letters;
    for (const Letters letters : {Letters::Capitals, Letters::CapsLock, Letters::AsTyped}) {
        SCOPED_TRACE(static_cast<int>(letters));
        Harness h;
        prepare(h);
        // The mixed case of the command below would give away a conversion in either direction.
        h.keyboard().setLetters(letters);
        // The first Enter runs the command, the second returns from its output, and Esc leaves the
        // screen.
        h.type("grep -i Smith").press(kEnter).press(kEnter).press(kEsc);
        EXPECT_EQ(runJump(h, [&] { dosFunctionScreen(h.frame()); }), Jump::Reset);
        EXPECT_EQ(h.programs().commands, std::vector<std::string>{"grep -i Smith"});
    }
}

// The command screen can read any file the programs' user can, the
// settings with the master password among them: with level.dos set, it asks
// for the password first, and a refusal runs no command.
TEST_F(CommandScreen, ARequiredLevelIsAskedBeforeAnyCommandRuns) {
    // Level 1 is met by the password in company setting 29, set on the next line.
    h.block().requiredLevels[slot::kDosFunction] = "1";
    h.block().companySettings[29] = "ALPHA";
    h.then([&] {
        EXPECT_TRUE(h.shows("PERFORM DOS FUNCTION")) << "the password box's caption";
        EXPECT_TRUE(h.shows("ENTER PASSWORD:"));
        EXPECT_FALSE(h.shows("Enter DOS function to perform:"));
    });
    // Giving up the password leads back to the first screen just as leaving the command screen
    // does.
    h.press(kEsc);
    EXPECT_EQ(run(), Jump::Reset);
    EXPECT_TRUE(h.programs().commands.empty());

    // A second visit on the same harness: the password is asked for anew, and the right one opens
    // the command field.
    h.type("ALPHA").press(kEnter).then(
        [&] { EXPECT_TRUE(h.shows("Enter DOS function to perform:")); });
    h.type("id").press(kEnter).press(kEnter).press(kEsc);
    EXPECT_EQ(run(), Jump::Reset);
    EXPECT_EQ(h.programs().commands, std::vector<std::string>{"id"});
}

TEST_F(CommandScreen, NoCommandOpensTheShellAndComesStraightBack) {
    // No key is queued between this Enter and the check, so the shell's return must bring the
    // screen back without the wait that follows a command.
    h.press(kEnter).then([&] {
        EXPECT_EQ(h.programs().shells, 1);
        EXPECT_TRUE(showsCommandScreen());
    });
    h.press(kEsc);
    EXPECT_EQ(run(), Jump::Reset);
    EXPECT_TRUE(h.programs().commands.empty());
}

TEST_F(CommandScreen, CtrlDStartsAfreshAndCtrlCLeadsToTheBreakScreen) {
    h.type("rm").press(kCtrlD).then([&] {
        // The two typed letters are gone: the cursor is back in the field's first column, 31, with
        // filler after it.
        EXPECT_EQ(h.text(5, 31, 3),
                  std::string(1, glyph::kFullBlock) + std::string(2, glyph::kFillerBar));
        EXPECT_TRUE(h.programs().commands.empty());
    });
    // Ctrl-C leaves for the break screen, whose own rule then applies: the capital X ends the
    // program.
    h.press(kCtrlC).then([&] { EXPECT_TRUE(h.shows("CTRL-C PRESSED")); });
    h.type("X");
    EXPECT_EQ(run(), Jump::Exit);
    EXPECT_TRUE(h.programs().commands.empty());
}

// ---- Password check ---------------------------------------------------------

class PasswordCheck : public ::testing::Test {
  protected:
    // Company settings 29 to 31 hold the passwords of levels 1 to 3, and the tested slot asks for
    // level 2. Tests with a loop call this again to refill the block and switch Caps Lock off
    // between rounds.
    void SetUp() override {
        prepare(h);
        h.keyboard().setCapsLock(false);
        auto& company = h.block().companySettings;
        company[29] = "ALPHA";
        company[30] = "bravo";
        company[31] = "CHARLIE";
        h.block().requiredLevels[slot::kEditCustomers] = "2";
    }

    // Runs one check of the edit slot; nullopt when it ended the program.
    std::optional<bool> check() {
        std::optional<bool> accepted;
        const Jump jump = runJump(h, [&] {
            accepted = checkPassword(h.frame(), slot::kEditCustomers, "EDIT CUSTOMERS", 12, 1);
        });
        // The result is also empty when the script runs out, so this flag is what proves that the
        // program was ended.
        exitJump = jump == Jump::Exit;
        return accepted;
    }

    Harness h;
    bool exitJump = false;
};

TEST_F(PasswordCheck, LevelsUpToTheRequiredOneAndTheMasterPasswordAreAccepted) {
    using platform::Letters;
    struct Case {
        Letters letters;
        const char* typed;  // as the user types it, Caps Lock being switched on
        bool accepted;
    };
    // What arrives must equal the stored password as it is or put into capitals; the typed text is
    // not converted for the comparison. So BRAVO opens the stored bravo, but alpha does not open
    // the stored ALPHA. A password of a lower level than the required one is enough.
    const Case cases[] = {
        {Letters::Capitals, "alpha", true},     // level 1
        {Letters::Capitals, "Alpha", true},     // with Shift: capitals all the same
        {Letters::Capitals, "bravo", true},     // level 2, stored in lower case
        {Letters::Capitals, "quilmore", true},  // master password
        {Letters::Capitals, "charlie", false},  // level 3 is not enough
        {Letters::Capitals, "alph", false},
        {Letters::Capitals, "alphaa", false},
        {Letters::CapsLock, "ALPHA", false},  // typed with Shift: arrives in lower case
        {Letters::CapsLock, "BRAVO", true},   // arrives as stored
        {Letters::AsTyped, "bravo", true},
        {Letters::AsTyped, "BRAVO", true},   // the stored one in capitals
        {Letters::AsTyped, "Bravo", false},  // neither as stored nor in capitals
        {Letters::AsTyped, "alpha", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.typed << " letters " << static_cast<int>(c.letters));
        SetUp();
        h.keyboard().setLetters(c.letters);
        h.speaker().played.clear();
        h.type(c.typed).press(kEnter);
        // A wrong password asks again; Esc then gives up.
        if (!c.accepted) h.press(kEsc);
        const auto accepted = check();
        ASSERT_TRUE(accepted.has_value());
        EXPECT_EQ(*accepted, c.accepted);
        // The tune that asks for the password is recorded under its own text, so this counts
        // refusals only.
        EXPECT_EQ(count(h.speaker().played, "beep"), c.accepted ? 0 : 1);
        EXPECT_EQ(h.video().currentAttribute(), 15);  // back to pair 3, 4
    }
}

TEST_F(PasswordCheck, MasterPasswordComesFromTheFrame) {
    // Replaces the master password; the one the harness starts with must be refused from here on.
    h.frame().masterPassword = "OTHER";
    h.type("quilmore").press(kEnter).press(kEsc);
    // An empty optional is not equal to false, so this would also fail if the check had ended the
    // program.
    EXPECT_EQ(check(), false);
    h.type("other").press(kEnter);
    EXPECT_EQ(check(), true);
}

TEST_F(PasswordCheck, NoRequiredLevelAcceptsAtOnceWithoutABox) {
    // A level text without a number, such as NONE, counts as no level, just like 0.
    for (const char* level : {"0", "", "  ", " 0", "NONE"}) {
        SCOPED_TRACE(level);
        Harness fresh;
        prepare(fresh);
        fresh.block().requiredLevels[slot::kAddCustomers] = level;
        std::optional<bool> accepted;
        // No key is queued, so a box that waited for one would end the script and make run give
        // false.
        EXPECT_TRUE(fresh.run(
            [&] { accepted = checkPassword(fresh.frame(), slot::kAddCustomers, "ADD", 12, 1); }));
        EXPECT_EQ(accepted, true);
        EXPECT_FALSE(fresh.shows("PASSWORD"));
        EXPECT_TRUE(fresh.speaker().played.empty());
        EXPECT_TRUE(fresh.keyboard().capsLock());
        EXPECT_EQ(fresh.video().currentAttribute(), 15);
    }
}

TEST_F(PasswordCheck, BoxShowsCaptionLevelAndOnlyMarksForTypedCharacters) {
    // With its two corners the rule makes a box 45 columns wide; the texts below read one blank
    // beyond it, 46 in all.
    const std::string rule(43, glyph::kDoubleHorizontal);
    h.then([&] {
        // (32 - 14) / 2 = 9 blanks before the caption.
        EXPECT_EQ(h.row(12),
                  std::string(9, ' ') + "  <<< EDIT CUSTOMERS >>>" + std::string(47, ' '));
        EXPECT_EQ(h.text(13, 1, 46), glyph::kDoubleTopLeft + rule + glyph::kDoubleTopRight + ' ');
        // The left edge and the label take 18 columns, so typing starts in column 19, and the
        // right edge stands in column 45.
        EXPECT_EQ(h.text(14, 1, 46),
                  std::string(1, glyph::kDoubleVertical) + " ENTER PASSWORD: " + glyph::kFullBlock +
                      std::string(25, ' ') + std::string(1, glyph::kDoubleVertical) + " ");
        EXPECT_EQ(h.text(15, 1, 46),
                  glyph::kDoubleBottomLeft + rule + glyph::kDoubleBottomRight + ' ');
        // (31 - 18) / 2 = 6.5, rounded to even: 6 blanks.
        EXPECT_EQ(h.text(16, 1, 35), "        <<< LEVEL  2  REQUIRED >>> ");
        EXPECT_EQ(h.attributeAt(12, 17), 14);
        EXPECT_EQ(h.attributeAt(14, 19), 143);  // the cursor, pair 9, 10
        // Columns 18 and 22 keep the surrounding colour, so exactly the three columns between them
        // are set off.
        EXPECT_EQ(h.attributeAt(16, 18), 14);
        EXPECT_EQ(h.attributeAt(16, 19), 79);  // " 2 " in pair 5, 6
        EXPECT_EQ(h.attributeAt(16, 21), 79);
        EXPECT_EQ(h.attributeAt(16, 22), 14);
        EXPECT_EQ(h.speaker().played, std::vector<std::string>{"MF O2 T255 L16;A"});
    });
    // Checked before Enter, while the letters are still being typed: three marks, and the cursor
    // has moved from column 19 to 22.
    h.type("bra").then([&] {
        EXPECT_EQ(h.text(14, 19, 5), std::string("***") + glyph::kFullBlock + " ");
        EXPECT_EQ(h.attributeAt(14, 19), 14);
        EXPECT_EQ(h.attributeAt(14, 22), 143);
        EXPECT_FALSE(h.shows("BRA"));
    });
    h.press(kBackspace).then([&] {
        EXPECT_EQ(h.text(14, 19, 4), std::string("**") + glyph::kFullBlock + " ");
    });
    // Deleting down to the empty field is allowed and silent; the next Backspace is the first to
    // be refused.
    h.press(kBackspace).press(kBackspace).then([&] {
        EXPECT_EQ(h.text(14, 19, 3), std::string(1, glyph::kFullBlock) + "  ");
        EXPECT_EQ(count(h.speaker().played, "beep"), 0);
    });
    // Backspace on nothing and extended keys beep and change nothing.
    h.press(kBackspace).press(F(3)).press(kLeft).then([&] {
        EXPECT_EQ(count(h.speaker().played, "beep"), 3);
        EXPECT_EQ(h.text(14, 19, 2), std::string(1, glyph::kFullBlock) + " ");
    });
    // The password is accepted as a whole, so neither the deleted letters nor the refused keys
    // left anything in the entry.
    h.type("bravo").press(kEnter);
    EXPECT_EQ(check(), true);
}

TEST_F(PasswordCheck, ToneSoundsWhateverTheSoundSwitch) {
    // The switch silences the error screen's, the match list's and the
    // invoice review's tunes, not the one that asks for a password.
    for (const std::string sound : {"ON", "OFF"}) {
        SCOPED_TRACE(sound);
        h.speaker().played.clear();
        h.block().soundSwitch = sound;
        h.press(kEsc);
        EXPECT_EQ(check(), false);
        // Exactly one sound: the tune when the box opens, and nothing for giving up with Esc.
        EXPECT_EQ(h.speaker().played, std::vector<std::string>{"MF O2 T255 L16;A"});
    }
}

TEST_F(PasswordCheck, CursorIsTheBlocksCursorText) {
    // A text that differs from the full block shows that the cursor is taken from the block and
    // not fixed.
    h.block().cursorText = "_";
    h.then([&] { EXPECT_EQ(h.text(14, 19, 1), "_"); });
    h.type("al").then([&] { EXPECT_EQ(h.text(14, 19, 4), "**_ "); });
    h.press(kEsc);
    EXPECT_EQ(check(), false);
}

TEST_F(PasswordCheck, AWrongPasswordRedrawsTheEmptyBox) {
    h.type("wrong").press(kEnter).then([&] {
        // The five marks of the wrong password are gone, and the cursor is back at the start of
        // the field.
        EXPECT_EQ(h.text(14, 19, 7), std::string(1, glyph::kFullBlock) + "      ");
        EXPECT_EQ(count(h.speaker().played, "beep"), 1);
    });
    h.type("alpha").press(kEnter);
    EXPECT_EQ(check(), true);
    // The tune belongs to the check, not to each try.
    EXPECT_EQ(count(h.speaker().played, "MF O2 T255 L16;A"), 1);
}

TEST_F(PasswordCheck, GivingUpIsNotATry) {
    struct Case {
        const char* what;
        std::function<void(Harness&)> giveUp;
    };
    // The third way needs no Enter: 16 characters are allowed, and the 17th ends the attempt by
    // itself.
    const Case cases[] = {
        {"Esc", [](Harness& s) { s.press(kEsc); }},
        {"Enter on nothing", [](Harness& s) { s.press(kEnter); }},
        {"a 17th character", [](Harness& s) { s.type("abcdefghijklmnopq"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        h.speaker().played.clear();
        // Four wrong passwords are one short of the limit, so if giving up counted as a try, it
        // would be the fifth and end the program.
        for (int i = 0; i < 4; ++i) h.type("wrong").press(kEnter);
        c.giveUp(h);
        EXPECT_EQ(check(), false);
        EXPECT_FALSE(exitJump);
        // A new check starts counting from nothing again.
        for (int i = 0; i < 4; ++i) h.type("wrong").press(kEnter);
        // Had the count carried over from the check before, the first of the four new mistakes
        // would have been the fifth, and the check would return nothing.
        h.type("alpha").press(kEnter);
        EXPECT_EQ(check(), true);
    }
}

TEST_F(PasswordCheck, SixteenCharactersAreAllowed) {
    h.block().companySettings[29] = "ABCDEFGHIJKLMNOP";
    // The 16 marks take columns 19 to 34 and the cursor stands in 35. The entry is still open at
    // this point; it takes the Enter to finish it.
    h.type("abcdefghijklmnop").then([&] {
        EXPECT_EQ(h.text(14, 19, 18),
                  std::string(16, '*') + std::string(1, glyph::kFullBlock) + " ");
    });
    h.press(kEnter);
    EXPECT_EQ(check(), true);
}

TEST_F(PasswordCheck, FifthWrongPasswordEndsTheProgramAfterThreeBeepsSayingWhy) {
    for (int i = 0; i < 4; ++i) h.type("wrong").press(kEnter);
    h.then([&] { EXPECT_EQ(count(h.speaker().played, "beep"), 4); });
    h.type("wrong").press(kEnter);
    std::optional<ExitToSystem> exit;
    // Run without the fixture's check because the status and reason of the jump are wanted, and
    // runJump keeps only its kind.
    h.run([&] {
        try {
            checkPassword(h.frame(), slot::kEditCustomers, "EDIT CUSTOMERS", 12, 1);
        } catch (const ExitToSystem& jump) {
            exit = jump;
        }
    });
    ASSERT_TRUE(exit);
    EXPECT_NE(exit->status, 0) << "a script must tell this end from the user's own";
    EXPECT_EQ(exit->reason, "5 wrong passwords for EDIT CUSTOMERS; the program ended");
    // Four beeps for the first four mistakes and three for the fifth make 7.
    EXPECT_EQ(count(h.speaker().played, "beep"), 7);
    // The box has been taken off the screen by the time the jump leaves the check.
    EXPECT_FALSE(h.shows("PASSWORD"));
}

}  // namespace
}  // namespace reelkeep::common
