/*
 * Gives the fuzz targets one in-memory file system for the whole process, bytes for the key and
 * index files they put into it, and a check that aborts. A target clears the file system, puts
 * files made here or from its input, and then runs the code under test on them. Failed checks end
 * in require, which loadsWhole also uses to let only a short file count as a normal result.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "data/indexes.h"
#include "data/stock.h"
#include "platform/run_error.h"

namespace reelkeep::fuzz {

MemoryFileSystem& memoryFiles() {
    static MemoryFileSystem files;
    return files;
}

bool loadsWhole(const std::function<void()>& load) {
    try {
        load();
        return true;
    } catch (const platform::RunError& error) {
        require(error.code() == platform::kInputPastEnd, "a short file is input past end");
        return false;
    }
}

std::string keysFile(const data::StoreCounters& counters, long copiesInUse, long titlesInUse) {
    std::string bytes;
    // Blank records are appended too, because a record's number sets its place: record n starts at
    // (n - 1) times the record size.
    for (long number = 1; number <= data::keys::kRecordCount; ++number) {
        data::KeyRecord record;
        if (number == data::keys::kCopiesRecord)
            record.setNumber(data::keys::kInUseField, static_cast<double>(copiesInUse));
        if (number == data::keys::kTitlesRecord)
            record.setNumber(data::keys::kInUseField, static_cast<double>(titlesInUse));
        if (number == data::storeCountersRecord(1)) {
            record.setNumber(1, counters.capacity);
            record.setNumber(2, counters.highestNumber);
            record.setNumber(3, counters.emptyCells);
            record.setNumber(4, counters.scanStart);
        }
        bytes.append(record.bytes().data(), record.bytes().size());
    }
    return bytes;
}

const std::string& emptyIndex() {
    static const std::string slots = [] {
        std::string bytes;
        for (long slot = 0; slot < data::kIndexSlots; ++slot) bytes += data::kUnusedSlot;
        return bytes;
    }();
    return slots;
}

void require(bool holds, std::string_view promise) {
    if (holds) return;
    // A string_view need not end in a null, so its length goes along as the precision.
    std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(promise.size()),
                 promise.data());
    std::abort();
}

}  // namespace reelkeep::fuzz
