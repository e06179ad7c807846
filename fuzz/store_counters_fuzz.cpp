// KEYS.FIL as another program, a crash or a damaged disk may leave it: the
// counters of every store read, a counter written back unchanged leaves its
// record byte for byte as it was, the counts of an add and a removal move
// by one cell, and the tool's check of the stock counts and of the stores
// goes through.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/customers.h"
#include "data/stock.h"
#include "data/store_counters.h"
#include "fuzz_support.h"
#include "tools/check_customers.h"
#include "tools/check_stock.h"

using namespace reelkeep;

namespace {

bool isWhole(double value) {
    return value == std::floor(value) && std::abs(value) < 1e6;
}

// Only whole counters are moved by a cell: a damaged one (268.9, or near
// 1e8, where single precision no longer tells n from n + 1) is for repair.
bool countable(const data::StoreCounters& counters) {
    return isWhole(counters.emptyCells) && isWhole(counters.highestNumber);
}

// A counter field the check passes is a whole number in its range.
void checkFieldJudgement(data::DataFiles& files, int store, const data::StoreCounters& counters) {
    data::KeyRecord record;
    data::kKeyFile.read(files, data::storeCountersRecord(store), record);
    if (!tools::damagedCounterFields(record).empty()) return;
    for (double counter :
         {counters.capacity, counters.highestNumber, counters.emptyCells, counters.scanStart})
        fuzz::require(
            isWhole(counter) && counter >= 0 && counter <= data::kHighestCustomerNumber + 1,
            "a counter that passes is a whole number in range");
}

void checkStore(fuzz::MemoryFileSystem& directory, data::DataFiles& files, int store) {
    const std::string before = directory.contents(data::files::kKeys);
    const data::StoreCounters counters = data::readStoreCounters(files, store);
    checkFieldJudgement(files, store, counters);
    data::writeStoreCounters(files, store, counters);
    const std::string after = directory.contents(data::files::kKeys);
    // A file too short for the store's record grows to hold it.
    fuzz::require(after.size() >= before.size() && after.compare(0, before.size(), before) == 0,
                  "counters written back unchanged change nothing");
    directory.put(data::files::kKeys, before);
    data::kKeyFile.open(files);

    if (!countable(counters) || counters.highestNumber < 1) return;
    const long cell = static_cast<long>(counters.highestNumber) + 1;
    data::StoreCounters added = counters;
    added.noteFirstSave(cell);
    fuzz::require(added.customersOnFile() == counters.customersOnFile() + 1,
                  "a first save files one more customer");
    added.noteRemoval(cell);
    fuzz::require(added.customersOnFile() == counters.customersOnFile(),
                  "a removal files one fewer");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFileSystem& directory = fuzz::memoryFiles();
    directory.clear();
    directory.put(data::files::kKeys, std::string_view(reinterpret_cast<const char*>(data), size));
    directory.put(data::files::kMovies, "");
    directory.put(data::files::kTitles, "");

    fuzz::DirectoryCheck check;
    data::kKeyFile.open(check.files);
    for (int store = 1; store <= data::kStores; ++store) checkStore(directory, check.files, store);
    check.files.closeAll();
    tools::checkStock(check.context);
    tools::checkStores(check.context, {});
    return 0;
}
