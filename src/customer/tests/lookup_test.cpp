/*
 * These tests run customerLookup against a scripted keyboard and check the screen, sounds, clock
 * and program state it leaves. Each lookup test first files customers, then queues keys, idle
 * keyboard looks and `then` checks in the order the lookup will meet them. Nothing queued happens
 * until the lookup runs, so the whole script must be in place by then, while state checks follow
 * afterwards. The MatchSort tests at the end need no script and call sortMatchLines directly on
 * lines made by hand.
 */
#include "customer/lookup.h"

#include <gtest/gtest.h>

#include "customer/match_sort.h"
#include "customer_fixture.h"
#include "platform/glyphs.h"

namespace reelkeep::customer {
namespace {

namespace glyph = platform::glyph;

using testing::CustomerFixture;
using namespace reelkeep::testing;

// Caps Lock is on from the title frame on: the harness types what the user
// types, so small letters arrive as capitals and capitals as small letters.
constexpr const char* kTheLastNameSmith = "smith";

// Opens store 1 with 60 cells and Caps Lock on for each test. With Caps Lock on, a test must type
// "miller" to search for MILLER and "b" to choose line B.
class Lookup : public ::testing::Test {
  protected:
    Lookup() {
        f.openStore(1, 60);
        f.h.keyboard().setCapsLock(true);
    }

    // Runs the lookup; true when it returned with a customer loaded.
    bool lookup() {
        // Set only after customerLookup returns normally. Leaving the lookup by an exception, as
        // the jump to the menu does, therefore never counts as a loaded customer.
        bool loaded = false;
        f.h.run([&] {
            customerLookup(f.program());
            loaded = true;
        });
        return loaded;
    }

    CustomerProgram& program() { return f.program(); }
    // Record fields are padded with blanks to a fixed width ("BAKER" is held as 12 characters), so
    // the padding is trimmed before a test compares the name.
    std::string lastName() {
        return std::string(data::field_text::trimmed(program().work.a[data::CustomerA::kLastName]));
    }
    // The list looks at the keyboard before it reads each further match:
    // nothing is typed while `matches` matches are read.
    void nothingTypedWhileListing(int matches) {
        // One timeout answers one look at the keyboard. The count has to fit the matches listed:
        // with too few, the next queued key is taken in the middle of the listing and may select a
        // line or be dropped.
        for (int i = 0; i < matches; ++i) f.h.timeout();
    }

    CustomerFixture f;
};

// The VCR answer, the two movies and the one player out are not given here; they come from what
// the fixture files for a customer. Changing those defaults changes the values expected below.
TEST_F(Lookup, ByNumberLoadsBothRecordsAndTheOutCounts) {
    f.fileCustomer(1, 1, "ADAMS");
    f.fileCustomer(1, 2, "BAKER", "555-0102", "ANN");
    f.h.press(kEnter);  // store 1
    f.h.then([&] {
        EXPECT_EQ(f.h.text(5, 1, 39), "Enter NUMBER of customer to edit (1-2):");
        EXPECT_EQ(f.h.text(6, 1, 52), "(or enter customer's LAST NAME or PHONE for search.)");
        EXPECT_EQ(f.h.text(5, 40, 1), std::string(1, glyph::kFullBlock));
    });
    f.h.type("2").press(kEnter);
    ASSERT_TRUE(lookup());
    const auto& work = program().work;
    EXPECT_EQ(work.a[data::CustomerA::kLastName], "BAKER       ");
    EXPECT_EQ(work.a[data::CustomerA::kCardHolderName], "ANN       ");
    EXPECT_EQ(work.b[data::CustomerB::kOwnsVcr], "Y");
    EXPECT_EQ(work.moviesOut, 2);
    EXPECT_EQ(work.playersOut, 1);
    EXPECT_EQ(program().state.customerNumber, 2);
    EXPECT_TRUE(program().state.selectedByNumber);
    EXPECT_EQ(program().state.storeText, "1");
}

TEST_F(Lookup, RemoveModeAsksForTheCustomerToRemove) {
    // Twelve customers give the upper bound two digits. With "remove" in place of "edit" the
    // prompt grows from 39 to 42 characters, which moves the cursor block from column 40 to 43.
    for (long cell = 1; cell <= 12; ++cell) f.fileCustomer(1, cell, "ADAMS");
    program().state.removeMode = true;
    f.h.press(kEnter).then([&] {
        EXPECT_EQ(f.h.text(5, 1, 42), "Enter NUMBER of customer to remove (1-12):");
        EXPECT_EQ(f.h.text(5, 43, 1), std::string(1, glyph::kFullBlock));
    });
    f.h.type("12").press(kEnter);
    EXPECT_TRUE(lookup());
}

// With customers 1 to 5 on file, 0 and -3 lie below the range and 6 and 5551234 above it. 2.5 lies
// inside it and must be refused all the same. The 3 typed afterwards shows that the prompt still
// takes a good answer.
TEST_F(Lookup, AnswersThatAreNoCustomerBeepAndAskAgain) {
    const std::string cases[] = {
        "0",
        "SMITH",  // arrives as "smith": not a name but a number of value 0
        "-3",
        "6",        // above the highest number
        "5551234",  // digits without the dash are a number
        "2.5",      // no cell has that number
    };
    for (const std::string& typed : cases) {
        // Hides the fixture of the test class, so that each answer starts with its own files,
        // screen and list of sounds. The helper lookup() works on the class's fixture, which is
        // why the run is written out below.
        CustomerFixture f;
        f.openStore(1, 20);
        for (long cell = 1; cell <= 5; ++cell) f.fileCustomer(1, cell, "ADAMS");
        f.h.keyboard().setCapsLock(true);
        f.h.press(kEnter).type(typed).press(kEnter);
        f.h.then([&] {
            EXPECT_EQ(f.h.speaker().played.back(), "beep") << typed;
            EXPECT_EQ(f.h.text(5, 40, 1), std::string(1, glyph::kFullBlock)) << typed;
        });
        f.h.type("3").press(kEnter);
        bool loaded = false;
        f.h.run([&] {
            customerLookup(f.program());
            loaded = true;
        });
        EXPECT_TRUE(loaded) << typed;
        EXPECT_EQ(f.program().state.customerNumber, 3) << typed;
    }
}

TEST_F(Lookup, EmptyAnswerBeeps) {
    f.fileCustomer(1, 1, "ADAMS");
    // The first Enter accepts the store; the second is the empty answer to the number prompt.
    f.h.press(kEnter).press(kEnter).then([&] { EXPECT_EQ(f.h.speaker().played.back(), "beep"); });
    f.h.type("1").press(kEnter);
    EXPECT_TRUE(lookup());
}

// Covers numbers that pass the range check but have no customer behind them. There are two kinds
// of refusal: a message that stands for a while without a sound, and a beep that takes no time.
TEST(LookupByNumber, CellsThatHoldNoCustomerAreNotLoaded) {
    struct Case {
        std::string typed;
        bool emptyMessage;  // else the beep of a number out of range
    };
    const Case cases[] = {
        {"2", true},       // removed
        {"75", true},      // past the end of the file the counters claim
        {"12000", false},  // too long for an index slot
    };
    for (const Case& c : cases) {
        CustomerFixture f;
        f.openStore(1, 60);
        f.fileCustomer(1, 1, "ADAMS");
        f.fileCustomer(1, 2, "BAKER");
        f.emptyCell(1, 2);
        // Raising the highest number to 20000 lets 75 and 12000 through the range check, although
        // the store has only 60 cells. The refusal must then come from a later check. The prompt
        // now ends in "(1-20000):", four characters longer than with one digit, so the cursor
        // block stands in column 44.
        auto counters = f.counters(1);
        counters.highestNumber = 20000;  // damaged
        f.setCounters(1, counters);
        f.h.keyboard().setCapsLock(true);
        f.h.press(kEnter).type(c.typed).press(kEnter);
        f.h.then([&] {
            // One flag decides both checks: when the message is expected, time has passed and
            // nothing was played; otherwise no time has passed and there was a sound.
            EXPECT_EQ(f.h.clock().elapsed().count() > 0, c.emptyMessage) << c.typed;
            EXPECT_EQ(f.h.speaker().played.empty(), c.emptyMessage) << c.typed;
            EXPECT_EQ(f.h.text(5, 44, 1), std::string(1, glyph::kFullBlock)) << c.typed;
        });
        f.h.type("1").press(kEnter);
        bool loaded = false;
        f.h.run([&] {
            customerLookup(f.program());
            loaded = true;
        });
        EXPECT_TRUE(loaded) << c.typed;
        EXPECT_EQ(f.program().state.customerNumber, 1) << c.typed;
    }
}

TEST_F(Lookup, EmptyCellIsNotLoaded) {
    f.fileCustomer(1, 1, "ADAMS");
    f.fileCustomer(1, 2, "BAKER");
    f.emptyCell(1, 2);
    f.h.press(kEnter).type("2").press(kEnter);
    f.h.then([&] {
        // The message stood for the delay; the prompt is asked again.
        EXPECT_GT(f.h.clock().elapsed().count(), 0);
        EXPECT_EQ(f.h.text(5, 40, 1), std::string(1, glyph::kFullBlock));
    });
    f.h.type("1").press(kEnter);
    ASSERT_TRUE(lookup());
    EXPECT_EQ(lastName(), "ADAMS");
}

TEST_F(Lookup, EscAtTheNumberPromptGoesBackToTheStorePrompt) {
    f.fileCustomer(1, 1, "ADAMS");
    // The first Esc leaves the number prompt only as far as the store prompt, whose cursor block
    // is in row 3, column 47. It takes a second Esc there to leave the lookup.
    f.h.press(kEnter).press(kEsc).then(
        [&] { EXPECT_EQ(f.h.text(3, 47, 1), std::string(1, glyph::kFullBlock)); });
    f.h.press(kEsc);
    bool wentToMenu = false;
    f.h.run([&] {
        // The lookup goes to the menu by throwing GoTo instead of returning. It is caught inside
        // the function being run, so the destination can be noted and the run ends normally.
        try {
            customerLookup(f.program());
        } catch (const GoTo& jump) {
            wentToMenu = jump.place == Place::MenuEntry;
        }
    });
    EXPECT_TRUE(wentToMenu);
}

TEST_F(Lookup, OneNameMatchShowsTheBoxAndEnterSelectsIt) {
    f.fileCustomer(1, 1, "ADAMS");
    f.fileCustomer(1, 2, "SMITH", "555-0102", "JOHN", "MARY", "12 ELM STREET AND SOME MORE");
    f.h.press(kEnter).type(kTheLastNameSmith).press(kEnter);
    nothingTypedWhileListing(1);
    f.h.then([&] {
        EXPECT_TRUE(f.h.shows(" Only One Match Found! "));
        EXPECT_EQ(f.h.text(15, 29, 23), "Push [Enter] to Select.");
        EXPECT_EQ(f.h.text(5, 3, 2), "A.");
        // The line is made of fields 4, 12, 10, 10, 20 and 12 characters wide with a blank between
        // them, 73 in all. The number is set to the right, and the address is cut after 20
        // characters, at "AND SO".
        EXPECT_EQ(f.h.text(5, 6, 73),
                  "   2 SMITH        JOHN       MARY       12 ELM STREET AND SO 555-0102    ");
        EXPECT_EQ(f.h.text(1, 26, 10), "\"SMITH...\"");
        // This is the store number: "Store #1" begins in column 65, so its digit falls in column
        // 72.
        EXPECT_EQ(f.h.text(1, 72, 1), "1");
        EXPECT_EQ(f.h.text(3, 6, 9), "NUM  LAST");
        EXPECT_EQ(f.h.text(24, 38, 10), "          ") << "the [S]=SORT line is cleared for the box";
    });
    f.h.press(kEnter);
    ASSERT_TRUE(lookup());
    EXPECT_EQ(program().state.customerNumber, 2);
    EXPECT_TRUE(program().state.selectedByNumber);
    EXPECT_EQ(f.h.speaker().played.back(), "MF O5 T255 L15 CA");
}

// The dash makes the answer a phone search. It compares the end of the number, so 212-555-0102 is
// found as well as 555-0102, while 555-0101 is not.
TEST_F(Lookup, PhoneSearchFindsTheEndOfTheHomePhone) {
    f.fileCustomer(1, 1, "ADAMS", "555-0101");
    f.fileCustomer(1, 2, "BAKER", "555-0102");
    f.fileCustomer(1, 3, "CLARK", "212-555-0102");
    f.h.press(kEnter).type("555-0102").press(kEnter);
    nothingTypedWhileListing(2);
    f.h.then([&] {
        EXPECT_EQ(f.h.text(5, 11, 5), "BAKER");
        EXPECT_EQ(f.h.text(6, 11, 5), "CLARK");
        EXPECT_EQ(f.h.text(7, 6, 3), std::string(3, glyph::kSingleHorizontal))
            << "separator under the last line";
        EXPECT_EQ(f.h.text(24, 38, 40), "[S]=SORT                 - End of File -");
    });
    f.h.type("B");  // arrives as "b": no line
    f.h.type("b");
    ASSERT_TRUE(lookup());
    EXPECT_EQ(program().state.customerNumber, 3);
}

TEST_F(Lookup, TheListFrameSurroundsTheScreenAndSetsOffTheKeyLine) {
    f.fileCustomer(1, 1, "MILLS");
    f.fileCustomer(1, 2, "MILLER");
    f.h.press(kEnter).type("mill").press(kEnter);
    nothingTypedWhileListing(2);
    f.h.then([&] {
        const std::uint8_t frame = f.h.block().attribute(common::attr::kEditing);
        const std::string across(78, glyph::kDoubleHorizontal);
        EXPECT_EQ(f.h.text(1, 1, 7),
                  glyph::kDoubleTopLeft + across.substr(0, 5) + glyph::kSingleVerticalDoubleLeft);
        EXPECT_EQ(f.h.text(1, 22, 4),
                  (std::string{' ', glyph::kDoubleHorizontal, glyph::kPointerRight, ' '}));
        EXPECT_EQ(f.h.text(1, 26, 9), "\"MILL...\"");
        // "Store #1 " fills columns 65 to 73, the junction is in 74, five line characters follow
        // in 75 to 79, and the corner closes the row in 80.
        EXPECT_EQ(f.h.text(1, 65, 16), "Store #1 " +
                                           std::string{glyph::kSingleVerticalDoubleRight} +
                                           across.substr(0, 5) + glyph::kDoubleTopRight);
        EXPECT_EQ(f.h.row(23), glyph::kDoubleTeeRight + across + glyph::kDoubleTeeLeft);
        EXPECT_EQ(f.h.row(25), glyph::kDoubleBottomLeft + across + glyph::kDoubleBottomRight);
        // Samples of the side walls: rows 2, 12 and 22 around the list, and 24, the key line. Rows
        // 23 and 25 are compared whole above.
        for (int row : {2, 12, 22, 24}) {
            EXPECT_EQ(f.h.text(row, 1, 1), std::string{glyph::kDoubleVertical}) << row;
            EXPECT_EQ(f.h.text(row, 80, 1), std::string{glyph::kDoubleVertical}) << row;
            EXPECT_EQ(f.h.attributeAt(row, 80), frame) << row;
        }
        EXPECT_EQ(f.h.text(12, 2, 78), std::string(78, ' '));
        EXPECT_EQ(f.h.attributeAt(12, 2), 7) << "the inside stays as the clear left it";
        const std::string pointer{glyph::kDoubleHorizontal, glyph::kPointerRight};
        EXPECT_EQ(f.h.text(24, 3, 33),
                  "Enter Selection " + pointer + "(" + glyph::kFullBlock + ") [Esc]=ABORT");
    });
    // MILLS, customer 1, is on line A ahead of MILLER, because the list is not in name order until
    // S is pressed.
    f.h.type("a");
    ASSERT_TRUE(lookup());
    EXPECT_EQ(program().state.customerNumber, 1);
}

TEST_F(Lookup, NoMatchBeepsAndAsksAgain) {
    f.fileCustomer(1, 1, "ADAMS");
    f.h.press(kEnter).type("zz").press(kEnter);
    f.h.then([&] {
        EXPECT_EQ(f.h.speaker().played.back(), "beep");
        EXPECT_EQ(f.h.text(7, 1, 24), std::string(24, ' ')) << "the message is wiped";
        EXPECT_EQ(f.h.text(5, 40, 1), std::string(1, glyph::kFullBlock));
        EXPECT_FALSE(f.h.shows("Searching for"));
    });
    f.h.type("1").press(kEnter);
    EXPECT_TRUE(lookup());
}

// A page holds 18 lines, A to R in rows 5 to 22, so the nineteenth match opens a second page and
// starts again at letter A.
TEST_F(Lookup, NineteenMatchesGoOverTwoPages) {
    for (long cell = 1; cell <= 19; ++cell) f.fileCustomer(1, cell, "MILLER");
    f.h.press(kEnter).type("miller").press(kEnter);
    nothingTypedWhileListing(18);
    f.h.then([&] {
        EXPECT_EQ(f.h.text(22, 3, 2), "R.");
        EXPECT_EQ(f.h.text(24, 38, 34), "[S]=SORT    [ENTER]=VIEW NEXT PAGE");
        EXPECT_FALSE(f.h.shows("Only One Match"));
    });
    f.h.press(kEnter);
    // The second page reads one further match, hence one more idle look at the keyboard.
    nothingTypedWhileListing(1);
    f.h.then([&] {
        EXPECT_EQ(f.h.text(5, 3, 12), "A.   19 MILL");
        EXPECT_EQ(f.h.text(6, 3, 2), "  ");
        // The box goes by the matches on the page, not by the whole search: it appears here
        // although 19 customers matched.
        EXPECT_TRUE(f.h.shows(" Only One Match Found! "));
        EXPECT_EQ(f.h.text(3, 6, 3), "NUM") << "the frame stays";
    });
    f.h.press(kEnter);
    ASSERT_TRUE(lookup());
    EXPECT_EQ(program().state.customerNumber, 19);
}

TEST_F(Lookup, LetterTypedWhileMatchesAreReadSelectsAShownLine) {
    for (long cell = 1; cell <= 5; ++cell) f.fileCustomer(1, cell, "MILLER");
    f.h.press(kEnter).type("miller").press(kEnter);
    // Nothing typed while lines A and B are read; then "B" (typed "b").
    f.h.timeout().timeout().type("b");
    // The key is met at the third look, before line C is read. Line B is already on the screen, so
    // customer 2 is chosen and the remaining matches are never listed.
    ASSERT_TRUE(lookup());
    EXPECT_EQ(program().state.customerNumber, 2);
    EXPECT_FALSE(f.h.shows("- End of File -")) << "the search did not go on";
}

TEST_F(Lookup, LetterOfALineNotYetShownIsDropped) {
    for (long cell = 1; cell <= 3; ++cell) f.fileCustomer(1, cell, "MILLER");
    f.h.press(kEnter).type("miller").press(kEnter);
    f.h.type("c");  // seen before line A is listed
    // Three matches mean three looks at the keyboard. The dropped "c" used up the first, so two
    // idle ones remain. Line C then appears without being selected, which shows that the early key
    // was not kept for later.
    nothingTypedWhileListing(2);
    f.h.then([&] { EXPECT_EQ(f.h.text(7, 3, 2), "C."); }).type("a");
    ASSERT_TRUE(lookup());
    EXPECT_EQ(program().state.customerNumber, 1);
}

TEST_F(Lookup, EscWhileListingRestoresThePrompt) {
    for (long cell = 1; cell <= 3; ++cell) f.fileCustomer(1, cell, "MILLER");
    f.h.press(kEnter).type("miller").press(kEnter);
    f.h.press(kEsc).then([&] {
        EXPECT_FALSE(f.h.shows("Searching for"));
        EXPECT_EQ(f.h.text(5, 40, 1), std::string(1, glyph::kFullBlock));
    });
    f.h.type("3").press(kEnter);
    ASSERT_TRUE(lookup());
    EXPECT_EQ(program().state.customerNumber, 3);
}

// The sort key goes on from the last name to the first: MILLER AL (3), MILLER BOB (2), MILLS ZOE
// (1). The letters belong to the rows and not to the customers, so C, which was customer 3 before
// the sort, now selects customer 1.
TEST_F(Lookup, SortOrdersThePageOnceAndKeepsTheLetters) {
    f.fileCustomer(1, 1, "MILLS", "", "ZOE");
    f.fileCustomer(1, 2, "MILLER", "", "BOB");
    f.fileCustomer(1, 3, "MILLER", "", "AL");
    f.h.press(kEnter).type("mill").press(kEnter);
    nothingTypedWhileListing(3);
    f.h.then([&] { EXPECT_EQ(f.h.text(5, 6, 4), "   1"); });
    f.h.type("s").then([&] {
        EXPECT_EQ(f.h.text(5, 3, 7), "A.    3");
        EXPECT_EQ(f.h.text(6, 3, 7), "B.    2");
        EXPECT_EQ(f.h.text(7, 3, 7), "C.    1");
        EXPECT_EQ(f.h.text(24, 38, 8), std::string(8, ' '));
        EXPECT_EQ(f.h.text(24, 63, 15), "- End of File -");
    });
    f.h.type("s").then([&] { EXPECT_EQ(f.h.text(5, 6, 4), "   3") << "a second S is ignored"; });
    f.h.type("c");
    ASSERT_TRUE(lookup());
    EXPECT_EQ(program().state.customerNumber, 1);
}

TEST_F(Lookup, RemoveModeRestoresTheScreenOnSelection) {
    f.fileCustomer(1, 1, "MILLER");
    f.fileCustomer(1, 2, "MILLER");
    program().state.removeMode = true;
    f.h.press(kEnter).type("miller").press(kEnter);
    nothingTypedWhileListing(2);
    f.h.type("b");
    ASSERT_TRUE(lookup());
    // Checked after the lookup has returned, so this is the screen the caller gets: the search
    // list is gone and the number prompt stands there again.
    EXPECT_FALSE(f.h.shows("Searching for"));
    EXPECT_TRUE(f.h.shows("Enter NUMBER of customer to remove"));
}

TEST_F(Lookup, SoundSwitchOffSilencesTheSelectionTune) {
    f.fileCustomer(1, 1, "MILLER");
    f.h.block().soundSwitch = "OFF";
    f.h.press(kEnter).type("miller").press(kEnter);
    nothingTypedWhileListing(1);
    f.h.press(kEnter);
    ASSERT_TRUE(lookup());
    EXPECT_TRUE(f.h.speaker().played.empty());
}

// Only the order of neighbouring keys is checked, so equal keys may end up either way round. A key
// that begins another comes first ("Z" before "ZA"), and a blank sorts before the letters.
TEST(MatchSort, OrdersByCharacterCodes) {
    const std::vector<std::vector<std::string>> cases = {
        {"SMITH", "ADAMS", "MILLER", "BAKER"},
        {"B", "A"},
        {"C", "B", "A", "C", "B", "A"},
        {"ZED", "Z", "ZA", "ZZ", "Y"},
        {std::string(1, ' '), "A"},  // a blank last name found by phone
    };
    for (const auto& keys : cases) {
        std::vector<MatchLine> lines;
        long n = 0;
        for (const auto& key : keys) lines.push_back({key, ++n});
        sortMatchLines(lines);
        for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_LE(lines[i - 1].key, lines[i].key);
    }
}

// The sort is not stable, and this fixes what it does with two equal keys: they swap. The order
// decides which letter selects which customer, so replacing the sort with a stable one would
// change the page and fail here.
TEST(MatchSort, EqualKeysOfATwoLinePageChangePlaces) {
    std::vector<MatchLine> lines{{"MILLER      BOB       ", 1}, {"MILLER      BOB       ", 2}};
    sortMatchLines(lines);
    EXPECT_EQ(lines[0].customer, 2);
    EXPECT_EQ(lines[1].customer, 1);
}

// In the literals below, the letter after each hex escape must not be a hex digit, or it would be
// read as part of the code; G and Z end the escape.
TEST(MatchSort, KeysAboveTheSentinelStayWithinThePage) {
    // A damaged record may begin with a code above 127; the sort must not
    // run past the page.
    std::vector<MatchLine> lines{{"\xF0GARBAGE", 1}, {"ADAMS", 2}, {"\xFFZ", 3}};
    sortMatchLines(lines);
    ASSERT_EQ(lines.size(), 3u);
    std::vector<long> customers;
    for (const auto& line : lines) customers.push_back(line.customer);
    // The customer numbers are put in order first because no particular order is required for such
    // keys. What must hold is that each of the three lines is still there once, with none lost or
    // doubled.
    std::sort(customers.begin(), customers.end());
    EXPECT_EQ(customers, (std::vector<long>{1, 2, 3}));
}

}  // namespace
}  // namespace reelkeep::customer
