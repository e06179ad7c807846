/*
 * Checks the customer counters kept for each store in KEYS.FIL, first as plain arithmetic in
 * memory, then through the file. The file tests share a fixture that fills ten key records with
 * recognisable text, so a rewrite of a field that should stay alone is seen. An update reads the
 * counters, applies the same rules as the in-memory tests and writes back the ones that moved.
 */
#include "data/store_counters.h"

#include <gtest/gtest.h>

#include "scratch_dir.h"

namespace reelkeep::data {
namespace {

using testing::ScratchDir;

TEST(StoreCounters, FirstSaveAndRemovalRules) {
    struct Case {
        const char* what;
        StoreCounters before;
        bool removal;
        long cell;
        StoreCounters after;
    };
    // The counters stand in the order capacity, highest number, empty cells, scan start. Saving
    // cell 45 when 40 is the highest skips 41 to 44, so four cells become empty. Saving at or
    // below the highest number uses up an empty cell. A removal adds one and pulls the scan start
    // down only when the cell lies below it: 7 replaces 20, 33 does not.
    for (const Case& c : {
             Case{"new cell in a gap", {500, 40, 3, 5}, false, 12, {500, 40, 2, 5}},
             Case{"next cell after the highest", {500, 40, 0, 5}, false, 41, {500, 41, 0, 5}},
             Case{"cells skipped above the highest", {500, 40, 0, 5}, false, 45, {500, 45, 4, 5}},
             Case{"first customer of a new store", {500, 0, 0, 0}, false, 1, {500, 1, 0, 1}},
             Case{"removal below the scan start", {500, 40, 0, 20}, true, 7, {500, 40, 1, 7}},
             Case{"removal above the scan start", {500, 40, 2, 20}, true, 33, {500, 40, 3, 20}},
         }) {
        StoreCounters counters = c.before;
        if (c.removal) {
            counters.noteRemoval(c.cell);
        } else {
            counters.noteFirstSave(c.cell);
        }
        EXPECT_EQ(counters.capacity, c.after.capacity) << c.what;
        EXPECT_EQ(counters.highestNumber, c.after.highestNumber) << c.what;
        EXPECT_EQ(counters.emptyCells, c.after.emptyCells) << c.what;
        EXPECT_EQ(counters.scanStart, c.after.scanStart) << c.what;
    }
}

TEST(StoreCounters, DerivedCounts) {
    const StoreCounters counters{500, 40, 3, 0};
    // 40 numbers given out less 3 empty cells make 37 customers, which leaves 500 - 37 = 463. A
    // scan start of 0 means that none is stored, so scanning begins at cell 1.
    EXPECT_EQ(counters.customersOnFile(), 37);
    EXPECT_EQ(counters.customersLeft(), 463);
    EXPECT_EQ(counters.firstCellToScan(), 1);
    EXPECT_FALSE(counters.closed());
    EXPECT_TRUE((StoreCounters{0, 0, 0, 0}).closed());
}

// Gives each test a fresh KEYS.FIL. The constructor body runs after dir, errors and files are
// built, so it can write the file and then open it.
class StoreCountersFile : public ::testing::Test {
  protected:
    StoreCountersFile() {
        // Records 1-10, each field showing its record and field; store 2's
        // record holds real counters and other programs' fields 5-8.
        std::string keys;
        for (int record = 1; record <= 10; ++record) {
            for (int field = 1; field <= 8; ++field) {
                std::string text = "r" + std::to_string(record) + "f" + std::to_string(field);
                // Pads each text to the 10-byte field width, which makes 80 bytes a record.
                text.resize(10, ' ');
                keys += text;
            }
        }
        // Store 2 has record 8, which starts at byte 7 * 80; the 40 bytes are its first four
        // fields.
        keys.replace(7 * 80, 40, "500       40        3         5         ");
        dir.write("KEYS.FIL", keys);
        kKeyFile.open(files);
    }

    ScratchDir dir;
    platform::ErrorContext errors;
    DataFiles files{dir.prefix(), false, errors};
};

TEST_F(StoreCountersFile, UpdatesRewriteOnlyTheFourCountersOfTheStore) {
    const std::string before = dir.read("KEYS.FIL");
    const StoreCounters read = readStoreCounters(files, 2);
    EXPECT_EQ(read.capacity, 500);
    EXPECT_EQ(read.highestNumber, 40);
    EXPECT_EQ(read.emptyCells, 3);
    EXPECT_EQ(read.scanStart, 5);

    // Cells 41 to 44 are skipped, so the empty cells go from 3 to 7. The counters returned are the
    // updated ones.
    const StoreCounters written = recordFirstSave(files, 2, 45);
    EXPECT_EQ(written.highestNumber, 45);
    testing::expectChangedOnly(before, dir.read("KEYS.FIL"), 7 * 80,
                               "500       45        7         5         ");

    // Cell 2 lies below the scan start 5 and replaces it; the empty cells go from 7 to 8.
    recordRemoval(files, 2, 2);
    testing::expectChangedOnly(before, dir.read("KEYS.FIL"), 7 * 80,
                               "500       45        8         2         ");
}

TEST_F(StoreCountersFile, CountersThatDidNotMoveKeepTheirStoredText) {
    // Store 3 as another program may have written it: numbers with
    // decimals and leading blanks, the scan start blank (read as 0).
    std::string keys = dir.read("KEYS.FIL");
    keys.replace(8 * 80, 40, "500.00     40       3.0                 ");
    dir.write("KEYS.FIL", keys);

    // Cell 17 is not below the scan start, which reads as 0, so that field stays blank. "500.00"
    // must survive too, although it would be written differently today.
    recordRemoval(files, 3, 17);  // only the empty cells move
    testing::expectChangedOnly(keys, dir.read("KEYS.FIL"), 8 * 80 + 20, "4         ");

    keys = dir.read("KEYS.FIL");
    writeStoreCounters(files, 3, readStoreCounters(files, 3));
    EXPECT_EQ(dir.read("KEYS.FIL"), keys);

    // 41 follows 40 directly, so no cell is skipped and the 4 stays. The changed range starts at
    // the second field, after the capacity.
    recordFirstSave(files, 3, 41);  // the blank scan start becomes 1
    testing::expectChangedOnly(keys, dir.read("KEYS.FIL"), 8 * 80 + 10,
                               "41        4         1         ");
}

TEST_F(StoreCountersFile, StoreNumbersOutsideOneToFourAreRefused) {
    // A store's record is its number plus 6, so stores 1 to 4 use records 7 to 10.
    EXPECT_EQ(storeCountersRecord(1), 7);
    EXPECT_EQ(storeCountersRecord(4), 10);
    EXPECT_THROW(readStoreCounters(files, 0), std::out_of_range);
    EXPECT_THROW(recordRemoval(files, 5, 1), std::out_of_range);
}

TEST_F(StoreCountersFile, NetworkUpdatesWorkUnderTheirLock) {
    // A second, networked DataFiles works on the same directory while the fixture's own stays
    // open. Reading through the other one shows that the update reached the file.
    DataFiles network(dir.prefix(), true, errors);
    kKeyFile.open(network);
    recordFirstSave(network, 2, 41);
    EXPECT_EQ(readStoreCounters(files, 2).highestNumber, 41);
}

}  // namespace
}  // namespace reelkeep::data
