// A workstation in network mode that needs a lock another workstation holds
// (a second open file description of the same data files, as a second
// program would have): the wait message after a second, Esc giving up an
// operation that has written nothing, and the operation done whole once the
// lock comes.

#include "common/lock_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "customer/add_remove.h"
#include "customer/store_prompt.h"
#include "data/store_hold.h"
#include "editor_fixture.h"

namespace reelkeep::customer {
namespace {

using namespace std::chrono_literals;
using common::kGiveUpHint;
using common::kWaitingMessage;
using data::CustomerA;
using data::IndexKind;
using testing::EditorFixture;
using namespace reelkeep::testing;

constexpr int kMessageRow = 23;

class LockWaitTest : public ::testing::Test, public EditorFixture {
  protected:
    LockWaitTest() {
        h.block().settings[common::setting::kNetworkKeyword] = "NETBIOS";
        fileCustomers(2);
        data::kKeyFile.open(other);
        data::CustomerFiles(other, "1").openA();
        // No wait message before a second has passed.
        h.clock().onPause([this] {
            if (h.shows(kWaitingMessage)) {
                EXPECT_GE(h.clock().elapsed() - waitBegan, 1s);
            }
        });
    }

    // Page 1 of a new customer in cell `cell`, the last name typed.
    void addingIn(long cell) {
        editNewCustomer(cell);
        h.type("JONES").press(kEnter);
    }

    // Esc: the page's save, which meets the other workstation's lock; the
    // message has stood for a moment when `during` runs.
    void saveMeetingTheLock(const std::function<void()>& during) {
        h.then([this] {
            waitBegan = h.clock().elapsed();
            messageRowBefore = h.row(kMessageRow);
        });
        h.press(kEsc).timeout().then(during);
    }

    bool filed(long cell) { return fieldA(cell, CustomerA::kLastName) == "JONES       "; }

    platform::ErrorContext otherErrors;
    data::DataFiles other{dir.prefix(), true, otherErrors};  // the other workstation
    std::chrono::milliseconds waitBegan{0};
    std::string messageRowBefore;
};

// The other workstation holds the store counters: the first save waits
// before it writes anything, so Esc gives it up and the clerk is back on
// page 1 with what was typed; once the lock comes, the save files the
// customer.
TEST_F(LockWaitTest, AFirstSaveGivenUpWritesNothingAndCanBeSavedLater) {
    std::optional<data::RecordLock> counters(std::in_place, other, data::slot::kKeys,
                                             data::storeCountersRecord(kStore));
    const auto countersBefore = this->counters(kStore);
    addingIn(4);
    saveMeetingTheLock([&] {
        EXPECT_EQ(h.text(kMessageRow, 1, 53),
                  std::string(kWaitingMessage) + std::string(kGiveUpHint));
        EXPECT_EQ(h.attributeAt(kMessageRow, 1), h.block().attribute(common::attr::kCursor));
    });
    h.press(kEsc).then([&] {
        EXPECT_EQ(h.row(kMessageRow), messageRowBefore) << "the message went";
        EXPECT_TRUE(cursorAt(3, 27)) << "back on page 1";
        EXPECT_TRUE(data::cityMarksEmpty(recordA(kStore, 4)));
        EXPECT_EQ(fieldB(4, data::CustomerB::kOwnsVcr), "X") << "record B not written";
        EXPECT_EQ(this->counters(kStore).highestNumber, countersBefore.highestNumber);
        EXPECT_FALSE(program().state.newCustomerStored);
        counters.reset();
    });
    h.press(kEsc);  // the changes were still pending: saved now
    EXPECT_TRUE(runEditor());
    EXPECT_TRUE(filed(4));
    EXPECT_EQ(indexed(kStore, IndexKind::kName, "JONES"), std::vector<long>{4});
    EXPECT_EQ(this->counters(kStore).highestNumber, 4);
}

// The other workstation is growing customer file A while this one files a
// customer past its end: record B and the counters are written by then, so
// the wait cannot be given up; Esc rings the bell, and the customer is
// filed whole once the turn comes.
TEST_F(LockWaitTest, AWaitAfterTheFirstWriteGoesOnUntilTheLockComes) {
    std::unique_ptr<platform::OpenFile> growing = other.lockByte(
        data::slot::kCustomerA, data::kGrowthTurnByte, data::DataFiles::ByteLock::kExclusiveIfFree);
    ASSERT_TRUE(growing);
    addingIn(kCells + 1);
    saveMeetingTheLock([&] {
        EXPECT_EQ(h.text(kMessageRow, 1, 35), std::string(kWaitingMessage) + " ");
        EXPECT_FALSE(h.shows(kGiveUpHint));
    });
    h.press(kEsc).then([&] {
        EXPECT_EQ(bells(), 1);
        EXPECT_TRUE(h.shows(kWaitingMessage));
        growing->unlock(data::kGrowthTurnByte, 1);
    });
    EXPECT_TRUE(runEditor()) << "the Esc that left the page";
    EXPECT_FALSE(h.shows(kWaitingMessage));
    EXPECT_TRUE(filed(kCells + 1));
    EXPECT_EQ(indexed(kStore, IndexKind::kName, "JONES"), std::vector<long>{kCells + 1});
    EXPECT_EQ(this->counters(kStore).highestNumber, kCells + 1);
}

// The other workstation holds customer 2's cell, or the store counters:
// the removal waits before it changes anything. Given up, the customer stays
// with its index entries; when the lock comes instead, it is removed.
TEST_F(LockWaitTest, ARemovalWaitsBeforeItChangesAnythingAndMayBeGivenUp) {
    struct Case {
        const char* held;
        int slot;
        long record;
        bool giveUp;
    };
    const long countersRecord = data::storeCountersRecord(kStore);
    for (const Case& c : {
             Case{"the cell", data::slot::kCustomerA, 2, true},
             Case{"the counters", data::slot::kKeys, countersRecord, true},
             Case{"the cell", data::slot::kCustomerA, 2, false},
         }) {
        const std::string what = std::string(c.held) + (c.giveUp ? ", given up" : "");
        std::optional<data::RecordLock> held(std::in_place, other, c.slot, c.record);
        CustomerProgram& program = programInStore(kStore);
        program.state.customerNumber = 2;
        h.then([&] { waitBegan = h.clock().elapsed(); });
        h.type("Y").timeout().then([&] {
            EXPECT_TRUE(h.shows(std::string(kWaitingMessage) + std::string(kGiveUpHint))) << what;
            if (!c.giveUp) held.reset();
        });
        if (c.giveUp) h.press(kEsc);
        EXPECT_TRUE(h.run([&] { confirmRemoval(program); })) << what;
        EXPECT_EQ(fieldA(2, CustomerA::kLastName) == "BNAME       ", c.giveUp) << what;
        EXPECT_EQ(indexed(kStore, IndexKind::kName, "BNAME").size(), c.giveUp ? 1u : 0u) << what;
        EXPECT_EQ(indexed(kStore, IndexKind::kPhone, "0002").size(), c.giveUp ? 1u : 0u) << what;
        EXPECT_EQ(counters(kStore).customersOnFile(), c.giveUp ? 2 : 1) << what;
    }
}

// The other workstation removes customer 1 while this one begins an add:
// the free cell search waits for the counters the removal holds, and so
// finds the cell the removal empties instead of moving the scan start past
// it, where every later search would pass over it.
TEST_F(LockWaitTest, AFreeCellSearchWaitsForARemovalOnAnotherWorkstation) {
    std::optional<data::RecordLock> counters(std::in_place, other, data::slot::kKeys,
                                             data::storeCountersRecord(kStore));
    CustomerProgram& p = programInStore(kStore);
    p.state.terminalNumber = 1;
    h.timeout().then([&] {
        data::CustomerFiles(other, "1").writeEmptyCell(1);
        data::recordRemoval(other, kStore, 1);
        counters.reset();
    });
    long suggestion = 0;
    EXPECT_TRUE(h.run([&] { suggestion = freeCellSearch(p); }));
    EXPECT_EQ(suggestion, 1);
    EXPECT_EQ(this->counters(kStore).scanStart, 1);
}

// A store being re-indexed is waited for at the store prompt; given up,
// the store is asked for again.
TEST_F(LockWaitTest, AStoreBeingReindexedIsWaitedForAtTheStorePrompt) {
    openStore(2, kCells);
    platform::ErrorContext errors;
    data::DataFiles rebuild(dir.prefix(), false, errors);
    std::optional<data::StoreHold> reindexing = data::StoreHold::takeWhole(rebuild, "1");
    ASSERT_TRUE(reindexing);
    CustomerProgram& p = program();
    h.type("1").then([&] { waitBegan = h.clock().elapsed(); });
    h.press(kEnter).timeout().then([&] { EXPECT_TRUE(h.shows(kWaitingMessage)); });
    h.press(kEsc).then([&] {
        EXPECT_FALSE(h.shows(kWaitingMessage));
        EXPECT_TRUE(h.shows("Enter the store number for the customer (1-4):"));
    });
    h.type("2").press(kEnter);
    EXPECT_TRUE(h.run([&] { storePromptForExistingCustomer(p); }));
    EXPECT_EQ(p.state.storeText, "2");
    EXPECT_FALSE(data::StoreHold::takeWhole(rebuild, "2")) << "store 2 is held";
}

// Another workstation is saving SKIP.DTA when this one comes back to the
// menu with a changed mark: given up, nothing is written and the save is
// tried again at the next menu entry.
TEST_F(LockWaitTest, ASkipTableSaveGivenUpIsTriedAgainAtTheNextMenuEntry) {
    data::FileClaim saving(other, data::files::kSkip);
    ASSERT_TRUE(saving.tryTake("TERMINAL 2"));
    program().state.skipTableChanged = true;
    skip(1, 3);
    h.timeout().then([&] { EXPECT_TRUE(h.shows(kGiveUpHint)); });
    h.press(kEsc);
    EXPECT_FALSE(runWholeProgram()) << "still at the menu";
    EXPECT_TRUE(h.shows("Customers on File"));
    EXPECT_FALSE(h.shows(kWaitingMessage));
    EXPECT_FALSE(dir.exists(data::files::kSkip));
    EXPECT_TRUE(program().state.skipTableChanged);
}

}  // namespace
}  // namespace reelkeep::customer
