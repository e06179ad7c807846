// Whole tasks a clerk does, through the program's screen loop from the menu
// on, with the editor pages as they run for the user.

#include <gtest/gtest.h>

#include "customer_fixture.h"
#include "platform/glyphs.h"

namespace reelkeep::customer {
namespace {

namespace glyph = platform::glyph;

using testing::CustomerFixture;
using namespace reelkeep::testing;

TEST(Scenario, AddACustomerThenFindItByNameByPhoneAndByNumber) {
    CustomerFixture f;
    f.openStore(1, 30);
    f.fileCustomer(1, 1, "ADAMS", "555-0101");
    auto& h = f.h;
    // Caps Lock is on from the first title frame: small letters arrive as
    // capitals.
    h.timeout().type("1");  // menu: add
    h.press(kEnter);        // store 1
    h.then([&] {
         EXPECT_EQ(h.text(5, 66, 2), glyph::kFullBlock + std::string("2"));
     }).press(kEnter);              // cell 2
    h.type("baker").press(kEnter);  // page 1: last name
    h.press(F(9));                  // to the street address
    for (int field = 13; field < 17; ++field) h.press(kEnter);
    h.type("555-0102").press(kEnter);  // home phone
    h.press(kEsc);                     // save and leave the editor
    h.then([&] { EXPECT_TRUE(h.shows("ADD A NEW CUSTOMER")); }).press(kEsc);  // to the menu

    h.timeout().type("2").press(kEnter);  // menu: edit, store 1
    h.type("baker").press(kEnter).timeout();
    h.then([&] { EXPECT_TRUE(h.shows(" Only One Match Found! ")); }).press(kEnter);
    h.then([&] {
        EXPECT_TRUE(h.shows("EDIT CUSTOMER NUMBER 1-2"));
        EXPECT_EQ(h.text(3, 28, 5), "BAKER");
    });
    h.press(kEsc);  // leave page 1 unchanged
    h.press(kEnter).type("555-0102").press(kEnter).timeout().press(kEnter);  // by phone
    h.then([&] { EXPECT_EQ(h.text(14, 28, 8), "555-0102"); }).press(kEsc);
    h.press(kEnter).type("2").press(kEnter);  // by number
    h.then([&] { EXPECT_EQ(h.text(3, 28, 5), "BAKER"); }).press(kEsc);
    h.press(kEnter).press(kEsc).press(kEsc);  // number prompt, store prompt: menu
    h.timeout().press(kEsc);                  // menu: exit

    const auto taken = f.runWholeProgram();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->path, "/progs/HUB.EXE");
    EXPECT_EQ(f.recordA(1, 2).trimmed(data::CustomerA::kLastName), "BAKER");
    EXPECT_EQ(f.indexed(1, data::IndexKind::kName, "BAKER"), (std::vector<long>{2}));
    EXPECT_EQ(f.indexed(1, data::IndexKind::kPhone, "0102"), (std::vector<long>{2}));
    EXPECT_EQ(f.recordB(1, 2).text(data::CustomerB::kOwnsVcr), "Y") << "the new customer's B";
    EXPECT_EQ(f.counters(1).highestNumber, 2);
    EXPECT_EQ(f.counters(1).customersOnFile(), 2);
}

// Another workstation files its customer in the cell this one was offered
// while the clerk is still typing: the new customer goes to the next empty
// cell, and the clerk is told its number to write on the card.
TEST(Scenario, AddIsToldTheNumberWhenTheOfferedCellWasTakenMeanwhile) {
    CustomerFixture f;
    f.openStore(1, 30);
    f.fileCustomer(1, 1, "ADAMS");
    auto& h = f.h;
    std::string shownDuringPause;
    h.clock().onPause([&] { shownDuringPause += h.row(3); });
    h.timeout().type("1").press(kEnter).press(kEnter);  // add, store 1, cell 2 as offered
    h.then([&] { f.fileCustomer(1, 2, "OTHER"); });
    h.type("baker").press(kEnter).press(kEsc);
    h.then([&] { EXPECT_TRUE(h.shows("ADD A NEW CUSTOMER")) << h.screen(); });
    EXPECT_FALSE(f.runWholeProgram());
    EXPECT_NE(shownDuringPause.find("CUSTOMER FILED AS NUMBER 3"), std::string::npos)
        << shownDuringPause;
    EXPECT_EQ(f.recordA(1, 3).trimmed(data::CustomerA::kLastName), "BAKER");
    EXPECT_EQ(f.recordA(1, 2).trimmed(data::CustomerA::kLastName), "OTHER");
}

TEST(Scenario, RemoveACustomerFoundByPhone) {
    CustomerFixture f;
    f.openStore(1, 30);
    f.fileCustomer(1, 1, "ADAMS", "555-0101");
    f.fileCustomer(1, 2, "BAKER", "555-0102");
    auto& h = f.h;
    h.timeout().type("3").press(kEnter);  // menu: remove, store 1
    h.type("555-0102").press(kEnter).timeout();
    h.press(kEnter);  // the one match
    h.then([&] { EXPECT_EQ(h.text(10, 1, 22), "      LAST NAME: BAKER"); }).type("y");
    h.then([&] { EXPECT_TRUE(h.shows("REMOVE AN EXISTING CUSTOMER")); });
    h.press(kEsc);  // store prompt: menu
    h.timeout().then([&] {
        EXPECT_TRUE(h.shows("Store #1 - Customers on File =    1     Customers Left =   29"));
    });
    h.press(kEsc);
    const auto taken = f.runWholeProgram();
    ASSERT_TRUE(taken);
    EXPECT_TRUE(f.indexed(1, data::IndexKind::kPhone, "0102").empty());
    EXPECT_TRUE(f.recordA(1, 2).filledWith(data::CustomerA::kLastName, 'X'));
}

TEST(Scenario, RentalsProgramGetsBackTheCustomerItAskedToAdd) {
    CustomerFixture f;
    f.openStore(1, 30);
    f.fileCustomer(1, 1, "ADAMS");
    auto& block = f.h.block();
    block.settings[common::setting::kCallerId] = "LEND";
    block.settings[common::setting::kLendDirectory] = "/lend/";
    block.customerNumber = 0;
    block.storeText = "1";
    auto& h = f.h;
    h.press(kEnter).press(kEnter);  // store 1, cell 2
    h.type("baker").press(kEnter);  // page 1: last name
    h.press(kEsc);                  // save and leave
    const auto taken = f.runWholeProgram();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->path, "/lend/LEND.EXE");
    EXPECT_TRUE(h.shows("RETURNING TO INVOICE")) << "the message screen";
    EXPECT_EQ(f.recordA(1, 2).trimmed(data::CustomerA::kLastName), "BAKER");
    EXPECT_EQ(block.customerNumber, 2);
    EXPECT_EQ(block.returnedStore, "1");
    EXPECT_EQ(block.settings[common::setting::kCallerId], "");
}

}  // namespace
}  // namespace reelkeep::customer
