/*
 * Keeps a set of four counters per store, each set in its own keys record. Every change runs
 * through one helper that locks the record, reads it, applies the change in memory and writes it
 * back, so two workstations cannot overwrite each other's step. Plain reading takes no lock.
 */
#include "data/store_counters.h"

#include <stdexcept>
#include <string>

namespace reelkeep::data {

namespace {

enum CounterField { kCapacity = 1, kHighest, kEmpty, kScanStart };

KeyRecord& counterRecord(DataFiles& files, int store, KeyRecord& record) {
    kKeyFile.read(files, storeCountersRecord(store), record);
    return record;
}

StoreCounters countersOf(const KeyRecord& record) {
    return StoreCounters{record.number(kCapacity), record.number(kHighest), record.number(kEmpty),
                         record.number(kScanStart)};
}

// A counter whose value did not change keeps its text as stored, so a
// record another program wrote changes only in the counters that moved.
void putCounters(KeyRecord& record, const StoreCounters& counters) {
    record.updateNumber(kCapacity, counters.capacity);
    record.updateNumber(kHighest, counters.highestNumber);
    record.updateNumber(kEmpty, counters.emptyCells);
    record.updateNumber(kScanStart, counters.scanStart);
}

template <typename Change>
StoreCounters update(DataFiles& files, int store, Change change) {
    // Worked out first, so a bad store number throws before anything is locked or read.
    const long number = storeCountersRecord(store);
    RecordLock lock(files, slot::kKeys, number);
    KeyRecord record;
    StoreCounters counters = countersOf(counterRecord(files, store, record));
    change(counters);
    putCounters(record, counters);
    kKeyFile.write(files, number, record);
    return counters;
}

}  // namespace

void StoreCounters::noteFirstSave(long cell) {
    if (scanStart == 0) scanStart = 1;
    const double k = static_cast<double>(cell);
    // A cell below the highest number was already counted as empty, so filling it takes one away.
    if (k < highestNumber) {
        emptyCells -= 1;
    } else {
        // The cells between the old highest number and this one are empty.
        emptyCells += k - highestNumber - 1;
        // From highest 10, a save in cell 14 adds 3 empty cells (11 to 13). Refilling cell 10
        // itself adds -1, which is right because a removal leaves the highest number standing.
        highestNumber = k;
    }
}

void StoreCounters::noteRemoval(long cell) {
    emptyCells += 1;
    // Only ever lowers the start, so it stays at or below each cell removed since; a start of 0 is
    // left alone.
    if (static_cast<double>(cell) < scanStart) scanStart = static_cast<double>(cell);
}

long storeCountersRecord(int store) {
    if (store < 1 || store > kStores) throw std::out_of_range("no store " + std::to_string(store));
    // Store 1 has record 7 and store 3 record 9; store 0 would hit record 6, outside the store
    // counters.
    return keys::kFirstStoreCounterRecord + store - 1;
}

StoreCounters readStoreCounters(DataFiles& files, int store) {
    KeyRecord record;
    return countersOf(counterRecord(files, store, record));
}

void writeStoreCounters(DataFiles& files, int store, const StoreCounters& counters) {
    // The stored values are replaced outright, yet still read first so that unchanged counters
    // keep their text.
    update(files, store, [&](StoreCounters& stored) { stored = counters; });
}

StoreCounters recordFirstSave(DataFiles& files, int store, long cell) {
    return update(files, store, [cell](StoreCounters& counters) { counters.noteFirstSave(cell); });
}

StoreCounters recordRemoval(DataFiles& files, int store, long cell) {
    return update(files, store, [cell](StoreCounters& counters) { counters.noteRemoval(cell); });
}

}  // namespace reelkeep::data
