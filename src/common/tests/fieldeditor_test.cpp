/*
 * Exercises the field editor key by key: what each kind of field accepts, how it is drawn, and
 * which keys end an entry. A test fills an EntryRequest, queues keys and looks on the harness, and
 * then runs edit(), which takes the keys in order and returns the text with the class of the key
 * that ended it. Looks run between keys, so they see the field half typed. The editor, its request
 * and the harness live together in one Editing, so a second run shows what one entry leaves behind
 * for the next. Several cases run under both program variants, because limit messages, blanks in
 * dates and type-ahead differ between them.
 */
#include "common/fieldeditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/jumps.h"
#include "common/screen.h"
#include "common/waits.h"
#include "platform/glyphs.h"
#include "support/harness.h"

namespace reelkeep::common {
namespace {

namespace glyph = platform::glyph;

using namespace reelkeep::testing;
using platform::character;

constexpr std::uint8_t kCursorColour = 143;  // pair 9, 10
constexpr std::uint8_t kEditingColour = 79;  // pair 5, 6
constexpr std::uint8_t kValueColour = 15;    // pair 3, 4
// Kept as a string and not a character, so that it can be joined with literals by a plus sign.
const std::string kBlock(1, glyph::kFullBlock);
// Exactly as wide as \"TOO LARGE!\" and \"TOO SMALL!\", so comparing with it shows that the whole
// message place was wiped.
const std::string kNoMessage(10, ' ');

// One editor on a harness whose block carries the colour scheme and the bell.
struct Editing {
    explicit Editing(const ProgramDifferences& program = kCustomerProgram) : h(program) {
        // The mode is set before the scheme is filled, because fillColorScheme is given nothing
        // but the block to choose from.
        h.block().displayMode = kColorDisplay;
        fillColorScheme(h.block());
        h.block().bell = "\a";
    }

    // The same request serves each run of this object. Settings made for one entry stay in it
    // until the test changes them.
    EntryRequest& request() { return request_; }

    // Runs one entry of the request; nothing when the script ran out
    // before it returned.
    std::optional<EntryResult> run() {
        std::optional<EntryResult> result;
        h.run([&] { result = editor.edit(request_); });
        return result;
    }

    // Counts the written bell only. The speaker beep of the customer program is recorded under
    // another name and is not included.
    int bells() {
        const auto& played = h.speaker().played;
        return static_cast<int>(std::count(played.begin(), played.end(), "bell"));
    }
    // The message starts at column 68 and is ten cells wide. Row 23 belongs to the customer
    // program; the statistics program uses row 21, so its tests pass the row.
    std::string message(int row = 23) const { return h.text(row, 68, 10); }

    Harness h;
    // Must stay below the harness: members are built in the order they are declared, and the
    // editor takes the harness's frame.
    FieldEditor editor{h.frame()};
    EntryRequest request_;
};

// Sets the kind, the place, the length, the limits and the old text. Ending keys, trailing blanks,
// the F2 and quote settings and the backward flag are left as they are, so a test that reuses a
// request has to reset those itself.
void ask(EntryRequest& request, FieldKind kind, int length, double smallest, double largest,
         std::string initial = {}) {
    request.kind = kind;
    request.row = 5;
    request.column = 10;
    request.length = length;
    request.smallest = smallest;
    request.largest = largest;
    request.initialText = std::move(initial);
}

// ---- What each kind takes, refuses and reports -----------------------------

TEST(FieldEditorKinds, TakeRefuseAndReportLimits) {
    struct Case {
        const char* what;
        FieldKind kind;
        int length;
        double smallest;
        double largest;
        std::string typed;                   // ordinary keys ("\r" Enter, "\b" Backspace)
        // Empty when the typed keys already finish the entry; there is then no moment at which the
        // message place could be looked at.
        std::optional<std::string> message;  // in the message place after typed
        int bells;                           // rung by then
        std::string finish;                  // typed after the look
        std::string result;
    };
    using K = FieldKind;
    const std::optional<std::string> none;
    const std::string large = "TOO LARGE!";
    const std::string small = "TOO SMALL!";
    // A number is judged with the new digit included: \"60\" plus \"0\" would be 600, over 500, so
    // the digit is refused and \"60\" stays. The smallest value is checked only at Enter, since a
    // number still being typed may grow, and an empty entry is not checked at all. A full field is
    // reported before the character is judged, so \"123A\" in three places is too large and does
    // not merely ring. Dates take ten characters and yes/no fields one, whatever length was asked
    // for.
    const Case cases[] = {
        {"whole number: a digit past the largest value", K::WholeNumber, 3, 0, 500, "600", large, 1,
         "\r", "60"},
        {"whole number: a digit past the length", K::WholeNumber, 3, 0, 9999, "1234", large, 1,
         "\r", "123"},
        {"whole number: a letter in a full field is too large", K::WholeNumber, 3, 0, 9999, "123A",
         large, 1, "\r", "123"},
        {"whole number: a letter in a field with room rings", K::WholeNumber, 3, 0, 9999, "12A",
         kNoMessage, 1, "\r", "12"},
        {"whole number: minus only in front", K::WholeNumber, 4, -999, 999, "-1-2", kNoMessage, 1,
         "\r", "-12"},
        {"whole number: below the smallest value", K::WholeNumber, 3, 1, 999, "0\r", small, 1,
         "\b5\r", "5"},
        {"whole number: Enter on nothing returns nothing", K::WholeNumber, 3, 1, 999, "\r", none, 0,
         "", ""},
        {"decimals: one point only", K::Decimal, 6, 0, 9999, "1.5.2", kNoMessage, 1, "\r", "1.52"},
        {"decimals: a point taken back may come again", K::Decimal, 6, 0, 9999, "1.\b.5",
         kNoMessage, 0, "\r", "1.5"},
        {"decimals: the value counts its decimals", K::Decimal, 6, 0, 10, "10.5", large, 1, "\r",
         "10."},
        {"date: slash and point become dashes", K::Date, 4, 0, 0, "12/25.1988", kNoMessage, 0, "\r",
         "12-25-1988"},
        {"date: every other separator becomes a dash", K::Date, 4, 0, 0, "1+2'3`4=5[", kNoMessage,
         0, "\r", "1-2-3-4-5-"},
        {"date: the last separators", K::Date, 4, 0, 0, "1]2*", kNoMessage, 0, "\r", "1-2-"},
        {"date: an eleventh character", K::Date, 4, 0, 0, "12-25-19881", large, 1, "\r",
         "12-25-1988"},
        {"date: a letter rings", K::Date, 4, 0, 0, "12A", kNoMessage, 1, "\r", "12"},
        {"yes/no: 1 is Y and a second key is too large", K::YesNo, 5, 0, 0, "11", large, 1, "\r",
         "Y"},
        {"yes/no: 2 is N", K::YesNo, 1, 0, 0, "2", kNoMessage, 0, "\r", "N"},
        {"yes/no: n is N", K::YesNo, 1, 0, 0, "n", kNoMessage, 0, "\r", "N"},
        {"yes/no: other letters ring", K::YesNo, 1, 0, 0, "x", kNoMessage, 1, "y\r", "Y"},
        {"selection: a digit past the largest", K::Selection, 1, 0, 5, "6", large, 1, "3", "3"},
        {"selection: zero rings", K::Selection, 1, 0, 5, "0", kNoMessage, 1, "3", "3"},
        {"selection: an accepted digit returns at once", K::Selection, 1, 0, 5, "3", none, 0, "",
         "3"},
        {"yes/no at once: taken without Enter", K::YesNoAtOnce, 1, 0, 0, "y", none, 0, "", "Y"},
        {"yes/no at once: a refused key waits for another", K::YesNoAtOnce, 1, 0, 0, "q",
         kNoMessage, 1, "2", "N"},
        {"text: past the length", K::Text, 3, 0, 0, "ABCD", large, 1, "\r", "ABC"},
        {"text: Tab rings", K::Text, 5, 0, 0, "A\tB", kNoMessage, 1, "\r", "AB"},
        {"text: a key while TOO LARGE! shows wipes it and counts", K::Text, 2, 0, 0, "ABC\b",
         kNoMessage, 1, "D\r", "AD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Editing e;
        ask(e.request(), c.kind, c.length, c.smallest, c.largest);
        e.h.type(c.typed);
        // The look is queued between the two groups of keys, so it sees the field after the last
        // typed key and before the finishing one.
        if (c.message) {
            e.h.then([&] {
                EXPECT_EQ(e.message(), *c.message);
                EXPECT_EQ(e.bells(), c.bells);
            });
        }
        e.h.type(c.finish);
        const auto result = e.run();
        // Stops this test when the script ran out first, because the lines below read the result.
        ASSERT_TRUE(result);
        // Holds for entries that ended without Enter too: a selection digit or an at-once yes/no
        // counts as accepted.
        EXPECT_TRUE(result->accepted());
        EXPECT_EQ(result->text, c.result);
    }
}

TEST(FieldEditorKinds, DateBlankIsASeparatorOnlyInTheStatisticsProgram) {
    struct Case {
        const ProgramDifferences& program;
        std::string result;
    };
    // Both programs take the blank without ringing; they differ in what is stored, the blank
    // itself or a dash.
    for (const auto& c :
         {Case{kCustomerProgram, "12 25 1988"}, Case{kStatisticsProgram, "12-25-1988"}}) {
        SCOPED_TRACE(c.result);
        Editing e(c.program);
        ask(e.request(), FieldKind::Date, 10, 0, 0);
        e.h.type("12 25 1988\r");
        const auto result = e.run();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->text, c.result);
        EXPECT_EQ(e.bells(), 0);
    }
}

// ---- How the field looks ----------------------------------------------------

TEST(FieldEditorDisplay, ShowsCursorInitialTextFillersAndTrailingBlanks) {
    Editing e;
    // Fills the row with marks first, so that any cell the editor writes outside its own area can
    // be seen.
    e.h.video().put(0, 5, 1, std::string(30, 'x'), 7);
    ask(e.request(), FieldKind::Text, 6, 0, 0, "ABC   ");
    e.request().trailingBlanks = 3;
    e.h.then([&] {
        // The cursor stands at column 10 and the old text starts one column later. \"ABC   \"
        // loses its trailing blanks, so three of the six places are fillers, in columns 14 to 16.
        // The three requested blanks follow in 17 to 19, and the marks at 9 and 20 are untouched.
        EXPECT_EQ(e.h.text(5, 9, 12),
                  "x" + kBlock + "ABC" + std::string(3, glyph::kFillerBar) + "   x");
        EXPECT_EQ(e.h.attributeAt(5, 10), kCursorColour);
        EXPECT_EQ(e.h.attributeAt(5, 11), kEditingColour);
        EXPECT_EQ(e.h.attributeAt(5, 16), kEditingColour);
        EXPECT_EQ(e.h.attributeAt(5, 17), kValueColour);
    });
    // The typed letter goes to column 10 and the cursor moves to 11, where it covers the old
    // \"A\"; \"BC\" does not move.
    e.h.type("Z").then([&] {
        // The rest of the old display stays right of the cursor.
        EXPECT_EQ(e.h.text(5, 10, 7), "Z" + kBlock + "BC" + std::string(3, glyph::kFillerBar));
        EXPECT_EQ(e.h.attributeAt(5, 10), kEditingColour);
        EXPECT_EQ(e.h.attributeAt(5, 11), kCursorColour);
    });
    e.h.press(kEnter);
    const auto result = e.run();
    ASSERT_TRUE(result);
    // The value is only what was typed. \"BC\" is still on the screen but is not part of the
    // result.
    EXPECT_EQ(result->text, "Z");
    // Enter wipes the cursor block and leaves the rest for the caller.
    EXPECT_EQ(e.h.text(5, 10, 7), std::string("Z BC") + std::string(3, glyph::kFillerBar));
    EXPECT_EQ(e.h.attributeAt(5, 11), kValueColour);
    // The next entry asks for no trailing blanks and writes none.
    e.h.video().put(0, 5, 17, "yyy", 7);
    ask(e.request(), FieldKind::Text, 6, 0, 0, "ABC");
    e.request().trailingBlanks = 0;
    e.h.then([&] { EXPECT_EQ(e.h.text(5, 17, 3), "yyy"); }).press(kEnter);
    ASSERT_TRUE(e.run());
}

TEST(FieldEditorDisplay, CursorIsTheBlocksCursorText) {
    Editing e;
    // Replaces the full block for this entry; the steps below show that the text under the cursor
    // is covered and restored in the same way for any such character.
    e.h.block().cursorText = "_";
    ask(e.request(), FieldKind::Text, 4, 0, 0, "AB");
    e.h.then([&] {
        EXPECT_EQ(e.h.text(5, 10, 5), std::string("_AB") + std::string(2, glyph::kFillerBar));
    });
    e.h.type("X").then([&] {
        EXPECT_EQ(e.h.text(5, 10, 5), std::string("X_B") + std::string(2, glyph::kFillerBar));
    });
    e.h.press(kBackspace).then([&] {
        EXPECT_EQ(e.h.text(5, 10, 5), std::string("_AB") + std::string(2, glyph::kFillerBar));
    });
    e.h.press(kEnter);
    ASSERT_TRUE(e.run());
}

TEST(FieldEditorDisplay, BackspaceBringsTheOldDisplayBack) {
    Editing e;
    ask(e.request(), FieldKind::Text, 6, 0, 0, "HELLO");
    // After two letters the cursor at column 12 hides \"E\". Each step back uncovers one more old
    // character: first \"ELLO\" to the right of the cursor, then all of \"HELLO\" once nothing
    // typed is left.
    e.h.type("AB").then(
        [&] { EXPECT_EQ(e.h.text(5, 10, 7), "AB" + kBlock + "LLO" + glyph::kFillerBar); });
    e.h.press(kBackspace).then([&] {
        EXPECT_EQ(e.h.text(5, 10, 7), "A" + kBlock + "ELLO" + glyph::kFillerBar);
        EXPECT_EQ(e.h.attributeAt(5, 11), kCursorColour);
        EXPECT_EQ(e.h.attributeAt(5, 12), kEditingColour);
    });
    // Left arrow takes back a character just as Backspace does; it does not move through the text.
    e.h.press(kLeft).then(
        [&] { EXPECT_EQ(e.h.text(5, 10, 7), kBlock + "HELLO" + glyph::kFillerBar); });
    e.h.press(kEnter);
    const auto result = e.run();
    ASSERT_TRUE(result);
    // The old text is only displayed. Enter without typing gives an empty result, and the caller
    // has to decide what that means.
    EXPECT_EQ(result->text, "");
}

TEST(FieldEditorDisplay, BackspaceAtTheFirstPlaceOnlyBeeps) {
    struct Case {
        const char* what;
        const ProgramDifferences& program;
        std::string sound;
    };
    // The customer program beeps the speaker, the statistics program writes
    // the bell.
    for (const auto& c : {Case{"customer", kCustomerProgram, "beep"},
                          Case{"statistics", kStatisticsProgram, "bell"}}) {
        SCOPED_TRACE(c.what);
        Editing e(c.program);
        ask(e.request(), FieldKind::Text, 4, 0, 0, "OLD");
        e.h.press(kBackspace).then([&] {
            EXPECT_EQ(e.h.text(5, 10, 5), kBlock + "OLD" + glyph::kFillerBar);
        });
        e.h.press(kEnter);
        const auto result = e.run();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->text, "");
        // The whole list is compared, so a second sound or one of the other kind would fail.
        EXPECT_EQ(e.h.speaker().played, std::vector<std::string>{c.sound});
    }
}

TEST(FieldEditorDisplay, SelectionPromptStandsInRow24) {
    Editing e;
    // The requested row and column have no effect for a selection: the prompt stands in row 24
    // from column 1. An old value given with it is not shown either.
    ask(e.request(), FieldKind::Selection, 1, 0, 4);
    e.request().initialText = "9";
    e.h.then([&] {
        // The prompt up to its opening bracket fills 20 cells, which puts the cursor at column 21.
        EXPECT_EQ(e.h.text(24, 1, 23), "Enter Selection -> (" + kBlock + ") ");
        EXPECT_EQ(e.h.attributeAt(24, 21), kCursorColour);
    });
    e.h.type("2");
    const auto result = e.run();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->text, "2");
    // The digit stands at column 21. The cursor has moved on to 22, over the closing bracket, and
    // wiping it leaves a blank there.
    EXPECT_EQ(e.h.text(24, 20, 3), "(2 ");
}

TEST(FieldEditorDisplay, InitialTextIsCutToTheFieldAndItsTrailingBlanks) {
    struct Case {
        const char* what;
        const ProgramDifferences& program;
        std::string initial;
        int length;
        std::string shown;
    };
    const std::string gap(30, ' ');
    const std::string fillers40(40, glyph::kFillerBar);
    // In the customer program 25 blanks in a row end the old text, so of \"A\", 30 blanks and
    // \"B\" only \"A\" is left with 39 fillers. The statistics program keeps all 32 characters and
    // adds 8 fillers.
    const Case cases[] = {
        {"longer than the field", kCustomerProgram, "ABCDEF", 3, "ABC"},
        {"trailing blanks dropped", kCustomerProgram, "AB        ", 4,
         std::string("AB") + std::string(2, glyph::kFillerBar)},
        // The longest run of blanks a field of the program keeps inside it.
        {"customer: a run of 25 blanks ends the text", kCustomerProgram, "A" + gap + "B", 40,
         "A" + fillers40.substr(1)},
        {"statistics: a run of 30 blanks stays", kStatisticsProgram, "A" + gap + "B", 40,
         "A" + gap + "B" + fillers40.substr(32)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Editing e(c.program);
        ask(e.request(), FieldKind::Text, c.length, 0, 0, c.initial);
        // Starting at the left edge leaves room for the widest case: 40 places from column 2 to
        // 41.
        e.request().column = 1;
        e.h.then([&] { EXPECT_EQ(e.h.text(5, 2, c.length), c.shown); });
        // No key follows the look, so the script simply runs out; the missing result is expected
        // and ignored.
        e.run();
    }
}

// ---- Right arrow ------------------------------------------------------------

TEST(FieldEditorRightArrow, CopiesTheOldValueForward) {
    struct Case {
        const char* what;
        FieldKind kind;
        int length;
        std::string initial;
        std::vector<Key> keys;
        std::string result;
        int bells;
    };
    // Right arrow takes the old character at the place where the next one would be typed. After an
    // \"X\" over \"SMITH\" it copies the \"M\", not the \"S\". Beyond the old text it supplies a
    // blank, which a text field takes and a number refuses with a bell. The copied character
    // passes the same checks as a typed one, so a fourth copy into three places is too large.
    const Case cases[] = {
        {"character by character",
         FieldKind::Text,
         6,
         "SMITH",
         {kRight, kRight, kRight, kEnter},
         "SMI",
         0},
        {"blanks beyond the end",
         FieldKind::Text,
         6,
         "AB",
         {kRight, kRight, kRight, kEnter},
         "AB ",
         0},
        {"typed over, then copied from the same place",
         FieldKind::Text,
         6,
         "SMITH",
         {character('X'), kRight, kEnter},
         "XM",
         0},
        {"an old value cut to the field",
         FieldKind::Text,
         3,
         "ABCDEF",
         {kRight, kRight, kRight, kRight, kEnter},
         "ABC",
         1},
        {"the field kind still judges",
         FieldKind::WholeNumber,
         4,
         "12",
         {kRight, kRight, kRight, kEnter},
         "12",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Editing e;
        ask(e.request(), c.kind, c.length, 0, 9999, c.initial);
        // Pressed one by one, because arrows are not ordinary characters and cannot be part of a
        // typed string.
        for (Key key : c.keys) e.h.press(key);
        const auto result = e.run();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->text, c.result);
        EXPECT_EQ(e.bells(), c.bells);
    }
}

// ---- Limit messages and their wait ------------------------------------------

TEST(FieldEditorMessages, StandWhereTheProgramPutsThem) {
    struct Case {
        const ProgramDifferences& program;
        int row;
    };
    for (const auto& c : {Case{kCustomerProgram, 23}, Case{kStatisticsProgram, 21}}) {
        SCOPED_TRACE(c.row);
        Editing e(c.program);
        ask(e.request(), FieldKind::Text, 1, 0, 0);
        // The second letter does not fit into the single place, which is the quickest way to raise
        // the message.
        e.h.type("AB").then([&] {
            EXPECT_EQ(e.message(c.row), "TOO LARGE!");
            EXPECT_EQ(e.h.attributeAt(c.row, 68), kCursorColour);
            EXPECT_EQ(e.bells(), 1);
        });
        // This key both removes the message and is taken as Enter. If the message swallowed it,
        // the entry would not finish with this script.
        e.h.press(kEnter);
        const auto result = e.run();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->text, "A");
        EXPECT_EQ(e.message(c.row), kNoMessage);
        EXPECT_EQ(e.h.video().foreground(), 15);  // back to pair 3, 4
    }
}

TEST(FieldEditorMessages, AFunctionKeyDuringTheMessageEndsTheEntryAtOnce) {
    Editing e;
    ask(e.request(), FieldKind::WholeNumber, 2, 0, 50);
    // F4 has to be named here. A function key that the request does not name would only ring.
    e.request().endingKeys = {KeyClass::F4};
    // 60 is too large; F4 comes while the message is up.
    e.h.type("60").then([&] { EXPECT_EQ(e.message(), "TOO LARGE!"); }).press(F(4));
    const auto result = e.run();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->keyClass, functionKey(4));
    // The refused \"0\" is not part of the text handed back with F4.
    EXPECT_EQ(result->text, "6");
    EXPECT_EQ(e.message(), kNoMessage);
    EXPECT_EQ(e.h.clock().elapsed().count(), 0) << "the key ended the wait";
}

TEST(FieldEditorMessages, WithoutAKeyTheMessageGoesAfterItsWait) {
    // Uses the statistics program because the customer program throws away the keys waiting after
    // the message, and the rest of this script would be lost with them.
    Editing e(kStatisticsProgram);
    ask(e.request(), FieldKind::WholeNumber, 2, 5, 99);
    // One is below the smallest value of 5, so Enter is refused. After the wait the \"1\" is still
    // in the field, and the following \"2\" makes it 12.
    e.h.type("1\r").timeout().then([&] {
        EXPECT_EQ(e.message(21), kNoMessage);
        EXPECT_EQ(e.h.clock().elapsed(), kLimitMessageWait);
    });
    e.h.type("2\r");
    const auto result = e.run();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->text, "12");
}

TEST(FieldEditorMessages, CustomerProgramDropsTypeAheadAfterTheWait) {
    struct Case {
        const char* what;
        const ProgramDifferences& program;
        bool typeAheadKept;
    };
    for (const auto& c : {Case{"customer", kCustomerProgram, false},
                          Case{"statistics", kStatisticsProgram, true}}) {
        SCOPED_TRACE(c.what);
        Editing e(c.program);
        ask(e.request(), FieldKind::Text, 1, 0, 0);
        // The quiet moment stands for the full wait of the message, so the Enter comes after it
        // and not during it.
        e.h.type("AB").timeout().press(kEnter);
        const auto result = e.run();
        // The Enter after the wait is typed ahead: gone in the customer
        // program, so the entry never ends; taken in the statistics program.
        EXPECT_EQ(result.has_value(), c.typeAheadKept);
    }
}

// ---- Function keys, Esc and the keys that end an entry -----------------------

TEST(FieldEditorKeys, EndTheEntryOnlyWhenTheRequestNamesThem) {
    struct Case {
        const char* what;
        KeyClass ending;
        Key key;
        KeyClass keyClass;
    };
    // Each row names a single ending key. F4 is pressed before it in all of them and only rings,
    // and the text typed so far survives that.
    const Case cases[] = {
        {"F3 named", KeyClass::F3, F(3), KeyClass::F3},
        {"Esc named", KeyClass::Esc, kEsc, KeyClass::Esc},
        {"F2 named, not as Enter, is a key", KeyClass::F2, F(2), KeyClass::F2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Editing e;
        ask(e.request(), FieldKind::Text, 5, 0, 0);
        e.request().endingKeys = {c.ending};
        e.h.type("AB").press(F(4)).press(c.key);
        const auto result = e.run();
        ASSERT_TRUE(result);
        // Leaving by a named key is not an acceptance, though the text typed so far is still
        // returned.
        EXPECT_FALSE(result->accepted());
        EXPECT_EQ(result->keyClass, c.keyClass);
        EXPECT_EQ(result->text, "AB");
        EXPECT_EQ(e.bells(), 1);  // F4 was not named
    }
}

TEST(FieldEditorKeys, CursorKeysActAsTheFunctionKeysTheKeyBarLabelsThemWith) {
    struct Case {
        const char* what;
        EndingKeys ending;
        bool f2AsEnter;
        Key key;
        std::optional<KeyClass> keyClass;  // nothing: the key rings and Enter ends
    };
    // A cursor key stands for its function key only where that function key would work. Down
    // becomes Enter when F2 acts as Enter, even with no ending key named, while Up in the same
    // setting stays refused unless F1 is named.
    const Case cases[] = {
        {"Up as F1", {KeyClass::F1}, false, kUp, KeyClass::F1},
        {"Down as F2", {KeyClass::F2}, false, kDown, KeyClass::F2},
        {"Down as F2 acting as Enter", {}, true, kDown, KeyClass::Enter},
        {"PgUp as F3", {KeyClass::F3, KeyClass::F4}, false, kPageUp, KeyClass::F3},
        {"PgDn as F4", {KeyClass::F3, KeyClass::F4}, false, kPageDown, KeyClass::F4},
        {"Up where F1 is refused", {KeyClass::F2, KeyClass::F3}, true, kUp, std::nullopt},
        {"Down where F2 is refused", {KeyClass::F1}, false, kDown, std::nullopt},
        {"PgUp where F3 is refused", {KeyClass::F4}, false, kPageUp, std::nullopt},
        {"PgDn where F4 is refused", {KeyClass::F3}, false, kPageDown, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Editing e;
        ask(e.request(), FieldKind::Text, 5, 0, 0);
        e.request().endingKeys = c.ending;
        e.request().f2AsEnter = c.f2AsEnter;
        // The closing Enter is needed only in the rows where the cursor key is refused. In the
        // others the entry has ended before it and the Enter stays unread.
        e.h.type("AB").press(c.key).press(kEnter);
        const auto result = e.run();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->keyClass, c.keyClass.value_or(KeyClass::Enter));
        EXPECT_EQ(result->text, "AB");
        EXPECT_EQ(e.bells(), c.keyClass ? 0 : 1);
    }
}

TEST(FieldEditorKeys, RefusedAndOrdinaryMeaningsOfSpecialKeys) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        std::string result;
        int bells;
    };
    // Esc is stored as a character when the request does not name it, so a screen that wants Esc
    // to leave a text field has to list it. Keys without a meaning ring once each and add nothing
    // to the text.
    const Case cases[] = {
        {"F2 as Enter accepts", {character('7'), F(2)}, "7", 0},
        {"Esc not named is a character", {character('A'), kEsc, kEnter}, "A\x1B", 0},
        {"keys without a meaning ring", {kUp, kHome, Key{0, 133}, character('1'), kEnter}, "1", 3},
        {"F1 not named rings", {F(1), character('1'), kEnter}, "1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Editing e;
        ask(e.request(), FieldKind::Text, 5, 0, 0);
        // Switched on for all rows, to show that it changes F2 alone: F1 still rings.
        e.request().f2AsEnter = true;
        for (Key key : c.keys) e.h.press(key);
        const auto result = e.run();
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->accepted());
        EXPECT_EQ(result->text, c.result);
        EXPECT_EQ(e.bells(), c.bells);
    }
}

TEST(FieldEditorKeys, F2AsEnterStillChecksTheSmallestValue) {
    Editing e;
    ask(e.request(), FieldKind::WholeNumber, 3, 10, 999);
    e.request().f2AsEnter = true;
    // Acting as Enter does not skip the limit: 5 is under 10 and the entry stays open. The next
    // digit wipes the message and is added to the 5, giving 50.
    e.h.type("5").press(F(2)).then([&] { EXPECT_EQ(e.message(), "TOO SMALL!"); });
    e.h.type("0").press(F(2));
    const auto result = e.run();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->text, "50");
}

TEST(FieldEditorKeys, AcceptingClearsMovingBackwardAndNoSettingOutlivesItsEntry) {
    Editing e;
    bool movingBackward = true;
    ask(e.request(), FieldKind::Text, 8, 0, 0);
    e.request().quoteAsApostrophe = true;
    // The flag belongs to the caller and is changed through the pointer, so it has to outlive the
    // entry.
    e.request().movingBackward = &movingBackward;
    e.request().endingKeys = {KeyClass::F1};
    e.h.type("O\"NEIL").press(F(1));
    auto result = e.run();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->text, "O'NEIL");
    // Leaving by a key keeps the flag for the screen's handler.
    EXPECT_TRUE(movingBackward);

    // Uses the same request again without an old text, so the first entry's letters do not come
    // back; this time it ends with Enter.
    e.h.type("O\"NEIL\r");
    result = e.run();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->text, "O'NEIL");
    EXPECT_FALSE(movingBackward);

    // The next entry's request names neither the quote nor F1.
    ask(e.request(), FieldKind::Text, 8, 0, 0);
    e.request().quoteAsApostrophe = false;
    // Without a flag to clear, accepting must still work.
    e.request().movingBackward = nullptr;
    e.request().endingKeys = {};
    // The quote now stays a quote and F1 rings, so neither setting was remembered inside the
    // editor from the entry before.
    e.h.type("\"").press(F(1)).type("\r");
    result = e.run();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->text, "\"");
    EXPECT_EQ(e.bells(), 1);
}

// ---- Break and command screens ------------------------------------------------

TEST(FieldEditorInterrupts, CtrlCAndCtrlDLeadToTheirScreens) {
    Editing e;
    ask(e.request(), FieldKind::Text, 5, 0, 0);
    std::vector<std::string> reached;
    // The first handler is for Ctrl-C and the second for Ctrl-D. One that returns lets the entry
    // go on; one that throws ends it.
    e.editor.setInterrupts({[&] { reached.push_back("break"); },
                            [&] {
                                reached.push_back("command");
                                throw ResetToFirstScreen{};
                            }});
    e.h.type("A").press(kCtrlC).then([&] {
        // A screen that comes back finds the entry as it was.
        EXPECT_EQ(e.h.text(5, 10, 3), "A" + kBlock + std::string(1, glyph::kFillerBar));
    });
    e.h.press(kCtrlD);
    bool reset = false;
    // The jump is caught inside the script run, at the place where a program's own screen would
    // stand, to show that edit() lets it through.
    e.h.run([&] {
        try {
            e.editor.edit(e.request());
        } catch (const ResetToFirstScreen&) {
            reset = true;
        }
    });
    EXPECT_TRUE(reset);
    EXPECT_EQ(reached, (std::vector<std::string>{"break", "command"}));
}

TEST(FieldEditorInterrupts, ByDefaultLeadToTheCommonScreens) {
    enum class Jump { None, Reset, Exit };
    struct Case {
        const char* what;
        Key key;
        std::string shown;
        Key answer;
        Jump jump;
    };
    const Case cases[] = {
        {"Ctrl-C", kCtrlC, "CTRL-C PRESSED", character('X'), Jump::Exit},
        {"Ctrl-D", kCtrlD, "PERFORM DOS FUNCTION", kEsc, Jump::Reset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Editing e;
        // No handlers are set for this editor, so the two keys use the ones it was built with.
        ask(e.request(), FieldKind::Text, 5, 0, 0);
        e.h.press(c.key).then([&] { EXPECT_TRUE(e.h.shows(c.shown)); });
        e.h.press(c.answer);
        // Stays None if edit() returns or the script runs out, so a screen that fails to jump is
        // reported as a mismatch.
        Jump jump = Jump::None;
        e.h.run([&] {
            try {
                e.editor.edit(e.request());
            } catch (const ExitToSystem&) {
                jump = Jump::Exit;
            } catch (const ResetToFirstScreen&) {
                jump = Jump::Reset;
            }
        });
        EXPECT_EQ(jump, c.jump);
    }
}

// ---- Macros -----------------------------------------------------------------

TEST(FieldEditorMacros, AltKeysTypeTheBlocksMacros) {
    // Inside a macro one character above 127 stands for a special key. The Alt keys are 210 plus
    // the macro's number: 211 for the first, 212 for the second and 220 for the tenth, which is
    // typed as Alt-0.
    const std::string f3(1, static_cast<char>(203));
    const std::string alt2(1, static_cast<char>(212));
    const std::string alt1(1, static_cast<char>(211));
    const std::string alt0(1, static_cast<char>(220));
    struct Case {
        const char* what;
        std::string macro1;
        std::string macro2;
        std::string macro10;
        std::vector<Key> keys;
        std::string result;
        KeyClass keyClass;
        int bells;
    };
    // A nested macro is played where its code stands, so \"A\", Alt-2, \"C\" with a second macro
    // \"B\" gives \"ABC\". A macro still being played is not started again: \"A\" followed by its
    // own code types one \"A\", rings and goes on. The same holds through a detour, where the
    // first macro types \"A\", the tenth types \"B\" and its call back to the first rings.
    const Case cases[] = {
        {"plain keys", "SMITH", "", "", {Alt(1), kEnter}, "SMITH", KeyClass::Enter, 0},
        {"in front of what is typed after",
         "AB",
         "",
         "",
         {Alt(1), character('C'), kEnter},
         "ABC",
         KeyClass::Enter,
         0},
        {"Enter inside the macro", "AB\r", "", "", {Alt(1)}, "AB", KeyClass::Enter, 0},
        {"Alt-0 is the tenth", "", "", "TEN", {Alt(10), kEnter}, "TEN", KeyClass::Enter, 0},
        {"a function key code", "AB" + f3, "", "", {Alt(1)}, "AB", KeyClass::F3, 0},
        {"another macro played in its place",
         "A" + alt2 + "C",
         "B",
         "",
         {Alt(1), kEnter},
         "ABC",
         KeyClass::Enter,
         0},
        {"an empty macro rings",
         "",
         "",
         "",
         {Alt(2), character('Z'), kEnter},
         "Z",
         KeyClass::Enter,
         1},
        {"an empty macro named inside rings when reached",
         "A" + alt2 + "C",
         "",
         "",
         {Alt(1), kEnter},
         "AC",
         KeyClass::Enter,
         1},
        // A macro that named itself would type for ever.
        {"a macro naming itself is not played again",
         "A" + alt1,
         "",
         "",
         {Alt(1), kEnter},
         "A",
         KeyClass::Enter,
         1},
        {"nor one naming it through another",
         "A" + alt0,
         "",
         "B" + alt1,
         {Alt(1), kEnter},
         "AB",
         KeyClass::Enter,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Editing e;
        // Macros are stored from index 1, matching the number of the Alt key.
        e.h.block().macros[1] = c.macro1;
        e.h.block().macros[2] = c.macro2;
        e.h.block().macros[10] = c.macro10;
        ask(e.request(), FieldKind::Text, 10, 0, 0);
        // Lets the macro that contains the F3 code end the entry with it; without this the code
        // would only ring.
        e.request().endingKeys = {KeyClass::F3};
        for (Key key : c.keys) e.h.press(key);
        const auto result = e.run();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->text, c.result);
        EXPECT_EQ(result->keyClass, c.keyClass);
        EXPECT_EQ(e.bells(), c.bells);
    }
}

TEST(FieldEditorMacros, OneMacroMayFillSeveralFields) {
    Editing e;
    // The first Enter ends the first entry with half of the macro still unplayed. That rest must
    // outlive edit(), since no other key is pressed for the second entry.
    e.h.block().macros[1] = "SMITH\rJOHN\r";
    ask(e.request(), FieldKind::Text, 10, 0, 0);
    e.h.press(Alt(1));
    std::vector<std::string> texts;
    e.h.run([&] {
        texts.push_back(e.editor.edit(e.request()).text);
        texts.push_back(e.editor.edit(e.request()).text);
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"SMITH", "JOHN"}));
}

// ---- Waiting for keys -----------------------------------------------------------

TEST(FieldEditorIdle, PollsUntilTheIdleLimitThenWaits) {
    struct Case {
        const char* what;
        float limit;
        Key key;
        std::chrono::milliseconds polled;
        KeyClass keyClass;
    };
    // A limit of 2 is passed by the third empty poll, and from then on the editor blocks for a
    // key, so the fourth quiet moment adds no polling time. A limit of 0 means no limit, and all
    // four are polled.
    const Case cases[] = {
        // Three empty polls pass the limit of 2; the wait then skips the
        // fourth quiet moment.
        {"a limit", 2, character('\r'), 3 * kIdlePoll, KeyClass::Enter},
        {"no limit keeps polling", 0, character('\r'), 4 * kIdlePoll, KeyClass::Enter},
        // A function key typed while waiting is taken like any other.
        {"a function key after the wait", 2, F(5), 3 * kIdlePoll, KeyClass::F5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Editing e;
        e.h.block().idlePollLimit = c.limit;
        ask(e.request(), FieldKind::Text, 5, 0, 0);
        e.request().endingKeys = {KeyClass::F5};
        // All five steps are queued for every row; only the time spent on the clock tells polling
        // from waiting.
        e.h.timeout().timeout().timeout().timeout().press(c.key);
        const auto result = e.run();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->keyClass, c.keyClass);
        EXPECT_EQ(e.h.clock().elapsed(), c.polled);
    }
}

// ---- Typed-ahead selection --------------------------------------------------------

TEST(TypedAheadSelection, TakesADigitInRangeOrEsc) {
    using Kind = TypedAhead::Kind;
    struct Case {
        const char* what;
        std::optional<Key> key;
        Kind kind;
        std::string selection;
    };
    // A refused key gives the same answer as no key at all, so the caller cannot tell them apart,
    // although the refused one is gone.
    const Case cases[] = {
        {"nothing typed", std::nullopt, Kind::None, ""},
        {"a digit in range", character('5'), Kind::Selection, "5"},
        {"the first", character('1'), Kind::Selection, "1"},
        {"a digit past the largest", character('6'), Kind::None, ""},
        {"zero", character('0'), Kind::None, ""},
        {"Esc", kEsc, Kind::Esc, ""},
        {"a letter", character('A'), Kind::None, ""},
        {"a function key", F(1), Kind::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Editing e;
        // A second key stays for later: only one is taken.
        if (c.key) e.h.press(*c.key).press(kEnter);
        TypedAhead seen;
        std::optional<Key> after;
        e.h.run([&] {
            // The 5 is the largest selection allowed, so \"5\" passes and \"6\" does not.
            seen = e.editor.typedAheadSelection(5);
            // Polls once more to see what is left. The Enter must still be there whether the first
            // key was used or refused; with nothing typed there is nothing left to take.
            after = e.h.keyboard().poll();
        });
        EXPECT_EQ(seen.kind, c.kind);
        EXPECT_EQ(seen.selection, c.selection);
        EXPECT_EQ(after, c.key ? std::optional<Key>(kEnter) : std::nullopt);
    }
}

// ---- Short message pauses ---------------------------------------------------------

TEST(MessagePause, LastsTheMessageDelayAtLeastAShortMoment) {
    struct Case {
        float count;
        int times;
        std::chrono::milliseconds paused;
    };
    // One count lasts two milliseconds, so 700 gives 1400, and three times that is 4200. A count
    // of 10 would give only 20 and is raised to the shortest delay, and so are zero and negative
    // counts.
    const Case cases[] = {
        {700, 1, std::chrono::milliseconds(1400)},
        {700, 3, std::chrono::milliseconds(4200)},
        {10, 1, kShortestMessageDelay},
        {0, 1, kShortestMessageDelay},
        {-5, 1, kShortestMessageDelay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Each row gets its own harness, so the clock starts from zero and the elapsed time
        // belongs to this pause alone.
        Harness h;
        h.block().messageDelay = c.count;
        pauseForMessage(h.frame(), c.times);
        EXPECT_EQ(h.clock().elapsed(), c.paused);
    }
}

}  // namespace
}  // namespace reelkeep::common
