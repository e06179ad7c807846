/*
 * Starts each test from a healthy store of four customers, damages records, index slots or
 * counters at known bytes, and runs the repair command on it. The outcome is judged by the lines
 * the command prints and by a check run that has to find the directory consistent, with the cells
 * and the indexes looked at directly where customers could be lost. Damage is done with d.patch()
 * on closed files or through the data layer, so repair() closes the files before the tool opens
 * them.
 */
#include "tools/repair.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/store_hold.h"
#include "tool_fixture.h"

namespace reelkeep::tools {
namespace {

using testing::DataDirectory;
using testing::runTool;

constexpr std::size_t kLengthA = data::CustomerRecordA::kLength;
constexpr std::size_t kLengthB = data::CustomerRecordB::kLength;

// The text has to lie within one line of the standard output; error output is not searched.
bool saysSomething(const testing::ToolRun& run, std::string_view text) {
    const auto lines = run.lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != line.npos; });
}

// Cells count from 1, so cell 3 begins at byte 2 * length. A cell that starts beyond the end of
// the file makes substr throw, which fails the test.
std::string cellOf(const DataDirectory& d, const std::string& file, std::size_t length, long cell) {
    return d.dir().read(file).substr(static_cast<std::size_t>(cell - 1) * length, length);
}

// Goes through all matches, since several customers can share a key, and closes the files again so
// that a later patch or tool run does not meet them open.
bool finds(DataDirectory& d, data::IndexKind kind, const std::string& text, long cell) {
    data::CustomerFiles customers(d.files(), "1");
    data::StoreIndexes indexes(customers);
    data::IndexSearch search(kind, text);
    bool found = false;
    for (auto m = indexes.first(search); m; m = indexes.next(search)) found |= m.customer == cell;
    d.files().closeAll();
    return found;
}

// The constructor runs anew for each test, so no damage carries over. Cells 1 to 4 are in use
// without a gap: the highest number is 4 and no cell counts as empty. JONES has no phone and so no
// phone entry.
class RepairTest : public ::testing::Test {
  protected:
    RepairTest() {
        d.init(1, 20);
        for (const auto& c : std::vector<testing::NewCustomer>{{1, "SMITH", "209-555-1234"},
                                                               {2, "LEE", "209-555-2222"},
                                                               {3, "JONES", ""},
                                                               {4, "NGUYEN", "209-555-4444"}})
            d.add(1, c);
    }

    testing::ToolRun repair() {
        d.files().closeAll();
        return runTool({"repair", d.path()});
    }

    DataDirectory d;
};

TEST_F(RepairTest, WhatCrashesLeaveIsPutRightAndNoCustomerIsLost) {
    // A valid record B, taken before the damage, to be left behind in cell 6.
    const std::string accountOfSmith = cellOf(d, "PATRB-1.FIL", kLengthB, 1);
    // A removal of LEE cut short after record A: its index entries are
    // gone, record B and the counters are as before.
    d.patch("PATRA-1.FIL", kLengthA, 2, 0, std::string(kLengthA, 'X'));
    // A first save of cell 6 cut short after record B and the counters.
    d.patch("PATRB-1.FIL", kLengthB, 6, 0, accountOfSmith);
    d.files().closeAll();
    // The patches above closed all files, so the key file has to be opened again before the first
    // save is counted, as d.add() does.
    data::kKeyFile.open(d.files());
    data::recordFirstSave(d.files(), 1, 6);
    // JONES's record B never written; NGUYEN never filed by name.
    d.patch("PATRB-1.FIL", kLengthB, 3, 0, std::string(kLengthB, 'X'));
    // The hash of the key, the first four letters of the name, serves as the slot number; slots
    // count from 1 like records, so patch() can take it as it is. Four stars mark a slot as
    // deleted.
    d.patch("PATR-1.NDX", 4, data::indexHash("NGUY"), 0, "****");
    // Cell 7: only the city lost its empty mark.
    d.patch("PATRA-1.FIL", kLengthA, 7, 152, "0 ");
    // Makes sure that the damage is there for the check to see; otherwise the repair would prove
    // nothing.
    ASSERT_NE(d.check().status, exit_status::kDone);

    const testing::ToolRun run = repair();
    EXPECT_EQ(run.status, exit_status::kDone) << run.out << run.err;
    EXPECT_TRUE(saysSomething(run, "store 1: cell 2: record B still held a customer"));
    EXPECT_TRUE(saysSomething(run, "store 1: cell 6: record B still held a customer"));
    EXPECT_TRUE(
        saysSomething(run, "store 1: cell 3: record B was empty for the customer \"JONES\""));
    EXPECT_TRUE(
        saysSomething(run, "store 1: cell 7: record A was half empty and named no customer"));
    // The save of cell 6 after cell 4 passed over cell 5, which made the count 1. Cells 2 and 6
    // are now freed as well, so cells 2, 5 and 6 are empty. Cell 7 lies above the highest number,
    // 6, and does not count.
    EXPECT_TRUE(saysSomething(run, "store 1: empty cells 1 -> 3"));
    EXPECT_TRUE(saysSomething(run,
                              "store 1: indexes rebuilt from the cells: 3 names in PATR-1.NDX, "
                              "2 phones in PHN-1.NDX"));
    // The six are the mended cells 2, 3, 6 and 7, the count of empty cells and the rebuilt
    // indexes.
    EXPECT_EQ(run.lines().back(), d.path() + ": 6 changes.");

    const testing::ToolRun check = d.check();
    EXPECT_EQ(check.status, exit_status::kDone) << check.out;
    for (long cell : {2, 6, 7}) {
        EXPECT_EQ(cellOf(d, "PATRA-1.FIL", kLengthA, cell), std::string(kLengthA, 'X')) << cell;
        EXPECT_EQ(cellOf(d, "PATRB-1.FIL", kLengthB, cell), std::string(kLengthB, 'X')) << cell;
    }
    EXPECT_TRUE(finds(d, data::IndexKind::kName, "SMITH", 1));
    EXPECT_TRUE(finds(d, data::IndexKind::kName, "JONES", 3));
    EXPECT_TRUE(finds(d, data::IndexKind::kName, "NGUYEN", 4));
    // The last four digits are enough to find 209-555-4444.
    EXPECT_TRUE(finds(d, data::IndexKind::kPhone, "4444", 4));
    EXPECT_EQ(cellOf(d, "PATRB-1.FIL", kLengthB, 3).substr(0, 1), "Y");

    const testing::ToolRun again = repair();
    EXPECT_EQ(again.status, exit_status::kDone);
    EXPECT_EQ(again.lines().size(), 2u) << again.out;  // the rebuilt indexes and the total
}

// A record A whose write was cut short: what the clerk typed (the name, at
// the start of the record) over the empty marks of the rest of the cell.
TEST_F(RepairTest, AHalfWrittenCellThatNamesACustomerIsKeptAsACustomer) {
    // The name takes 12 bytes and PAT the next 10, so bytes 0 to 21 are written and the rest of
    // the cell is still X. The repair must keep those 22 bytes as they are.
    d.patch("PATRA-1.FIL", kLengthA, 5, 0, "BAKER       PAT       ");

    const testing::ToolRun run = repair();
    EXPECT_EQ(run.status, exit_status::kDone) << run.out << run.err;
    EXPECT_TRUE(saysSomething(run,
                              "store 1: cell 5: record A was half written for the customer "
                              "\"BAKER\"; kept, with its fields still marked empty made blank"));
    EXPECT_TRUE(
        saysSomething(run, "store 1: cell 5: record B was empty for the customer \"BAKER\""));
    EXPECT_EQ(d.check().status, exit_status::kDone) << d.check().out;
    const std::string kept = cellOf(d, "PATRA-1.FIL", kLengthA, 5);
    EXPECT_EQ(kept.substr(0, 22), "BAKER       PAT       ");
    EXPECT_EQ(kept.find('X'), std::string::npos) << kept;
    // The city is not made blank like the other fields but set to 0, in the two bytes at offset
    // 152.
    EXPECT_EQ(kept.substr(152, 2), "0 ") << "the city: none";
    EXPECT_TRUE(finds(d, data::IndexKind::kName, "BAKER", 5));
}

TEST_F(RepairTest, DamagedCountersAreCountedAgainFromTheCells) {
    // The capacity and the empty cells of store 1 (KEYS.FIL record 7).
    d.patch("KEYS.FIL", data::KeyRecord::kLength, 7, 0, "abc       ");
    // Only the bytes at offsets 0 and 20 are changed, yet the highest number is reported as
    // damaged too: all three counters are worked out afresh. The files have room for 20 cells, the
    // last customer is in cell 4, and none of cells 1 to 4 is empty.
    d.patch("KEYS.FIL", data::KeyRecord::kLength, 7, 20, "-1        ");
    ASSERT_NE(d.check().status, exit_status::kDone);

    const testing::ToolRun run = repair();
    EXPECT_EQ(run.status, exit_status::kDone) << run.out << run.err;
    EXPECT_TRUE(saysSomething(run, "store 1: capacity damaged -> 20"));
    EXPECT_TRUE(saysSomething(run, "store 1: highest number damaged -> 4"));
    EXPECT_TRUE(saysSomething(run, "store 1: empty cells damaged -> 0"));
    EXPECT_EQ(d.check().status, exit_status::kDone);
}

TEST_F(RepairTest, AStoreAWorkstationHoldsIsLeftAlone) {
    // Gives the repair something to mend in cell 3, so unchanged bytes afterwards show that it
    // kept its hands off.
    d.patch("PATRB-1.FIL", kLengthB, 3, 0, std::string(kLengthB, 'X'));
    const std::string before = d.dir().read("PATRB-1.FIL");
    platform::ErrorContext errors;
    data::DataFiles workstation(d.dir().prefix(), true, errors);
    // The hold lasts to the end of the test and so covers the whole repair run.
    const data::StoreHold hold = data::StoreHold::share(workstation, "1");

    const testing::ToolRun run = repair();
    EXPECT_EQ(run.status, exit_status::kProblems);
    EXPECT_TRUE(saysSomething(run,
                              "store 1: the store is in use on another workstation; "
                              "nothing is changed"));
    EXPECT_EQ(d.dir().read("PATRB-1.FIL"), before);
}

TEST_F(RepairTest, AStoreWithoutCustomerFilesCannotBeRepaired) {
    // The directory was made with one store, so store 2 has no files to count from, and the run
    // ends with kCannotRun rather than kProblems.
    const testing::ToolRun run = runTool({"repair", d.path(), "--store", "2"});
    EXPECT_EQ(run.status, exit_status::kCannotRun);
    EXPECT_NE(run.err.find("store 2 has no customer files"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace reelkeep::tools
