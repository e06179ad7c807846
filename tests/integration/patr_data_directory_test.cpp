// A day's customer work in patr leaves a data directory that the data tool
// finds consistent: every live customer filed once in both indexes under
// its current name and phone, no entry pointing at an emptied cell, and the
// store counters agreeing with the customer files.

#include <gtest/gtest.h>

#include "customer/tests/customer_fixture.h"
#include "tools/check.h"
#include "tools/init.h"
#include "tools/starter_files.h"

namespace reelkeep {
namespace {

using customer::testing::CustomerFixture;
using namespace reelkeep::testing;

// From the add function's store prompt: a new customer in the free cell
// the program offers, with a last name and a home phone, saved from page 1.
void addCustomer(Harness& h, const std::string& lastName, const std::string& phone) {
    h.press(kEnter);  // store 1
    h.press(kEnter);  // the offered cell
    h.type(lastName).press(kEnter);
    h.press(F(9));  // to the street address
    for (int field = 13; field < 17; ++field) h.press(kEnter);
    h.type(phone).press(kEnter);
    h.press(kEsc);  // save and leave the editor
}

TEST(PatrOnAFreshDataDirectory, AddsEditsAndRemovesKeepItConsistent) {
    CustomerFixture f;
    tools::writeFreshDataDirectory(f.setup, {30, 0, 0, 0}, tools::starterFiles("12-22-2026"));
    data::kKeyFile.open(f.setup);
    auto& h = f.h;

    h.timeout().type("1");  // menu: add
    addCustomer(h, "baker", "555-0101");
    addCustomer(h, "clark", "555-0202");
    addCustomer(h, "davis", "555-0303");
    h.press(kEsc);  // store prompt: menu

    // A new name and phone for customer 1: both index entries move.
    h.timeout().type("2").press(kEnter).type("1").press(kEnter);
    h.type("barker").press(kEnter);  // typing replaces the shown name
    h.press(F(9));
    for (int field = 13; field < 17; ++field) h.press(kEnter);
    h.type("555-0999").press(kEnter);
    h.then([&] { EXPECT_EQ(h.text(3, 28, 6), "BARKER"); });
    h.press(kEsc);                            // save and leave the editor
    h.press(kEnter).press(kEsc).press(kEsc);  // number prompt, store prompt: menu

    h.timeout().type("3").press(kEnter).type("2").press(kEnter);  // remove customer 2
    h.type("y");
    h.press(kEsc);  // store prompt: menu
    h.timeout().press(kEsc);

    ASSERT_TRUE(f.runWholeProgram());
    EXPECT_EQ(f.indexed(1, data::IndexKind::kName, "BARKER"), (std::vector<long>{1}));
    EXPECT_EQ(f.indexed(1, data::IndexKind::kPhone, "0999"), (std::vector<long>{1}));
    EXPECT_TRUE(f.indexed(1, data::IndexKind::kName, "CLARK").empty());
    EXPECT_EQ(f.counters(1).customersOnFile(), 2);

    const tools::CheckReport report = tools::checkDataDirectory(f.setup);
    for (const auto& finding : report.findings()) ADD_FAILURE() << finding;
    EXPECT_TRUE(report.consistent());
}

}  // namespace
}  // namespace reelkeep
