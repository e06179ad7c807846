// Two workstations adding customers to one store at the same time, each a
// process of its own on the shared data directory in network mode.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "customer/add_remove.h"
#include "customer/records.h"
#include "customer_fixture.h"
#include "data/store_hold.h"

namespace reelkeep::customer {
namespace {

using reelkeep::testing::kEnter;
using reelkeep::testing::kEsc;
using testing::CustomerFixture;

constexpr int kCustomersEach = 40;

// One workstation's part: `count` new customers named `name`, each given the
// cell the free cell search offers, as the add function does when the user
// accepts the suggestion. Returns the exit status for the parent.
int addCustomers(const std::string& directory, const std::string& terminal, const std::string& name,
                 int count) {
    reelkeep::testing::Harness h;
    common::fillBlockFromSettings(h.block(), common::Settings{});
    h.block().dataDirectory = directory;
    h.block().settings[common::setting::kNetworkKeyword] = "NETBIOS";
    CustomerProgram program(h.frame());
    data::kKeyFile.open(program.files);
    auto& state = program.state;
    for (int i = 0; i < count; ++i) {
        state.storeText = "1";
        state.storeNumber = 1;
        state.terminalNumber = data::readNumber(terminal);
        state.newCustomerStored = false;
        const long suggestion = freeCellSearch(program);
        if (suggestion == 0) return 2;
        state.customerNumber = suggestion;
        newCustomerDefaults(program);
        program.work.a[data::CustomerA::kLastName] = name;
        program.work.a[data::CustomerA::kCardHolderName] = std::to_string(i);
        program.work.a[data::CustomerA::kHomePhone] = "555-" + std::to_string(1000 + i);
        program.editor.oldLastName.clear();
        program.editor.oldHomePhone.clear();
        saveCustomerFromPage1(program);
    }
    return 0;
}

void addAtTheSameTime(CustomerFixture& f, const std::string& terminal1,
                      const std::string& terminal2) {
    std::vector<pid_t> children;
    for (const auto& [terminal, name] :
         {std::pair{terminal1, std::string("ALPHA")}, std::pair{terminal2, std::string("BRAVO")}}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 1;
            try {
                status = addCustomers(f.dir.prefix(), terminal, name, kCustomersEach);
            } catch (...) {
                status = 3;
            }
            ::_exit(status);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// Every customer of both workstations is in a cell of its own, found by
// name and by phone, and counted once.
void expectNothingLost(CustomerFixture& f) {
    std::set<long> cells;
    for (const std::string name : {"ALPHA", "BRAVO"}) {
        const auto found = f.indexed(1, data::IndexKind::kName, name);
        EXPECT_EQ(found.size(), static_cast<std::size_t>(kCustomersEach)) << name;
        std::set<std::string> numbers;
        for (long cell : found) {
            const auto a = f.recordA(1, cell);
            EXPECT_EQ(a.trimmed(data::CustomerA::kLastName), name);
            numbers.insert(std::string(a.trimmed(data::CustomerA::kCardHolderName)));
            EXPECT_EQ(f.indexed(1, data::IndexKind::kPhone,
                                std::string(a.trimmed(data::CustomerA::kHomePhone)))
                          .size(),
                      2u)
                << "one phone entry for each workstation's customer";
            EXPECT_EQ(f.recordB(1, cell).text(data::CustomerB::kOwnsVcr), "Y");
            cells.insert(cell);
        }
        EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kCustomersEach)) << name;
    }
    EXPECT_EQ(cells.size(), static_cast<std::size_t>(2 * kCustomersEach));
    const auto counters = f.counters(1);
    EXPECT_EQ(counters.customersOnFile(), 2 * kCustomersEach);
    EXPECT_EQ(counters.highestNumber, *cells.rbegin());
}

TEST(NetworkAdding, TwoTerminalsLoseNoCustomerCounterOrIndexEntry) {
    CustomerFixture f;
    f.openStore(1, 200);
    addAtTheSameTime(f, "1", "2");
    expectNothingLost(f);
}

TEST(NetworkAdding, EvenTwoWorkstationsWithOneTerminalNumberLoseNothing) {
    // Both are offered the same cells; the first save takes a cell and the
    // other customer moves on to the next empty one.
    CustomerFixture f;
    f.openStore(1, 200);
    addAtTheSameTime(f, "1", "1");
    expectNothingLost(f);
}

// From the store prompt on, a workstation holds the store it chose, so an
// index rebuild cannot start under it; back at the menu it holds none.
TEST(NetworkStoreHold, FromTheStorePromptUntilTheMenu) {
    CustomerFixture f;
    f.openStore(1, 20);
    f.openStore(2, 20);
    f.h.block().settings[common::setting::kNetworkKeyword] = "NETBIOS";
    platform::ErrorContext errors;
    data::DataFiles rebuild(f.dir.prefix(), false, errors);
    auto rebuildable = [&](const char* store) {
        return data::StoreHold::takeWhole(rebuild, store).has_value();
    };
    auto& h = f.h;
    h.timeout().type("2").press(kEnter);  // edit, store 1
    h.then([&] {
        EXPECT_FALSE(rebuildable("1"));
        EXPECT_TRUE(rebuildable("2"));
    });
    h.press(kEsc).type("2").press(kEnter);  // back to the store prompt: store 2
    h.then([&] {
        EXPECT_TRUE(rebuildable("1"));
        EXPECT_FALSE(rebuildable("2"));
    });
    h.press(kEsc).press(kEsc).timeout();  // the menu
    h.then([&] { EXPECT_TRUE(rebuildable("2")); });
    h.press(kEsc);
    EXPECT_TRUE(f.runWholeProgram());
}

}  // namespace
}  // namespace reelkeep::customer
