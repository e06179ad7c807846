// The customer files of a store (records A and B of every cell) as a
// workstation, a crash or a damaged disk may leave them: every cell reads,
// the scans that read runs of cells see what a read of one cell sees, the
// counts and title numbers packed into fields write back as they read, and
// the tool's check of the store goes through.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/customers.h"
#include "fuzz_support.h"
#include "tools/check_customers.h"

using namespace reelkeep;
using data::CustomerRecordA;
using data::CustomerRecordB;

namespace {

// Enough cells for a scan to read more than one run.
constexpr std::size_t kMostCells = 8;

void checkPackedFields(const CustomerRecordB& b) {
    CustomerRecordB copy = b;
    const int movies = data::moviesOut(b);
    const int players = data::playersOut(b);
    if (movies >= 0 && movies < 1000 && players >= 0 && players < 1000) {
        data::setItemsOut(copy, movies, players);
        fuzz::require(data::moviesOut(copy) == movies && data::playersOut(copy) == players,
                      "the items out write back as they read");
    }
    for (int slot = 1; slot <= data::kLastTitleSlots; ++slot) {
        const long title = data::lastTitle(b, slot);
        if (title < 0 || title > 99999) continue;
        data::setLastTitle(copy, slot, title);
        fuzz::require(data::lastTitle(copy, slot) == title, "a last title writes back as it reads");
    }
}

void readCells(data::CustomerFiles& customers, long cells) {
    data::CellScan<CustomerRecordA> scanA(customers);
    data::CellScan<CustomerRecordB> scanB(customers);
    for (long cell = 1; cell <= cells + 1; ++cell) {
        CustomerRecordA a, scannedA;
        CustomerRecordB b, scannedB;
        customers.readA(cell, a);
        customers.readB(cell, b);
        scanA.read(cell, scannedA);
        scanB.read(cell, scannedB);
        fuzz::require(a.raw() == scannedA.raw() && b.raw() == scannedB.raw(),
                      "a scan sees each cell as a read of it does");
        (void)data::isLive(a);
        checkPackedFields(b);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string fileA =
        input.ConsumeRandomLengthString(kMostCells * CustomerRecordA::kLength);
    const std::string fileB = input.ConsumeRemainingBytesAsString();
    const auto cells =
        static_cast<long>((fileA.size() + CustomerRecordA::kLength - 1) / CustomerRecordA::kLength);

    fuzz::MemoryFileSystem& directory = fuzz::memoryFiles();
    directory.clear();
    directory.put(data::files::customerFileA("1"), fileA);
    directory.put(data::files::customerFileB("1"), fileB);
    directory.put(data::files::kKeys,
                  fuzz::keysFile({.capacity = static_cast<double>(std::max(cells, 1L)),
                                  .highestNumber = static_cast<double>(cells)}));

    fuzz::DirectoryCheck check;
    data::CustomerFiles customers(check.files, "1");
    readCells(customers, cells);
    tools::checkStores(check.context, {});
    return 0;
}
