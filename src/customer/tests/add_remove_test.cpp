/*
 * Tests the free cell search, the store and number prompts, the defaults of a new customer and the
 * removal of an existing one on data files in a scratch directory. Where keys are needed, a test
 * first queues key presses and checks on the harness with press, type and then, and only
 * afterwards starts the code under test with run, which plays that queue. A queued check therefore
 * sees the screen as it stands while a prompt waits. Prompts that leave for another place throw
 * GoTo, which jumpOf turns into a value to compare. Screen texts are read by row, column and
 * width.
 */
#include "customer/add_remove.h"

#include <gtest/gtest.h>

#include <set>

#include "customer/functions.h"
#include "customer/store_prompt.h"
#include "customer_fixture.h"
#include "platform/glyphs.h"

namespace reelkeep::customer {
namespace {

namespace glyph = platform::glyph;

using data::CustomerA;
using testing::CustomerFixture;
using namespace reelkeep::testing;

// The place a jump out of the code under test went to.
template <typename Code>
std::optional<Place> jumpOf(Harness& h, Code code) {
    // Stays empty when the code returns normally or the script ends before a jump; comparing it
    // with a Place then fails, so a missing jump is not overlooked.
    std::optional<Place> place;
    h.run([&] {
        try {
            // The jump is caught inside the callable given to run, so the exception does not
            // travel through the harness.
            code();
        } catch (const GoTo& jump) {
            place = jump.place;
        }
    });
    return place;
}

// Workstations adding customers at the same time should not be offered the same cell. In the table
// terminal 1 gets the first free cell found, terminal 2 the fifth and terminal 3 the ninth, while
// the stored scan start moves to the first free one whatever was suggested.
TEST(FreeCellSearch, TerminalsAreOfferedDifferentCells) {
    struct Case {
        std::string terminal;
        std::set<long> freeCells;  // below cell 31; 31-60 are free
        double scanStart;
        long suggestion;
        double scanStartAfter;
    };
    // In the third row the free cells from 1 on are 11, 12, 14, 15 and 20: terminal 2 is offered
    // the fifth, 20, and the scan start becomes 11. In the second row cell 5 is free too, but the
    // scan begins at 12 and passes it by, so 20 is both the suggestion and the new start.
    const Case cases[] = {
        {"1", {11, 12}, 0, 11, 11},
        {"1", {5, 20}, 12, 20, 20},
        {"2", {11, 12, 14, 15, 20}, 1, 20, 11},
        // Only two free cells in the first 25 read: the first one.
        {"2", {11, 12}, 1, 11, 11},
        {"3", {2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, 10, 2},
        // No terminal number: the first free cell, the scan start stays.
        {"", {7}, 1, 7, 1},
        // Terminal 1 with its scan start already on the free cell.
        {"1", {7}, 7, 7, 7},
        // A damaged scan start below 1 scans from the first cell.
        {"1", {11, 12}, -4, 11, 11},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each row, because filed customers and a moved scan start would
        // otherwise carry over into the next one.
        CustomerFixture f;
        f.openStore(1, 60);
        for (long cell = 1; cell <= 30; ++cell)
            if (!c.freeCells.count(cell)) f.fileCustomer(1, cell, "TAKEN");
        // Filing customers rewrites the store counters, so the scan start is set after the loop,
        // and by changing the counters just read: the highest number of 30 must survive for the
        // check below.
        auto counters = f.counters(1);
        counters.scanStart = c.scanStart;
        f.setCounters(1, counters);
        // The terminal number is held twice, as text in the settings and as a number in the
        // program state; both are set from the same case so that they agree.
        f.h.block().settings[common::setting::kTerminalNumber] = c.terminal;
        CustomerProgram& program = f.programInStore(1);
        program.state.terminalNumber = data::readNumber(c.terminal);
        const long suggestion = freeCellSearch(program);
        EXPECT_EQ(suggestion, c.suggestion) << "terminal " << c.terminal;
        EXPECT_EQ(f.counters(1).scanStart, c.scanStartAfter) << "terminal " << c.terminal;
        EXPECT_EQ(f.counters(1).highestNumber, 30) << "only the scan start moves";
        EXPECT_EQ(f.h.text(5, 1, 14), "PLEASE WAIT...");
    }
}

// All four cells are filled, so the search comes back with 0. No cell has that number, which lets
// the number prompt tell "nothing free" from a real suggestion.
TEST(FreeCellSearch, NoFreeCellGivesNoSuggestion) {
    CustomerFixture f;
    f.openStore(1, 4);
    for (long cell = 1; cell <= 4; ++cell) f.fileCustomer(1, cell, "TAKEN");
    CustomerProgram& program = f.programInStore(1);
    program.state.terminalNumber = 1;
    EXPECT_EQ(freeCellSearch(program), 0);
}

// A store of 500 cells with only cell 1 taken: 2 is the natural suggestion, 1 is a number that
// must be refused, and the capacity is large enough to try the limit near the end of the file.
class NumberPrompt : public ::testing::Test {
  protected:
    NumberPrompt() {
        f.openStore(1, 500);
        f.fileCustomer(1, 1, "TAKEN");
        f.programInStore(1);
    }
    CustomerProgram& program() { return f.program(); }
    CustomerFixture f;
};

TEST_F(NumberPrompt, EnterAcceptsTheSuggestion) {
    // Queued before the key, so it looks at the prompt before Enter is played. The question and
    // its blank fill columns 1 to 65, the cursor stands in 66, the suggested 2 in 67, and four
    // filler bars complete the field up to column 71.
    f.h.then([&] {
        EXPECT_EQ(f.h.text(5, 1, 80),
                  std::string("Enter the NUMBER you wish to assign to the new customer (1-500): ") +
                      glyph::kFullBlock + "2" + std::string(4, glyph::kFillerBar) + "         ");
    });
    f.h.press(kEnter);
    f.h.run([&] { numberPrompt(program(), 2); });
    EXPECT_EQ(program().state.customerNumber, 2);
    // Once accepted, the cursor and the filler bars are gone and only the number is left in the
    // field's six columns.
    EXPECT_EQ(f.h.text(5, 66, 6), " 2    ");
}

// A typed number replaces the suggestion and is checked against the customer file: cell 1 is
// filled, so the prompt complains and asks again, while 17 is empty and is taken although 2 was
// suggested.
TEST_F(NumberPrompt, TypedNumberMustBeAnEmptyCell) {
    f.h.press(kBackspace);  // the beep of an empty field
    f.h.type("1").press(kEnter);
    f.h.then([&] {
        EXPECT_EQ(f.h.speaker().played.back(), "beep");
        EXPECT_GT(f.h.clock().elapsed().count(), 0) << "the message stood";
        EXPECT_EQ(f.h.text(5, 66, 1), std::string(1, glyph::kFullBlock)) << "asked again";
    });
    f.h.type("17").press(kEnter);
    f.h.run([&] { numberPrompt(program(), 2); });
    EXPECT_EQ(program().state.customerNumber, 17);
}

// The prompt does not return on Esc but throws, so the caller never goes on with an unset customer
// number.
TEST_F(NumberPrompt, EscGoesBackToTheStorePrompt) {
    f.h.press(kEsc);
    EXPECT_EQ(jumpOf(f.h, [&] { numberPrompt(program(), 2); }), Place::AddStorePrompt);
}

TEST_F(NumberPrompt, FileFullLeavesTenCellsInReserve) {
    // 490 is offered; 491 means the file is full though 491-500 are empty.
    f.h.press(kEnter);
    // The limit is the capacity less ten: with 500 cells, 500 - 10 = 490 is the last suggestion
    // still offered. The test runs the prompt twice to stand on both sides of that limit.
    f.h.run([&] { numberPrompt(program(), 490); });
    EXPECT_EQ(program().state.customerNumber, 490);

    f.h.then([&] {
        EXPECT_TRUE(f.h.shows("FILE FULL"));
        EXPECT_EQ(f.h.text(3, 1, 43), "Your customer file is full (500 customers).");
        EXPECT_EQ(f.h.text(5, 1, 75),
                  "If you desire to add customers, you must first either enlarge your customer");
        EXPECT_EQ(f.h.text(6, 1, 67),
                  "file (see Appendix 12), or you must remove some existing customers.");
        EXPECT_EQ(f.h.text(9, 1, 26), std::string("Press [ENTER] to reset...") + glyph::kFullBlock);
    });
    // The full-file screen waits for its own keys; another key only beeps and leaves the screen
    // up, so the Enter queued next is what ends it.
    f.h.type("x").then([&] { EXPECT_EQ(f.h.speaker().played.back(), "beep"); });
    f.h.press(kEnter);
    EXPECT_EQ(jumpOf(f.h, [&] { numberPrompt(program(), 491); }), Place::MenuEntry);
    // The first run left 490 here, so the 0 shows that the full-file path clears the number before
    // jumping to the menu.
    EXPECT_EQ(program().state.customerNumber, 0);
}

// A suggestion of 0 takes the same path as one beyond the limit, and Esc leaves the full-file
// screen for the menu just as Enter does. This differs from Esc at the number question itself,
// which goes to the store prompt.
TEST_F(NumberPrompt, NoSuggestionIsAFullFile) {
    f.h.press(kEsc);
    EXPECT_EQ(jumpOf(f.h, [&] { numberPrompt(program(), 0); }), Place::MenuEntry);
}

TEST(StorePrompt, ClosedStoresTwoToFourAreRefused) {
    CustomerFixture f;
    // Only the counters are written and no customer files are created, so the prompt for a new
    // customer has to judge a store by its capacity alone. Stores 1 and 2 have capacity 0, store 3
    // has -1.
    f.setCounters(1, {0, 0, 0, 0});
    f.setCounters(2, {0, 0, 0, 0});
    f.setCounters(3, {-1, 0, 0, 0});
    CustomerProgram& program = f.program();
    f.h.then([&] {
        EXPECT_EQ(f.h.text(3, 1, 52),
                  std::string("Enter the store number for the new customer (1-4):") +
                      glyph::kFullBlock + "1");
        EXPECT_EQ(f.h.text(24, 1, 49), "[Esc] = Return to Customer File Maintenance Menu.");
    });
    f.h.type("2").press(kEnter).then([&] {
        EXPECT_EQ(f.h.speaker().played.back(), "beep");
        EXPECT_GT(f.h.clock().elapsed().count(), 0) << "the message stood";
        // Reads 19 columns, well past the one-digit answer, so that anything left behind the field
        // by the refusal would show.
        EXPECT_EQ(f.h.text(3, 51, 19), glyph::kFullBlock + std::string("1                 "))
            << "wiped and asked again";
    });
    // A capacity below 0 is not refused here, only shown closed on the menu.
    f.h.type("3").press(kEnter);
    f.h.run([&] { storePromptForNewCustomer(program); });
    EXPECT_EQ(program.state.storeText, "3");
    EXPECT_EQ(program.state.storeNumber, 3);

    // The second run answers with the preset store 1, whose capacity is 0 just like that of the
    // refused store 2: the refusal does not cover store 1.
    f.h.press(kEnter);  // store 1, closed, is still taken
    f.h.run([&] { storePromptForNewCustomer(program); });
    EXPECT_EQ(program.state.storeText, "1");
    EXPECT_EQ(f.h.text(3, 51, 7), " 1     ");
}

TEST(StorePrompt, ForAnExistingCustomerReadsTheHighestNumber) {
    CustomerFixture f;
    f.openStore(2, 30);
    f.fileCustomer(2, 17, "SMITH");
    CustomerProgram& program = f.program();
    // Set beforehand so that the false expected below proves that the prompt itself clears it.
    program.state.editorFrameDrawn = true;
    f.h.then([&] {
        EXPECT_EQ(f.h.text(3, 1, 48),
                  std::string("Enter the store number for the customer (1-4):") +
                      glyph::kFullBlock + "1");
    });
    f.h.type("2").press(kEnter);
    f.h.run([&] { storePromptForExistingCustomer(program); });
    EXPECT_EQ(program.state.storeText, "2");
    // Customer 17 is the only one filed in a store of 30 cells, so the value can come neither from
    // the capacity nor from a count of customers.
    EXPECT_EQ(program.state.highestNumber, 17);
    EXPECT_FALSE(program.state.editorFrameDrawn);
    EXPECT_EQ(f.h.text(3, 47, 6), " 2    ");
}

// Skipping the question every time would trap the user: Esc at the number prompt leads to the
// store prompt, which would at once lead back again. Hence only the first prompt of a function is
// skipped.
TEST(StorePrompt, SingleStoreSkipsOnlyTheFirstPromptOfAFunction) {
    CustomerFixture f;
    f.openStore(1, 40);
    f.h.block().settings[common::setting::kSingleStore] = "1";
    CustomerProgram& program = f.program();
    program.state.terminalNumber = 1;
    f.h.then([&] {
        EXPECT_EQ(f.h.text(5, 66, 1), std::string(1, glyph::kFullBlock))
            << "straight to the number prompt";
        EXPECT_EQ(f.h.text(3, 51, 2), " 1");
    });
    f.h.press(kEsc).then(
        [&] { EXPECT_EQ(f.h.text(3, 51, 1), std::string(1, glyph::kFullBlock)) << "now it asks"; });
    f.h.run([&] {
        // Plays the part of the program's main loop: it catches the jump and starts the add
        // function again at the place named, keeping the same program state so that the second
        // store prompt knows it is not the first.
        try {
            addFunction(program, AddStart::PasswordCheck);
        } catch (const GoTo& jump) {
            ASSERT_EQ(jump.place, Place::AddStorePrompt);
            addFunction(program, AddStart::StorePrompt);
        }
    });
}

// Here one call covers both rounds, because the edit function handles Esc at its number prompt
// itself instead of jumping out. After the Esc the first "1" answers the store prompt and the
// second the customer number.
TEST(StorePrompt, SingleStoreSkipsTheFirstPromptOfAnEditToo) {
    CustomerFixture f;
    f.openStore(1, 40);
    f.fileCustomer(1, 1, "ADAMS");
    f.h.block().settings[common::setting::kSingleStore] = "1";
    CustomerProgram& program = f.program();
    f.h.then([&] {
        EXPECT_EQ(f.h.text(5, 40, 1), std::string(1, glyph::kFullBlock))
            << "straight to the number prompt";
        EXPECT_EQ(f.h.text(3, 47, 2), " 1");
    });
    f.h.press(kEsc).then(
        [&] { EXPECT_EQ(f.h.text(3, 47, 1), std::string(1, glyph::kFullBlock)) << "now it asks"; });
    f.h.type("1").press(kEnter).type("1").press(kEnter);
    f.h.then([&] { EXPECT_TRUE(f.h.shows("EDIT CUSTOMER NUMBER 1-1")); });
    f.h.run([&] { editFunction(program); });  // ends on page 1
}

TEST(NewCustomerDefaults, FillTheWorkCopy) {
    CustomerFixture f;
    f.h.block().companySettings[4] = "NY";
    CustomerProgram& program = f.program();
    // Values of an earlier customer are put in first, since the work copy is reused and anything
    // not reset would be filed under the new customer.
    program.work.a[data::CustomerA::kLastName] = "OLD NAME";
    program.work.b[data::CustomerB::kLastTitles] = "12345";
    program.work.moviesOut = 3;
    newCustomerDefaults(program);
    // Field by field in record order, so that a default put in the wrong
    // field shows.
    const auto& a = program.work.a;
    const auto& b = program.work.b;
    EXPECT_TRUE(program.state.adding);
    EXPECT_EQ(program.work.moviesOut, 0);
    EXPECT_EQ(a.at(1), "");
    EXPECT_EQ(a.at(14), "0");
    // The state from the company settings goes into two fields of the record, 15 and 21.
    EXPECT_EQ(a.at(15), "NY");
    EXPECT_EQ(a.at(21), "NY");
    EXPECT_EQ(a.at(22), "0");
    EXPECT_EQ(b.at(1), "Y");
    // The four date fields get today's date, which here is the one the harness starts with, as the
    // test sets none.
    for (int field : {4, 5, 7, 8}) EXPECT_EQ(b.at(field), "12-22-2026") << field;
    EXPECT_EQ(b.at(6), "0");
    for (int field = 9; field <= 26; ++field) EXPECT_EQ(b.at(field), "0") << field;
    EXPECT_EQ(b.at(27), "");
    EXPECT_EQ(b.at(28), "XXXXXXXXXXXXXXX");
    EXPECT_EQ(b.at(30), "");
    EXPECT_EQ(b.at(36), "0");
}

// Five customers with home phones 555-0101 to 555-0105, SMITH in cell 3 and the scan start behind
// them all at 6, so that a removal has a scan start to lower.
class Removal : public ::testing::Test {
  protected:
    Removal() {
        f.openStore(1, 20);
        for (long cell = 1; cell <= 5; ++cell)
            f.fileCustomer(1, cell, cell == 3 ? "SMITH" : "OTHER",
                           "555-010" + std::to_string(cell));
        auto counters = f.counters(1);
        counters.scanStart = 6;
        f.setCounters(1, counters);
        f.programInStore(1);
        program().state.customerNumber = 3;
        program().work.a[data::CustomerA::kLastName] = "SMITH";
    }
    CustomerProgram& program() { return f.program(); }
    CustomerFixture f;
};

TEST_F(Removal, EmptiesTheCellItsIndexEntriesAndCountsIt) {
    // Index slots are hashed from four characters: the first four letters of the last name and the
    // last four digits of the phone. Both are worked out here, so the test looks at the slots
    // directly and not through a search.
    const long nameSlot = data::indexHash("SMIT");
    const long phoneSlot = data::indexHash("0103");
    ASSERT_EQ(f.indexSlot(1, data::IndexKind::kName, nameSlot), "3   ");
    removeCustomer(program(), 3);
    EXPECT_EQ(f.indexSlot(1, data::IndexKind::kName, nameSlot), "****");
    EXPECT_EQ(f.indexSlot(1, data::IndexKind::kPhone, phoneSlot), "****");
    EXPECT_TRUE(f.recordA(1, 3).filledWith(data::CustomerA::kLastName, 'X'));
    EXPECT_EQ(f.recordA(1, 3).text(data::CustomerA::kStreetAddress), std::string(30, 'X'));
    EXPECT_EQ(f.recordB(1, 3).text(data::CustomerB::kLastTitles), std::string(100, 'X'));
    const auto counters = f.counters(1);
    // With the highest number kept at 5 and one cell counted empty, 5 - 1 = 4 customers remain on
    // file. The scan start drops from 6 to 3 so that the next search finds the freed cell.
    EXPECT_EQ(counters.highestNumber, 5) << "the highest number is not lowered";
    EXPECT_EQ(counters.emptyCells, 1);
    EXPECT_EQ(counters.customersOnFile(), 4);
    EXPECT_EQ(counters.scanStart, 3);
    EXPECT_EQ(f.recordA(1, 4).trimmed(data::CustomerA::kLastName), "OTHER") << "neighbours kept";
}

// The scan start may only move down: cell 5 becomes free, but raising the start from 2 to 5 would
// make later searches pass over free cells in between.
TEST_F(Removal, OfTheHighestCustomerKeepsALowerScanStart) {
    auto counters = f.counters(1);
    counters.scanStart = 2;
    f.setCounters(1, counters);
    removeCustomer(program(), 5);
    EXPECT_EQ(f.counters(1).scanStart, 2);
    EXPECT_EQ(f.counters(1).highestNumber, 5);
}

TEST_F(Removal, OfACustomerRemovedMeanwhileChangesNothing) {
    // Another workstation removed customer 3 while this one asked.
    removeCustomer(program(), 3);
    const auto counters = f.counters(1);
    // Cell 3 is already empty now. Counting it a second time would make the customers on file 3
    // instead of 4.
    removeCustomer(program(), 3);
    EXPECT_EQ(f.counters(1).emptyCells, counters.emptyCells) << "counted empty once";
    EXPECT_EQ(f.counters(1).customersOnFile(), 4);
}

// The two index entries are removed independently: the name entry is taken out beforehand, and its
// absence must not stop the removal before it reaches the phone entry.
TEST_F(Removal, AMissingNameEntryStillRemovesThePhoneEntry) {
    {
        data::CustomerFiles customers(f.setup, "1");
        data::StoreIndexes(customers).remove(data::IndexKind::kName, 3, "SMITH");
    }
    const long phoneSlot = data::indexHash("0103");
    removeCustomer(program(), 3);
    EXPECT_EQ(f.indexSlot(1, data::IndexKind::kPhone, phoneSlot), "****");
    // The four other customers share one name, so this also shows that their entries can still be
    // reached in the name index.
    EXPECT_TRUE(f.indexed(1, data::IndexKind::kName, "OTHER").size() == 4);
}

TEST_F(Removal, ConfirmationKeysDecide) {
    struct Case {
        std::vector<Key> keys;
        bool removed;
        int beeps;
    };
    const auto c = platform::character;
    const Case cases[] = {
        {{c('N')}, false, 0},
        {{c('2')}, false, 0},
        {{kEsc}, false, 0},
        {{c('1')}, true, 0},
        // Only capitals answer: a small y beeps and is asked again.
        {{c('y'), c('x'), c('Y')}, true, 2},
    };
    for (const Case& cs : cases) {
        // Hides the fixture of the test class on purpose: each set of keys needs a customer that
        // is still on file.
        CustomerFixture f;
        f.openStore(1, 20);
        f.fileCustomer(1, 1, "SMITH");
        CustomerProgram& program = f.programInStore(1);
        program.state.customerNumber = 1;
        f.h.then([&] {
            EXPECT_EQ(
                f.h.text(18, 1, 65),
                std::string("Do you wish to remove the above customer from your files (Y/N)? ") +
                    glyph::kFullBlock);
        });
        for (Key key : cs.keys) f.h.press(key);
        // True means that the question was answered before the script ran out, so no case is left
        // waiting for a further key.
        EXPECT_TRUE(f.h.run([&] { confirmRemoval(program); }));
        EXPECT_EQ(f.recordA(1, 1).filledWith(data::CustomerA::kLastName, 'X'), cs.removed);
        EXPECT_EQ(f.beeps(), cs.beeps);
    }
}

TEST_F(Removal, SummaryShowsTheLoadedCustomer) {
    auto& a = program().work.a;
    a[CustomerA::kLastName] = "SMITH       ";
    a[CustomerA::kCardHolderName] = "JOHN      ";
    a[CustomerA::kStreetAddress] = "12 ELM STREET";
    a[CustomerA::kCity] = "2";
    a[CustomerA::kState] = "NY";
    a[CustomerA::kHomePhone] = "555-0103";
    // The record holds the city as a number; 2 picks this entry of the option list, and the
    // summary shows its text instead of the number.
    f.h.block().options[6][2] = "SPRINGFIELD";
    customerSummary(program());
    EXPECT_EQ(f.h.text(8, 1, 21), "CUSTOMER NUMBER:  3  ");
    EXPECT_EQ(f.h.text(10, 1, 29), "      LAST NAME: SMITH       ");
    EXPECT_EQ(f.h.text(11, 1, 21), "    CARD HOLDER: JOHN");
    EXPECT_EQ(f.h.text(12, 1, 30), "         STREET: 12 ELM STREET");
    EXPECT_EQ(f.h.text(13, 1, 28), "           CITY: SPRINGFIELD");
    EXPECT_EQ(f.h.text(14, 1, 19), "          STATE: NY");
    EXPECT_EQ(f.h.text(15, 1, 25), "     HOME PHONE: 555-0103");
}

TEST_F(Removal, SummaryShowsControlCodesOfADamagedRecordAsCharacters) {
    // Code 7 would sound the bell, and codes 13 and 10 would move the cursor, if the text were
    // written like terminal output. All seven characters must land in columns 18 to 24, and the
    // speaker must stay silent.
    program().work.a[data::CustomerA::kLastName] = "SM\x07TH\x0D\x0A";
    program().work.a[data::CustomerA::kCity] = "99";  // no such city
    customerSummary(program());
    EXPECT_EQ(f.h.text(10, 18, 7), "SM\x07TH\x0D\x0A");
    EXPECT_EQ(f.h.text(11, 1, 17), "    CARD HOLDER: ") << "nothing moved to the next row";
    EXPECT_EQ(f.h.text(13, 1, 18), "           CITY:  ");
    EXPECT_TRUE(f.h.speaker().played.empty());
}

TEST_F(Removal, RemoveFunctionRemovesAndStartsAgain) {
    f.h.keyboard().setCapsLock(true);
    // The first Enter accepts the preset store 1, then 3 is given as the customer number.
    f.h.press(kEnter).type("3").press(kEnter);
    f.h.then([&] {
        EXPECT_TRUE(f.h.shows("REMOVE AN EXISTING CUSTOMER"));
        EXPECT_EQ(f.h.text(10, 1, 22), "      LAST NAME: SMITH");
    });
    f.h.type("y");  // a capital Y with Caps Lock on
    // Starts with a value other than the expected one, so the test fails if the function never
    // returns.
    Place next = Place::MenuEntry;
    f.h.run([&] { next = removeFunction(program()); });
    EXPECT_EQ(next, Place::RemoveFunction);
    EXPECT_TRUE(f.recordA(1, 3).filledWith(data::CustomerA::kLastName, 'X'));
    EXPECT_TRUE(f.indexed(1, data::IndexKind::kName, "SMITH").empty());
}

}  // namespace
}  // namespace reelkeep::customer
