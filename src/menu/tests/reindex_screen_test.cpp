// The re-index screen: which stores, the rebuild of each with its progress,
// the check of the whole data directory, and the way back to the main menu.

#include "menu/reindex_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "common/fixed_text.h"
#include "common/settings.h"
#include "data/store_hold.h"
#include "support/harness.h"
#include "tools/tests/tool_fixture.h"

namespace reelkeep::menu {
namespace {

using namespace reelkeep::testing;
using tools::testing::DataDirectory;

class ReindexScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        d.init(2, 20);
        d.add(1, {1, "SMITH", "209-555-1234"});
        d.add(1, {2, "LEE", ""});
        d.add(2, {3, "NGUYEN", "209-555-0001"});
        common::Settings settings;
        settings.dataDirectory = d.dir().prefix();
        settings.programDirectory = "/progs/";
        common::fillBlockFromSettings(h.block(), settings);
    }

    // The screen until it starts the main menu (or the script ends).
    std::optional<RecordingPrograms::Start> run() {
        h.run([&] {
            try {
                common::runProgram(h.frame(), reindexPlaces());
            } catch (const ProgramStarted&) {
            }
        });
        if (h.programs().started.empty()) return std::nullopt;
        return h.programs().started.back();
    }

    // A row without its trailing blanks.
    std::string line(int row) const { return std::string(common::trimmed(h.row(row))); }

    void damageNameIndex(int store) {
        d.dir().write("PATR-" + std::to_string(store) + ".NDX", std::string(14999 * 4, '*'));
    }

    DataDirectory d;
    Harness h{common::kMenuProgram, kReindexProgramName};
};

TEST_F(ReindexScreenTest, ListsTheStoresAndEscReturnsToTheMainMenu) {
    h.then([&] {
        EXPECT_EQ(h.text(1, 9, 23), "RE-INDEX CUSTOMER FILES");
        EXPECT_EQ(h.row(5).substr(0, 42), "    1 - Store #1  (2 customers on file)   ");
        EXPECT_EQ(h.row(6).substr(0, 39), "    2 - Store #2  (1 customers on file)");
        EXPECT_EQ(h.row(7).substr(0, 25), "        Store #3 - CLOSED");
        EXPECT_EQ(h.row(10).substr(0, 24), "    5 - Every Open Store");
        EXPECT_EQ(h.row(12).substr(0, 27), "[Esc] - Return to MAIN MENU");
    });
    h.press(kEsc);
    const auto started = run();
    ASSERT_TRUE(started);
    EXPECT_EQ(started->path, "/progs/HUB.EXE");
    EXPECT_TRUE(h.shows("PROCEEDING TO MAIN MENU"));
}

// The screen is read at the end of the script: the wait for the key that
// leaves it is where the script runs out.
TEST_F(ReindexScreenTest, EveryOpenStoreIsRebuiltWithItsProgressAndFoundConsistent) {
    damageNameIndex(1);
    damageNameIndex(2);
    h.type("5");
    h.then([&] {  // the rebuild's first look at the keyboard
        EXPECT_TRUE(h.shows("- - - NAME INDEX PATR-1.NDX - - -")) << h.screen();
        EXPECT_TRUE(h.shows("Max: 2")) << h.screen();
    });
    EXPECT_FALSE(run());
    EXPECT_EQ(line(3), "Store #1: 2 customers filed in PATR-1.NDX, 1 in PHN-1.NDX.");
    EXPECT_EQ(line(4), "Store #2: 1 customers filed in PATR-2.NDX, 1 in PHN-2.NDX.");
    EXPECT_EQ(line(13), "THE DATA DIRECTORY IS CONSISTENT.");
    EXPECT_EQ(line(23), "Press any key to return to the MAIN MENU");
    EXPECT_EQ(d.check().status, tools::exit_status::kDone);
}

// A key typed while the rebuild runs stays typed: here it is the key that
// leaves the result for the main menu.
TEST_F(ReindexScreenTest, OneStoreIsRebuiltAndAKeyThenReturnsToTheMainMenu) {
    damageNameIndex(1);
    damageNameIndex(2);
    const std::string storeTwo = d.dir().read("PATR-2.NDX");
    h.type("1").type("x");
    const auto started = run();
    ASSERT_TRUE(started);
    EXPECT_EQ(started->path, "/progs/HUB.EXE");
    EXPECT_EQ(d.dir().read("PATR-2.NDX"), storeTwo);
    EXPECT_NE(d.dir().read("PATR-1.NDX"), storeTwo);
}

// In network mode a store a workstation holds is left as it is, and the
// check shows what is still wrong with it.
TEST_F(ReindexScreenTest, AStoreInUseIsNotRebuiltAndTheCheckShowsItsDamage) {
    damageNameIndex(1);
    const std::string damaged = d.dir().read("PATR-1.NDX");
    h.block().settings[common::setting::kNetworkKeyword] = "NETBIOS";
    platform::ErrorContext errors;
    data::DataFiles workstation(d.dir().prefix(), true, errors);
    const data::StoreHold held = data::StoreHold::share(workstation, "1");
    h.type("5");
    EXPECT_FALSE(run());
    EXPECT_EQ(line(3), "Store #1: IN USE ON ANOTHER WORKSTATION - NOT RE-INDEXED");
    EXPECT_EQ(line(4), "Store #2: 1 customers filed in PATR-2.NDX, 1 in PHN-2.NDX.");
    EXPECT_EQ(line(13), "2 INCONSISTENCIES FOUND:");
    EXPECT_EQ(line(14).substr(0, 11), "PATRA-1.FIL");
    EXPECT_EQ(d.dir().read("PATR-1.NDX"), damaged);
}

TEST_F(ReindexScreenTest, AClosedStoreOrNoChoiceIsRefused) {
    h.type("3");
    h.then([&] {
        // " STORE 3 IS CLOSED! " stood for the message delay and went.
        EXPECT_GE(h.clock().elapsed(), std::chrono::milliseconds(300));
        EXPECT_EQ(line(14), "");
    });
    h.press(kEnter).press(kEsc);
    const auto started = run();
    ASSERT_TRUE(started);
    EXPECT_EQ(std::count(h.speaker().played.begin(), h.speaker().played.end(), "bell"), 2);
}

TEST(ReindexScreenWanted, WithoutACommandOnATerminalOrWithAHandedBlock) {
    struct Case {
        std::vector<std::string> arguments;
        bool handedBlock;
        bool onTerminal;
        bool wanted;
    };
    const Case cases[] = {
        {{}, false, true, true},
        {{}, true, false, true},
        {{}, false, false, false},
        {{"--data", "/srv/store"}, false, true, true},
        {{"--config=site.cfg", "--data=/srv/store"}, false, true, true},
        {{"check", "/srv/store"}, true, true, false},
        {{"--data", "/srv/store", "reindex"}, false, true, false},
        {{"--help"}, false, true, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.arguments) shown += a + " ";
        EXPECT_EQ(reindexScreenWanted(c.arguments, c.handedBlock, c.onTerminal), c.wanted)
            << shown << c.handedBlock << c.onTerminal;
    }
}

}  // namespace
}  // namespace reelkeep::menu
