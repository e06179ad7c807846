// A data file that has gone missing (deleted, or a share that dropped)
// stops only the step that needs it: the error screen names the file, and
// Enter on it brings the clerk back to the menu with nothing else lost.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "customer/start_up.h"
#include "customer_fixture.h"

namespace reelkeep::customer {
namespace {

using testing::CustomerFixture;
using namespace reelkeep::testing;

// A store with one customer, SMITH at 555-0101, and the program started on
// it as by hand, once `file` is gone. Caps Lock is on in the program, so the
// script types small letters for capitals.
struct StoreWithout {
    explicit StoreWithout(const std::string& file) {
        f.openStore(1, 20);
        f.fileCustomer(1, 1, "SMITH", "555-0101");
        std::filesystem::remove(f.dir.path() / file);
    }
    bool run() {
        return f.h.run([&] { runCustomerProgram(f.h.frame()); });
    }
    // The file's name may run on to the next row.
    bool showsErrorFor(const std::string& file) const {
        return f.h.shows("ERROR DETECTED") && f.h.shows(" FILE NOT FOUND - ") &&
               (f.h.row(3) + f.h.row(4)).find(file) != std::string::npos;
    }
    CustomerFixture f;
};

TEST(MissingFile, StopsOnlyTheStepThatNeedsItAndEnterGoesBackToTheMenu) {
    struct Case {
        const char* file;
        // From the menu to the step that opens the file.
        std::function<void(Harness&)> reach;
    };
    const Case cases[] = {
        {"PATRA-1.FIL", [](Harness& h) { h.type("2").press(kEnter); }},
        {"PATR-1.NDX", [](Harness& h) { h.type("2").press(kEnter).type("smi").press(kEnter); }},
        {"PHN-1.NDX", [](Harness& h) { h.type("2").press(kEnter).type("555-0101").press(kEnter); }},
        {"OPTIONS.DTA", [](Harness& h) { h.type("4").press(F(10)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        StoreWithout store(c.file);
        auto& h = store.f.h;
        h.timeout();
        c.reach(h);
        h.then([&] { EXPECT_TRUE(store.showsErrorFor(c.file)) << h.screen(); });
        h.press(kEnter).timeout();
        h.then([&] { EXPECT_TRUE(h.shows("EDIT CUSTOMERS MENU")) << h.screen(); });
        EXPECT_FALSE(store.run());
    }
}

TEST(MissingFile, WithoutTheKeysFileEveryResetFailsAgainAndXEndsTheProgram) {
    StoreWithout store("KEYS.FIL");
    auto& h = store.f.h;
    h.then([&] { EXPECT_TRUE(store.showsErrorFor("KEYS.FIL")) << h.screen(); });
    h.press(kEnter);
    h.then([&] { EXPECT_TRUE(store.showsErrorFor("KEYS.FIL")) << h.screen(); });
    h.type("X");
    EXPECT_TRUE(store.run());
}

TEST(MissingFile, ErrorScreenCountsScreensSinceTheMenuBeganAndHowOftenItBegan) {
    // Every screen from the menu on counts, through the jumps back to the
    // menu; the break screen's reset and the error screen's begin anew.
    StoreWithout store("PATRA-1.FIL");
    auto& h = store.f.h;
    const auto errorNumber = [&] { return h.text(3, 26, 8); };
    h.timeout().type("1").press(kEsc);  // menu, add function: its store prompt back to the menu
    h.timeout().then([&] { EXPECT_TRUE(h.shows("EDIT CUSTOMERS MENU")) << h.screen(); });
    h.press(kCtrlC).then([&] { EXPECT_TRUE(h.shows("CTRL-C PRESSED")) << h.screen(); });
    h.press(kEnter);  // resume: the menu begins anew
    h.timeout().type("1").press(kEsc);
    h.timeout().type("2").press(kEnter);  // the edit function opens customer file A
    h.then([&] { EXPECT_EQ(errorNumber(), " 53/4/2 ") << h.screen(); }).press(kEnter);
    h.timeout().type("2").press(kEnter);
    h.then([&] { EXPECT_EQ(errorNumber(), " 53/2/3 ") << h.screen(); }).type("X");
    EXPECT_TRUE(store.run());
}

}  // namespace
}  // namespace reelkeep::customer
