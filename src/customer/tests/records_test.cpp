/*
 * Checks how a customer typed on page 1 reaches the store's files: two records, an entry in the
 * name index, one in the phone index, and the counters. The tests fill the working copy, note the
 * name and phone the old entries are filed under, call saveCustomerFromPage1 and read the files
 * back through the fixture. The noted texts decide which index entries move, so they must be set
 * after loading and before the change. The later tests call the index functions directly and also
 * cover an index with no free slot, where the program hands over to the re-index program.
 */
#include "customer/records.h"

#include <gtest/gtest.h>

#include "customer/add_remove.h"
#include "customer/index_upkeep.h"
#include "customer_fixture.h"

namespace reelkeep::customer {
namespace {

using testing::CustomerFixture;
using namespace reelkeep::testing;
using data::IndexKind;

// What page 1 notes on entry: the name and phone the customer's index
// entries are filed under.
void noteFiledKeys(CustomerProgram& program) {
    // This must run before a test changes the working copy. Afterwards the old and the new text
    // would be the same, and the save would see no entry to move.
    program.editor.oldLastName = program.work.a[data::CustomerA::kLastName];
    program.editor.oldHomePhone = program.work.a[data::CustomerA::kHomePhone];
}

// Store 1 has 30 cells with customers 1 to 3 on file, so the highest number is 3 and there are no
// empty cells below it. The expected counters in the tests start from this.
class Page1Save : public ::testing::Test {
  protected:
    Page1Save() {
        f.openStore(1, 30);
        f.fileCustomer(1, 1, "ADAMS", "555-0101");
        f.fileCustomer(1, 2, "SMITH", "555-0102");
        f.fileCustomer(1, 3, "CLARK", "555-0103");
        f.programInStore(1);
    }

    // The editor holding existing customer 2 as page 1 found it.
    void editCustomer2() {
        auto& state = program().state;
        state.customerNumber = 2;
        state.adding = false;
        loadCustomer(program(), 2);
        noteFiledKeys(program());
    }

    // A new customer typed into the editor for cell `cell`.
    void newCustomer(long cell, const std::string& name, const std::string& phone) {
        auto& state = program().state;
        state.customerNumber = cell;
        // The defaults come first because they blank both records; the name and phone would be
        // lost if they were set earlier.
        newCustomerDefaultsForTest();
        program().work.a[data::CustomerA::kLastName] = name;
        program().work.a[data::CustomerA::kHomePhone] = phone;
        // A new customer has no index entries yet. Empty old texts tell the save that there is
        // nothing to take out.
        program().editor.oldLastName = "";
        program().editor.oldHomePhone = "";
    }

    void newCustomerDefaultsForTest() {
        auto& work = program().work;
        program().state.adding = true;
        // While this is false the next save files the customer as new and counts it; the save sets
        // it to true.
        program().state.newCustomerStored = false;
        work.a.fill("");
        work.b.fill("");
        work.a[data::CustomerA::kCity] = "0";
        work.b[data::CustomerB::kOwnsVcr] = "Y";
        // The out counts are kept as numbers beside the record texts and turned into the items-out
        // field when record B is written.
        work.moviesOut = 0;
        work.playersOut = 0;
    }

    CustomerProgram& program() { return f.program(); }
    CustomerFixture f;
};

TEST_F(Page1Save, NewCustomerIsFiledWithBothRecordsIndexesAndCounters) {
    newCustomer(7, "BAKER", "555-0107");
    saveCustomerFromPage1(program());
    EXPECT_EQ(f.indexed(1, IndexKind::kName, "BAKER"), (std::vector<long>{7}));
    EXPECT_EQ(f.indexed(1, IndexKind::kPhone, "0107"), (std::vector<long>{7}));
    EXPECT_EQ(f.recordA(1, 7).trimmed(data::CustomerA::kLastName), "BAKER");
    EXPECT_EQ(f.recordB(1, 7).text(data::CustomerB::kOwnsVcr), "Y");
    // Movies and players take three places each and a blank ends the field, hence "0  0   ".
    EXPECT_EQ(f.recordB(1, 7).text(data::CustomerB::kItemsOut), "0  0   ");
    const auto counters = f.counters(1);
    EXPECT_EQ(counters.highestNumber, 7);
    EXPECT_EQ(counters.emptyCells, 3) << "cells 4-6 lie empty below the new highest";
    EXPECT_EQ(counters.scanStart, 1);
    EXPECT_EQ(program().state.highestNumber, 7);
    EXPECT_TRUE(program().state.newCustomerStored);

    // A later save of the same new customer only moves what changed.
    noteFiledKeys(program());
    program().work.a[data::CustomerA::kCardHolderName] = "ANN";
    saveCustomerFromPage1(program());
    EXPECT_EQ(f.counters(1).emptyCells, 3) << "counted once";
    EXPECT_EQ(f.indexed(1, IndexKind::kName, "BAKER"), (std::vector<long>{7}));
    EXPECT_EQ(f.recordA(1, 7).trimmed(data::CustomerA::kCardHolderName), "ANN");
}

// The highest number stays at 3 because cell 2 lies below it; the one empty cell is used up
// instead. The blank phone gets no index entry.
TEST_F(Page1Save, NewCustomerBelowTheHighestFillsAnEmptyCell) {
    f.emptyCell(1, 2);
    auto counters = f.counters(1);
    counters.emptyCells = 1;
    f.setCounters(1, counters);
    newCustomer(2, "BAKER", "");
    saveCustomerFromPage1(program());
    EXPECT_EQ(f.counters(1).emptyCells, 0);
    EXPECT_EQ(f.counters(1).highestNumber, 3);
    EXPECT_TRUE(f.indexed(1, IndexKind::kPhone, "").empty());
}

TEST_F(Page1Save, IndexEntriesFollowTheChangedTexts) {
    struct Case {
        std::string name;
        std::string phone;
        std::vector<long> smith, smythe, oldPhone, newPhone;
    };
    const Case cases[] = {
        // Only the name: the phone entry stays exactly once.
        {"SMYTHE", "555-0102", {}, {2}, {2}, {}},
        // Only the phone.
        {"SMITH", "555-0199", {2}, {}, {}, {2}},
        // The phone blanked: the old entry goes, none is added.
        {"SMITH", "", {2}, {}, {}, {}},
        // Trailing blanks are no change.
        {"SMITH       ", "555-0102    ", {2}, {}, {2}, {}},
        {"SMYTHE", "555-0199", {}, {2}, {}, {2}},
    };
    // The store is built afresh for each case, and the local f hides the one of the test class.
    // Customer 1 has the same last name as customer 2, so taking out an entry by name alone,
    // without looking at the customer number, would show.
    for (const Case& c : cases) {
        CustomerFixture f;
        f.openStore(1, 30);
        f.fileCustomer(1, 1, "SMITH", "555-0101");
        f.fileCustomer(1, 2, "SMITH", "555-0102");
        CustomerProgram& program = f.programInStore(1);
        program.state.customerNumber = 2;
        loadCustomer(program, 2);
        noteFiledKeys(program);
        program.work.a[data::CustomerA::kLastName] = c.name;
        program.work.a[data::CustomerA::kHomePhone] = c.phone;
        saveCustomerFromPage1(program);
        // Works on its own copy of the list and takes out customer 1, so the cases need to state
        // what happens to customer 2 alone.
        const auto without1 = [](std::vector<long> found) {
            std::erase(found, 1L);
            return found;
        };
        EXPECT_EQ(without1(f.indexed(1, IndexKind::kName, "SMITH")), c.smith) << c.name;
        EXPECT_EQ(f.indexed(1, IndexKind::kName, "SMYTHE"), c.smythe) << c.name;
        EXPECT_EQ(f.indexed(1, IndexKind::kPhone, "555-0102"), c.oldPhone) << c.phone;
        EXPECT_EQ(f.indexed(1, IndexKind::kPhone, "555-0199"), c.newPhone) << c.phone;
        EXPECT_EQ(f.indexed(1, IndexKind::kName, "SMITH").front(), 1) << "customer 1 untouched";
        EXPECT_EQ(f.recordA(1, 2).text(data::CustomerA::kLastName).substr(0, c.name.size()),
                  c.name);
        EXPECT_EQ(f.counters(1).highestNumber, 2) << "an existing customer is not counted";
    }
}

// The order stands for two workstations that were both offered cell 4. The save must find the cell
// taken, move on to cell 5 and use that number for the records, both index entries, the counters
// and the program's state. Three customers, OTHER and BAKER make five on file.
TEST_F(Page1Save, CellTakenMeanwhileByAnotherWorkstationIsNotOverwritten) {
    newCustomer(4, "BAKER", "555-0104");
    // Another workstation files its own new customer in cell 4 first.
    f.fileCustomer(1, 4, "OTHER", "555-0144");
    saveCustomerFromPage1(program());
    EXPECT_EQ(program().state.customerNumber, 5);
    EXPECT_EQ(f.recordA(1, 4).trimmed(data::CustomerA::kLastName), "OTHER");
    EXPECT_EQ(f.recordA(1, 5).trimmed(data::CustomerA::kLastName), "BAKER");
    EXPECT_EQ(f.indexed(1, IndexKind::kName, "BAKER"), (std::vector<long>{5}));
    EXPECT_EQ(f.indexed(1, IndexKind::kPhone, "0104"), (std::vector<long>{5}));
    EXPECT_EQ(f.counters(1).highestNumber, 5);
    EXPECT_EQ(f.counters(1).customersOnFile(), 5);
}

// Texts longer than their field are cut on writing: the address to 30 places, the player count
// 1234 to 123. Reading back gives the fields at full width, so the message of 9 characters returns
// with 21 blanks.
TEST_F(Page1Save, RecordsRoundTripThroughTheWorkCopy) {
    editCustomer2();
    auto& work = program().work;
    work.a[data::CustomerA::kStreetAddress] = "A STREET ADDRESS LONGER THAN THIRTY CHARACTERS";
    work.b[data::CustomerB::kClerkMessage] = "PAYS LATE";
    work.moviesOut = 12;
    work.playersOut = 1234;  // cut to its 3 places
    writeRecordA(program());
    writeRecordB(program());
    EXPECT_EQ(f.recordA(1, 2).text(data::CustomerA::kStreetAddress),
              "A STREET ADDRESS LONGER THAN T");
    EXPECT_EQ(f.recordB(1, 2).text(data::CustomerB::kItemsOut), "12 123 ");
    loadCustomer(program(), 2);
    EXPECT_EQ(work.b[data::CustomerB::kClerkMessage], "PAYS LATE" + std::string(21, ' '));
    EXPECT_EQ(work.moviesOut, 12);
    EXPECT_EQ(work.playersOut, 123);
    EXPECT_EQ(program().lastRecordA[data::CustomerA::kLastName], "SMITH       ");
}

// Fills every slot of store 1's name index along the probe sequence of
// `key` with another customer's entry.
void takeEveryProbedNameSlot(CustomerFixture& f, std::string_view key) {
    data::CustomerFiles customers(f.setup, "1");
    data::StoreIndexes indexes(customers);
    indexes.open(IndexKind::kName);
    // Starts from the same hash as a search for the key, so it visits the slots in which an entry
    // could be filed. The loop ends when next() returns 0.
    data::ProbeWalk probes(data::indexHash(key));
    data::IndexSlot taken;
    // Number 9 belongs to none of the customers in these tests, so the slots count as taken by
    // someone else.
    taken.setText(1, "9");
    while (const long slot = probes.next()) f.setup.write(data::slot::kIndex, slot, taken.data());
}

// SMITH is filed under its first four letters, so blocking the slots for SMIT leaves it no place.
// The program must show the message, wait for a key and then switch to the re-index program.
TEST(DamagedIndex, AFullProbeSequenceSendsTheUserToReindex) {
    CustomerFixture f;
    f.openStore(1, 30);
    // Every slot the key SMIT probes holds another customer.
    takeEveryProbedNameSlot(f, "SMIT");
    CustomerProgram& program = f.programInStore(1);
    program.state.customerNumber = 3;
    f.h.then([&] {
        EXPECT_EQ(f.h.row(1).substr(0, 58),
                  "INDEX FILE NOT FOUND OR DAMAGED...UNABLE TO COMPLETE TASK.");
        EXPECT_EQ(f.h.row(3).substr(0, 56),
                  "YOU MUST REINDEX YOUR DATA FILES.  STRIKE A KEY TO EXIT.");
        EXPECT_EQ(f.h.speaker().played.back(), "bell");
    });
    f.h.type("x");
    const auto taken =
        testing::switchOf(f.h, [&] { fileIndexEntry(program, 3, IndexKind::kName, "SMITH"); });
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->directory + taken->file, "/progs/ARRANGE.EXE");
    EXPECT_EQ(taken->message, "PROCEEDING TO RE-INDEX MENU");
}

// The full index stops the save while it files the new name. By then the records and counters must
// already be written, since the re-index can only restore entries for customers that are on file.
TEST(DamagedIndex, WhatPage1SavedStaysOnFileForTheReindex) {
    for (const bool adding : {true, false}) {
        CustomerFixture f;
        f.openStore(1, 30);
        f.fileCustomer(1, 3, "ADAMS", "555-0103");
        // Every slot the key BAKE probes is taken.
        takeEveryProbedNameSlot(f, "BAKE");
        CustomerProgram& program = f.programInStore(1);
        auto& state = program.state;
        state.customerNumber = adding ? 5 : 3;
        if (adding) {
            newCustomerDefaults(program);
            state.newCustomerStored = false;
        } else {
            loadCustomer(program, 3);
        }
        noteFiledKeys(program);
        program.work.a[data::CustomerA::kLastName] = "BAKER";
        program.work.a[data::CustomerA::kCardHolderName] = "ANN";
        f.h.type("x");  // the key that leaves the damaged-index screen
        const auto taken = testing::switchOf(f.h, [&] { saveCustomerFromPage1(program); });
        ASSERT_TRUE(taken) << adding;
        EXPECT_EQ(taken->file, "ARRANGE.EXE");
        const long cell = adding ? 5 : 3;
        EXPECT_EQ(f.recordA(1, cell).trimmed(data::CustomerA::kLastName), "BAKER") << adding;
        EXPECT_EQ(f.recordA(1, cell).trimmed(data::CustomerA::kCardHolderName), "ANN") << adding;
        EXPECT_EQ(f.recordB(1, cell).text(data::CustomerB::kOwnsVcr), "Y") << adding;
        EXPECT_EQ(f.counters(1).highestNumber, cell) << adding;
        EXPECT_EQ(f.counters(1).customersOnFile(), 1 + (adding ? 1 : 0)) << adding;
        // The renamed customer's old entry is gone; the re-index files the
        // new name.
        EXPECT_EQ(f.indexed(1, IndexKind::kName, "ADAMS").empty(), !adding);
    }
}

TEST(IndexUpkeep, BlankNameIsFiledAsOneBlankBlankPhoneNotAtAll) {
    CustomerFixture f;
    f.openStore(1, 30);
    CustomerProgram& program = f.programInStore(1);
    fileIndexEntry(program, 5, IndexKind::kName, "     ");
    fileIndexEntry(program, 5, IndexKind::kPhone, "   ");
    // Five blanks are filed under the key of a single blank, so the slot is read directly at that
    // hash.
    EXPECT_EQ(f.indexSlot(1, IndexKind::kName, data::indexHash(" ")), "5   ");
    deleteIndexEntry(program, 5, IndexKind::kPhone, "");  // nothing to do, no failure
}

// Customers 4 and 5 share the blank key, so 4 has the slot the key hashes to and 5 lies further
// along the probe sequence. Taking 4 out must leave "****" there and not a never-used slot, or a
// search would stop before it reached 5.
TEST(IndexUpkeep, EntryOfABlankNameGoesWhenTheNameChangesOrTheCustomerIsRemoved) {
    struct Case {
        std::string newName;  // empty: the customer is removed
        std::vector<long> baker;
    };
    for (const Case& c : {Case{"BAKER", {4}}, Case{"", {}}}) {
        CustomerFixture f;
        f.openStore(1, 30);
        // A customer filed with no last name (as the re-index files one).
        f.fileCustomer(1, 4, "", "555-0104");
        f.fileCustomer(1, 5, "", "555-0105");
        CustomerProgram& program = f.programInStore(1);
        program.state.customerNumber = 4;
        ASSERT_EQ(f.indexed(1, IndexKind::kName, " "), (std::vector<long>{4, 5}));
        if (c.newName.empty()) {
            removeCustomer(program, 4);
        } else {
            loadCustomer(program, 4);
            noteFiledKeys(program);
            program.work.a[data::CustomerA::kLastName] = c.newName;
            saveCustomerFromPage1(program);
        }
        EXPECT_EQ(f.indexSlot(1, IndexKind::kName, data::indexHash(" ")), "****") << c.newName;
        EXPECT_EQ(f.indexed(1, IndexKind::kName, " "), (std::vector<long>{5})) << c.newName;
        EXPECT_EQ(f.indexed(1, IndexKind::kName, "BAKER"), c.baker) << c.newName;
    }
}

}  // namespace
}  // namespace reelkeep::customer
