/*
 * Runs the menu entry, the exit and the calls from the rentals program against a scripted keyboard
 * and a readable screen. A test prepares the block, the store files and the program state in a
 * CustomerFixture, queues keys, waits that run out and checks, and then calls run, which plays
 * them as the code asks for input. A check passed to then therefore sees the screen as it stands
 * at that point of the script. Results are read from the returned Place, the block, the files, or
 * the program switch that switchOf catches.
 */
#include "customer/menu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "customer/functions.h"
#include "customer/lookup.h"
#include "customer_fixture.h"

namespace reelkeep::customer {
namespace {

using testing::CustomerFixture;
using testing::switchOf;
using namespace reelkeep::testing;

// Indexes into the block's settings. The two directories are joined to a file name without a
// separator, so a value such as /lend/ brings its own closing slash.
constexpr int kLend = common::setting::kLendDirectory;
constexpr int kIntake = common::setting::kIntakeDirectory;
constexpr int kMarker = common::setting::kReturnMarker;
constexpr int kCaller = common::setting::kCallerId;

// The first three counters are the store's cells, its highest customer number and its empty cells.
// On file is highest less empty, 120 - 20 = 100, and left is cells less on file, 500 - 100 = 400;
// with 3 - 5 = -2 on file, left becomes 10 + 2 = 12. A store with zero or fewer cells reads as
// closed.
TEST(StoreStatusLines, ShowCustomersOnFileAndLeftOrClosed) {
    struct Case {
        data::StoreCounters counters;
        std::string line;
    };
    const Case cases[] = {
        {{500, 120, 20, 1}, "Store #1 - Customers on File =  100     Customers Left =  400"},
        {{0, 120, 20, 1}, "Store #1 - CLOSED"},
        {{-3, 0, 0, 0}, "Store #1 - CLOSED"},
        // A count too long for its 4 places keeps its last 4 characters;
        // more empty cells than customers show a negative count.
        {{123456, 0, 0, 0}, "Store #1 - Customers on File =    0     Customers Left = 3456"},
        {{10, 3, 5, 0}, "Store #1 - Customers on File =   -2     Customers Left =   12"},
    };
    for (const Case& c : cases) {
        CustomerFixture f;
        f.setCounters(1, c.counters);
        f.setCounters(3, {50, 0, 0, 0});
        paintStoreStatusLines(f.program());
        EXPECT_EQ(f.h.text(18, 1, static_cast<int>(c.line.size())), c.line);
        EXPECT_EQ(f.h.text(19, 1, 17), "Store #2 - CLOSED") << "a store never opened";
        EXPECT_EQ(f.h.text(20, 1, 35), "Store #3 - Customers on File =    0");
        EXPECT_EQ(f.h.attributeAt(18, 1), f.h.block().attribute(common::attr::kNormal));
    }
}

TEST(MenuEntry, PaintsTheMenuAndTakesASelection) {
    CustomerFixture f;
    f.openStore(1, 20);
    Place chosen = Place::MenuEntry;
    f.h.timeout();  // nothing typed ahead
    f.h.then([&] {
           EXPECT_EQ(f.h.text(4, 1, 26), "    1 - Add a New Customer");
           EXPECT_EQ(f.h.text(9, 1, 30), "    5 - Edit Bank Card Options");
           EXPECT_EQ(f.h.text(11, 1, 27), "[Esc] - Return to MAIN MENU");
           EXPECT_TRUE(f.h.shows("EDIT CUSTOMERS MENU"));
           EXPECT_TRUE(f.h.shows("Store #1 - Customers on File ="));
           EXPECT_TRUE(f.h.shows("Enter Selection -> ("));
       })
        .type("3");
    f.h.run([&] { chosen = menuEntry(f.program()); });
    EXPECT_EQ(chosen, Place::RemoveFunction);
}

// Enter alone is an empty answer, not a default. The prompt asks again within the same call of
// menuEntry, so the one Place returned is that of the 4.
TEST(MenuEntry, EmptySelectionRingsTheBellAndAsksAgain) {
    CustomerFixture f;
    Place chosen = Place::MenuEntry;
    f.h.timeout().press(kEnter);
    f.h.then([&] { EXPECT_EQ(f.h.speaker().played.back(), "bell"); }).type("4");
    f.h.run([&] { chosen = menuEntry(f.program()); });
    EXPECT_EQ(chosen, Place::CityOptions);
}

TEST(MenuEntry, EscAtTheSelectionTakesTheExit) {
    CustomerFixture f;
    Place chosen = Place::MenuEntry;
    f.h.timeout().then([&] { EXPECT_TRUE(f.h.shows("EDIT CUSTOMERS MENU")); }).press(kEsc);
    f.h.run([&] { chosen = menuEntry(f.program()); });
    EXPECT_EQ(chosen, Place::Exit);
}

// No timeout is scripted, because a key is already waiting when the menu looks for typed-ahead
// input. A first key that is a selection or Esc decides at once. In the last case the 6 is used up
// before the painting, and the 2 behind it answers the prompt.
TEST(MenuEntry, TypedAheadSelectionSkipsThePaintingOtherKeysAreDropped) {
    struct Case {
        std::vector<Key> typedAhead;
        Place expected;
        bool painted;
    };
    const Case cases[] = {
        {{platform::character('3')}, Place::RemoveFunction, false},
        {{kEsc}, Place::Exit, false},
        // "6" is no selection: dropped, the menu is painted and asks.
        {{platform::character('6'), platform::character('2')}, Place::EditFunction, true},
    };
    for (const Case& c : cases) {
        CustomerFixture f;
        CustomerProgram& program = f.program();
        // Keys typed before the menu entry are already in the keyboard.
        f.h.keyboard().queueInFront({c.typedAhead.begin(), c.typedAhead.end()});
        Place chosen = Place::MenuEntry;
        f.h.run([&] { chosen = menuEntry(program); });
        EXPECT_EQ(chosen, c.expected);
        EXPECT_EQ(f.h.shows("EDIT CUSTOMERS MENU"), c.painted);
    }
}

TEST(MenuEntry, EscLineNamesTheRentalsMenuOnlyForItsMarker) {
    struct Case {
        std::string marker;
        std::string line;
    };
    const Case cases[] = {
        {"F-LEND", "[Esc] - Return to RENTALS & SALES MENU"},
        {"INTAKE", "[Esc] - Return to MAIN MENU           "},
        {"", "[Esc] - Return to MAIN MENU           "},
    };
    for (const Case& c : cases) {
        CustomerFixture f;
        f.h.block().settings[kMarker] = c.marker;
        f.h.timeout().then([&] { EXPECT_EQ(f.h.text(11, 1, 38), c.line); });
        f.h.run([&] { menuEntry(f.program()); });
    }
}

// Arriving at the menu ends the visit to a function, so what that visit left in the state is
// cleared. Esc is typed ahead here: the saving and the clearing must happen even when the menu is
// left at once.
TEST(MenuEntry, WritesAChangedSkipTableAndResetsTheVisitFlags) {
    CustomerFixture f;
    CustomerProgram& program = f.program();
    program.state.skipTableChanged = true;
    program.state.customerSaved = true;
    program.state.levelAsked = true;
    program.state.editorFrameDrawn = true;
    program.state.removeMode = true;
    // A page has 40 fields and the table runs page after page, so the index is 1 * 40 + 9 = 49.
    // SKIP.DTA has one mark a line in the same order, which is why lines[49] is checked below.
    f.h.block().skipTable[40 + 9] = 29;  // page 2, field 10
    f.h.block().settings[common::setting::kTerminalNumber] = "3";
    f.h.press(kEsc);
    f.h.run([&] { menuEntry(program); });
    const auto lines = f.setup.readLines(data::files::kSkip, 160);
    EXPECT_EQ(lines[49], " 29 ");
    EXPECT_EQ(lines[0], " 0 ");
    EXPECT_FALSE(program.state.skipTableChanged);
    EXPECT_FALSE(program.state.customerSaved);
    EXPECT_FALSE(program.state.levelAsked);
    EXPECT_FALSE(program.state.editorFrameDrawn);
    EXPECT_FALSE(program.state.removeMode);
    EXPECT_EQ(program.state.terminalNumber, 3);
}

// The status lines need the store's counters, so the menu entry has to open the files again after
// closeAll. A count of 0 instead of CLOSED shows that store 1 was really read.
TEST(MenuEntry, ComesBackAfterASwitchThatClosedTheFilesAndFailed) {
    CustomerFixture f;
    f.openStore(1, 20);
    CustomerProgram& program = f.program();
    program.files.closeAll();
    f.h.timeout().then([&] { EXPECT_TRUE(f.h.shows("Store #1 - Customers on File =    0")); });
    f.h.press(kEsc);
    Place chosen = Place::MenuEntry;
    f.h.run([&] { chosen = menuEntry(program); });
    EXPECT_EQ(chosen, Place::Exit);
}

// SKIP.DTA cannot be replaced while a directory of its name stands in the
// way, however often it is tried: the error screen's reset comes back to
// the menu instead of into the same failing save.
TEST(MenuEntry, ASkipTableSaveThatFailsIsLeftByTheReset) {
    CustomerFixture f;
    CustomerProgram& program = f.program();
    auto& h = f.h;
    // The first pass through the menu entry has nothing to save. The directory and the changed
    // flag are set from inside the script, so the save is first tried on the second pass, which
    // Ctrl-C and Enter bring about.
    h.timeout().then([&] {
        EXPECT_TRUE(h.shows("EDIT CUSTOMERS MENU")) << h.screen();
        std::filesystem::create_directory(f.dir.path() / "SKIP.DTA");
        program.state.skipTableChanged = true;
    });
    h.press(kCtrlC).press(kEnter);  // the break screen's resume comes to the menu entry
    h.then([&] { EXPECT_TRUE(h.shows("ERROR DETECTED")) << h.screen(); }).press(kEnter).timeout();
    h.then([&] { EXPECT_TRUE(h.shows("EDIT CUSTOMERS MENU")) << h.screen(); });
    // False means that the script ran out while the program still waited for input, here at the
    // menu; true would mean that the program had ended.
    EXPECT_FALSE(h.run([&] { common::runProgram(h.frame(), programPlaces(program)); }));
}

// Two workstations mark fields to skip at the same time: each writes only
// the marks it changed into SKIP.DTA as it stands, so neither undoes the
// other's.
TEST(MenuEntry, ASavedSkipTableKeepsTheMarksAnotherWorkstationSavedMeanwhile) {
    CustomerFixture f;
    CustomerProgram& program = f.program();
    data::SkipTable other = f.h.block().skipTable;
    data::skipMark(other, 0, 5) = data::skip::kSkipped;  // page 1, field 5
    data::saveSkipTable(f.setup, other);
    // skipMark counts pages from 0 and fields from 1, so the arguments 1 and 10 reach index 1 * 40
    // + 10 - 1 = 49, and 0 and 5 above reach index 4.
    data::skipMark(f.h.block().skipTable, 1, 10) = data::skip::kSkipped;  // page 2, field 10
    program.state.skipTableChanged = true;
    f.h.press(kEsc);
    f.h.run([&] { menuEntry(program); });
    const auto lines = f.setup.readLines(data::files::kSkip, 160);
    EXPECT_EQ(lines[4], " 29 ") << "the other workstation's mark";
    EXPECT_EQ(lines[49], " 29 ") << "this one's";
    EXPECT_EQ(lines[0], " 0 ");
    EXPECT_TRUE(data::isSkipped(f.h.block().skipTable, 0, 5)) << "the block takes the file's marks";
}

TEST(MenuEntry, UnchangedSkipTableIsNotWritten) {
    CustomerFixture f;
    f.h.press(kEsc);
    f.h.run([&] { menuEntry(f.program()); });
    EXPECT_FALSE(f.dir.exists("SKIP.DTA"));
}

// INTAKE as marker wins over LEND as caller, and both of these returns set the marker to 17.
// Without them F-LEND leads to the rentals menu and is cleared, so it cannot act a second time,
// while the last two cases go to HUB.EXE and keep the marker they came with.
TEST(Exit, ReturnsToTheProgramThatStartedThisOne) {
    struct Case {
        std::string marker;
        std::string caller;
        std::string path;
        std::string message;
        std::string markerAfter;
    };
    const Case cases[] = {
        {"INTAKE", "", "/intake/INTAKE.EXE", "RETURNING TO CHECK-IN ROUTINE", "17"},
        // The check-in return comes first even when the rentals program
        // is named as the caller.
        {"INTAKE", "LEND", "/intake/INTAKE.EXE", "RETURNING TO CHECK-IN ROUTINE", "17"},
        {"", "LEND", "/lend/LEND.EXE", "RETURNING TO INVOICE", "17"},
        {"F-LEND", "", "/lend/LEND.EXE", "PROCEEDING TO RENTALS & SALES MENU", ""},
        {"TALLY5", "", "/progs/HUB.EXE", "PROCEEDING TO MAIN MENU", "TALLY5"},
        {"", "", "/progs/HUB.EXE", "PROCEEDING TO MAIN MENU", ""},
    };
    for (const Case& c : cases) {
        CustomerFixture f;
        auto& block = f.h.block();
        block.settings[kMarker] = c.marker;
        block.settings[kCaller] = c.caller;
        block.settings[kLend] = "/lend/";
        block.settings[kIntake] = "/intake/";
        const auto taken = switchOf(f.h, [&] { exitProgram(f.program()); });
        ASSERT_TRUE(taken) << c.marker << "/" << c.caller;
        EXPECT_EQ(taken->directory + taken->file, c.path);
        EXPECT_EQ(taken->message, c.message);
        EXPECT_EQ(block.settings[kMarker], c.markerAfter);
    }
}

TEST(Exit, ToTheInvoiceHandsBackTheCustomerAndStore) {
    CustomerFixture f;
    f.openStore(2, 20);
    f.fileCustomer(2, 7, "SMITH");
    auto& block = f.h.block();
    block.settings[kCaller] = "LEND";
    block.customerNumber = 7;
    block.storeText = "2";
    CustomerProgram& program = f.program();
    f.h.run([&] { customerLookup(program); });
    const auto taken = switchOf(f.h, [&] { exitProgram(program); });
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->file, "LEND.EXE");
    EXPECT_EQ(block.customerNumber, 7);
    EXPECT_EQ(block.storeText, "2");
    EXPECT_EQ(block.returnedStore, "2");
    EXPECT_EQ(block.settings[kCaller], "");
}

// The number in the state is not enough. Cell 5 holds no customer, so the record read from it is
// empty and 0 goes back although state.customerNumber is 5; the read is therefore part of the
// setup.
TEST(Exit, ToTheInvoiceGivesNoCustomerWhenTheLastRecordReadIsEmpty) {
    CustomerFixture f;
    f.openStore(1, 20);
    auto& block = f.h.block();
    block.settings[kCaller] = "LEND";
    block.storeText = "1";
    CustomerProgram& program = f.program();
    program.state.customerNumber = 5;
    readCustomerA(program, 5);
    const auto taken = switchOf(f.h, [&] { exitProgram(program); });
    ASSERT_TRUE(taken);
    EXPECT_EQ(block.customerNumber, 0);
}

// Customer 0 asks for a new customer, a number such as 12 for the edit of that one. Both calls
// share one program and block, because the second arrival must be told from the first. No key is
// scripted, so neither call may stop to ask.
TEST(CalledByRentals, FirstArrivalGoesStraightToTheFunctionTheSecondExits) {
    struct Case {
        float customer;
        Place first;
    };
    for (const Case& c : {Case{0, Place::AddFunction}, Case{12, Place::EditFunction}}) {
        CustomerFixture f;
        f.h.block().settings[kCaller] = "LEND";
        f.h.block().customerNumber = c.customer;
        CustomerProgram& program = f.program();
        Place first = Place::MenuEntry;
        Place second = Place::MenuEntry;
        f.h.run([&] {
            first = menuEntry(program);
            second = menuEntry(program);
        });
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, Place::Exit);
        EXPECT_FALSE(f.h.shows("EDIT CUSTOMERS MENU"));
    }
}

TEST(CalledByRentals, AddLeftBeforeAnythingWasSavedReturnsCustomerZero) {
    CustomerFixture f;
    f.openStore(1, 20);
    f.h.block().settings[kCaller] = "LEND";
    f.h.block().settings[kLend] = "/lend/";
    f.h.block().customerNumber = 0;
    f.h.block().storeText = "1";
    f.h.press(kEsc);  // at the store prompt
    const auto taken = f.runWholeProgram();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->path, "/lend/LEND.EXE");
    EXPECT_TRUE(f.h.shows("RETURNING TO INVOICE")) << "the message screen";
    EXPECT_EQ(f.h.block().customerNumber, 0);
    EXPECT_EQ(f.h.block().settings[kMarker], "17");
}

TEST(CalledByRentals, EditOfAnEmptyCellOrNoCellReturnsCustomerZero) {
    // 4 was filed and emptied again, -3 lies below the cells and 12000 above the store's 20. Cut
    // to whole numbers, 0.5 and 2.5 would become 0 and 2, and 2 is BAKER, so a fraction has to be
    // refused and not cut. 1e30 is more than a long can hold.
    for (float handed : {4.0f, -3.0f, 0.5f, 2.5f, 12000.0f, 1e30f}) {
        CustomerFixture f;
        f.openStore(1, 20);
        f.fileCustomer(1, 2, "BAKER");  // no number of cell 2 but 2 itself
        f.fileCustomer(1, 4, "JONES");
        f.emptyCell(1, 4);
        auto& block = f.h.block();
        block.settings[kCaller] = "LEND";
        block.customerNumber = handed;
        block.storeText = "1";
        const auto taken = f.runWholeProgram();
        ASSERT_TRUE(taken) << handed;
        // No rentals directory is set in this test, so the path is the bare file name.
        EXPECT_EQ(taken->path, "LEND.EXE");
        EXPECT_EQ(block.customerNumber, 0) << handed;
        EXPECT_FALSE(f.h.shows("EMPTY!"));
        EXPECT_FALSE(f.h.shows("ERROR DETECTED"));
    }
}

TEST(Functions, RefusedPasswordGoesBackToTheMenu) {
    CustomerFixture f;
    f.h.block().requiredLevels[common::slot::kRemoveCustomers] = "1";
    f.h.block().companySettings[29] = "SECRET";
    Place next = Place::RemoveFunction;
    f.h.then([&] { EXPECT_TRUE(f.h.shows("REMOVE CUSTOMERS")); }).press(kEsc);
    f.h.run([&] { next = removeFunction(f.program()); });
    EXPECT_EQ(next, Place::MenuEntry);
    EXPECT_FALSE(f.h.shows("REMOVE AN EXISTING CUSTOMER"));
}

TEST(Functions, PasswordIsAskedOncePerVisitFromTheMenu) {
    CustomerFixture f;
    f.openStore(1, 20);
    f.fileCustomer(1, 1, "SMITH");
    f.h.block().requiredLevels[common::slot::kRemoveCustomers] = "1";
    f.h.block().companySettings[29] = "SECRET";
    CustomerProgram& program = f.program();
    int passwordBoxes = 0;
    const auto countBox = [&] {
        if (f.h.shows("ENTER PASSWORD")) ++passwordBoxes;
    };
    // Remove 1, keep it (N), and the function starts again: no password.
    // (Caps Lock is on: the user types small letters to get capitals.)
    f.h.then(countBox).type("secret").press(kEnter);
    f.h.press(kEnter).type("1").press(kEnter).type("n");
    f.h.then(countBox).press(kEsc);  // store prompt of the second pass
    // removeFunction leaves in two ways. The pass that keeps the customer returns its own Place to
    // start over, while Esc at the store prompt throws a GoTo to the menu, which the second call
    // has to catch.
    f.h.run([&] {
        Place next = removeFunction(program);
        EXPECT_EQ(next, Place::RemoveFunction);
        try {
            removeFunction(program);
        } catch (const GoTo& jump) {
            EXPECT_EQ(jump.place, Place::MenuEntry);
        }
    });
    EXPECT_EQ(passwordBoxes, 1);
    EXPECT_EQ(f.recordA(1, 1).trimmed(data::CustomerA::kLastName), "SMITH");
}

}  // namespace
}  // namespace reelkeep::customer
