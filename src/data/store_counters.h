#pragma once
// The customer counters of a store, kept in KEYS.FIL record 6 + store:
// fields 1-4 hold capacity, highest number, empty cells and scan start as
// number texts; fields 5-8 belong to other programs and are kept.

#include "data/access.h"
#include "data/stock.h"

namespace reelkeep::data {

struct StoreCounters {
    // Cells the store's customer files are prepared for; below 1 the store is closed.
    double capacity = 0;
    // The highest customer number ever given out in the store.
    double highestNumber = 0;
    // Empty cells at or below the highest number.
    double emptyCells = 0;
    // The cell where the free cell search begins; 0 stands for 1.
    double scanStart = 0;

    bool closed() const { return capacity < 1; }
    double customersOnFile() const { return highestNumber - emptyCells; }
    double customersLeft() const { return capacity - customersOnFile(); }
    double firstCellToScan() const { return scanStart == 0 ? 1 : scanStart; }

    // A new customer `cell` was saved for the first time.
    void noteFirstSave(long cell);
    // Customer `cell` was removed.
    void noteRemoval(long cell);
};

inline constexpr int kStores = 4;
// KEYS.FIL record of store 1-4.
long storeCountersRecord(int store);

// Reads and writes the counters of store 1-4 in KEYS.FIL, which must be
// open in its slot (kKeyFile). Writing keeps fields 5-8 of the record, and
// the stored text of every counter whose value is unchanged.
StoreCounters readStoreCounters(DataFiles& files, int store);
void writeStoreCounters(DataFiles& files, int store, const StoreCounters& counters);

// The read-change-write of the two counter updates, locked against the
// other workstations in network mode. They return the counters as written.
StoreCounters recordFirstSave(DataFiles& files, int store, long cell);
StoreCounters recordRemoval(DataFiles& files, int store, long cell);

}  // namespace reelkeep::data
