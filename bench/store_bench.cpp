// How long the work a clerk or a store owner waits for takes on a
// full-sized store, each beside its floor: the least the machine must do for
// it (the same reads and writes with nothing else), measured in the same run
// so that their ratio means the same on any machine. The stores are made by
// `arrange demo --customers N`, as anyone can make them.
//
//   lookups          a customer by number, every match of a common name and
//                    of a phone end, the match list's lines drawn from them
//   stepping         F6 over 8899 removed customers
//   free cell        the add function's search on a store with 9990 of its
//                    9999 cells in use
//   reindex, check   the arrange commands on the 9999 customers

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "customer/add_remove.h"
#include "customer/records.h"
#include "data/customers.h"
#include "data/indexes.h"
#include "data/store_counters.h"
#include "platform/posix_file_system.h"
#include "tools/check.h"
#include "tools/demo.h"
#include "tools/reindex.h"

namespace {

using namespace reelkeep;
namespace fs = std::filesystem;

constexpr long kCustomers = 9999;
// Stepping from the last customer before the removed ones.
constexpr long kStepFrom = 1000;
constexpr long kStepTo = 9900;
// The free cells of the nearly full store: its last nine.
constexpr long kFirstFreeCell = 9991;

// A demo data directory, removed with the benchmark program.
class Store {
  public:
    // The demo store of kCustomers customers, or a copy of `from` with the
    // cells `emptyFirst` to `emptyLast` emptied as removals leave them.
    explicit Store(const fs::path& from = {}, long emptyFirst = 1, long emptyLast = 0) {
        std::string pattern = (fs::temp_directory_path() / "reelkeep-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
        if (from.empty()) {
            tools::makeDemoDataDirectory(path_.string(), true, {2026, 12, 24}, {}, kCustomers);
        } else {
            fs::copy(from, path_,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        files_.emplace(prefix(), false, errors_);
        customers_.emplace(*files_, "1");
        for (long cell = emptyFirst; cell <= emptyLast; ++cell) customers_->writeEmptyCell(cell);
        files_->closeAll();
    }
    ~Store() {
        customers_.reset();
        files_.reset();
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const fs::path& path() const { return path_; }
    std::string prefix() const { return path_.string() + "/"; }
    data::DataFiles& files() { return *files_; }
    data::CustomerFiles& customers() { return *customers_; }

  private:
    fs::path path_;
    platform::ErrorContext errors_;
    std::optional<data::DataFiles> files_;
    std::optional<data::CustomerFiles> customers_;
};

Store& fullStore() {
    static Store store;
    return store;
}

Store& steppingStore() {
    static Store store(fullStore().path(), kStepFrom + 1, kStepTo - 1);
    return store;
}

Store& nearlyFullStore() {
    static Store store(fullStore().path(), kFirstFreeCell, kCustomers);
    return store;
}

// A file opened once, read with plain preads: the floor's way of reading.
class RawFile {
  public:
    explicit RawFile(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY)) {
        if (fd_ < 0) std::abort();
    }
    ~RawFile() { ::close(fd_); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    void read(long long offset, std::span<char> into) const {
        if (::pread(fd_, into.data(), into.size(), offset) < 0) std::abort();
    }

  private:
    int fd_;
};

// ---- lookups ---------------------------------------------------------------

void lookupByNumber(benchmark::State& state) {
    auto& customers = fullStore().customers();
    data::CustomerRecordA a;
    data::CustomerRecordB b;
    long cell = 1;
    for (auto _ : state) {
        customers.readA(cell, a);
        customers.readB(cell, b);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        cell = cell % kCustomers + 1;
    }
}
BENCHMARK(lookupByNumber);

void lookupByNumber_floor(benchmark::State& state) {
    const RawFile a(fullStore().path() / "PATRA-1.FIL");
    const RawFile b(fullStore().path() / "PATRB-1.FIL");
    data::CustomerRecordA recordA;
    data::CustomerRecordB recordB;
    long cell = 1;
    for (auto _ : state) {
        a.read((cell - 1) * 264LL, recordA.mutableBytes());
        b.read((cell - 1) * 336LL, recordB.mutableBytes());
        benchmark::DoNotOptimize(recordA);
        benchmark::DoNotOptimize(recordB);
        cell = cell % kCustomers + 1;
    }
}
BENCHMARK(lookupByNumber_floor);

// Every match of a search and the match list's line of each, as the clerk
// waits for the pages of "SMITH" (about 190 customers) or of a phone end.
// The search text of a benchmark: as given, or the end of a customer's phone.
std::string searchText(const char* text) {
    if (text != nullptr) return text;
    data::CustomerRecordA a;
    fullStore().customers().readA(5000, a);
    const std::string_view phone = a.trimmed(data::CustomerA::kHomePhone);
    return std::string(phone.substr(phone.size() - 8));
}

void searchEveryMatch(benchmark::State& state, data::IndexKind kind, const char* given) {
    const std::string text = searchText(given);
    auto& customers = fullStore().customers();
    data::StoreIndexes indexes(customers);
    long matches = 0;
    for (auto _ : state) {
        data::IndexSearch search(kind, text);
        for (auto match = indexes.first(search); match; match = indexes.next(search)) {
            benchmark::DoNotOptimize(indexes.matchedRecord().text(data::CustomerA::kLastName));
            ++matches;
        }
    }
    state.counters["matches"] =
        benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kAvgIterations);
}

// The same probes and candidate reads with nothing else: the slots and the
// records the search reads, each with one pread of a file kept open.
void searchEveryMatch_floor(benchmark::State& state, data::IndexKind kind, const char* given) {
    const std::string wanted = searchText(given);
    const fs::path& path = fullStore().path();
    const RawFile index(path / (kind == data::IndexKind::kName ? "PATR-1.NDX" : "PHN-1.NDX"));
    const RawFile a(path / "PATRA-1.FIL");
    data::CustomerRecordA candidate;
    long matches = 0;
    for (auto _ : state) {
        data::ProbeSequence probes(data::indexHash(data::indexKey(kind, wanted)));
        char slot[4];
        for (;;) {
            index.read((probes.next() - 1) * 4LL, slot);
            const std::string_view slotText(slot, 4);
            if (slotText == data::kUnusedSlot) break;
            const long customer = data::slotCustomer(slotText);
            if (customer == 0) continue;
            a.read((customer - 1) * 264LL, candidate.mutableBytes());
            const std::string_view field = kind == data::IndexKind::kName
                                               ? candidate.text(data::CustomerA::kLastName)
                                               : candidate.trimmed(data::CustomerA::kHomePhone);
            matches += kind == data::IndexKind::kName ? field.starts_with(wanted)
                                                      : field.ends_with(wanted);
        }
    }
    state.counters["matches"] =
        benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(searchEveryMatch, name_SMITH, data::IndexKind::kName, "SMITH");
BENCHMARK_CAPTURE(searchEveryMatch_floor, name_SMITH, data::IndexKind::kName, "SMITH");
// The end of customer 5000's home phone, as the clerk types it: "XXX-XXXX".
BENCHMARK_CAPTURE(searchEveryMatch, phone_end, data::IndexKind::kPhone, nullptr);
BENCHMARK_CAPTURE(searchEveryMatch_floor, phone_end, data::IndexKind::kPhone, nullptr);

// ---- scans over many cells -------------------------------------------------

// The floor of a scan: the cells read in blocks of 64 KiB with one pread
// each, every cell's field looked at.
template <typename IsWanted>
long blockScan(const RawFile& file, long first, long last, IsWanted wanted) {
    constexpr long kCellsPerBlock = 65536 / 264;
    std::vector<char> block(static_cast<std::size_t>(kCellsPerBlock) * 264);
    for (long start = first; start <= last; start += kCellsPerBlock) {
        const long cells = std::min(kCellsPerBlock, last - start + 1);
        file.read((start - 1) * 264LL,
                  std::span(block).first(static_cast<std::size_t>(cells) * 264));
        for (long k = 0; k < cells; ++k) {
            const data::RecordView<data::kCustomerALayout, data::CustomerA, const char> cell(
                std::span<const char>(block).subspan(static_cast<std::size_t>(k) * 264, 264));
            if (wanted(cell)) return start + k;
        }
    }
    return 0;
}

// F6 on customer 1000 of a store whose customers 1001-9899 were removed.
void stepOverRemovedCustomers(benchmark::State& state) {
    auto& customers = steppingStore().customers();
    data::CustomerRecordA found;
    for (auto _ : state) {
        const auto next = customer::nextFiledCell(customers, kStepFrom, 1, kCustomers, found,
                                                  [] { return true; });
        if (next != kStepTo) std::abort();
    }
}

void stepOverRemovedCustomers_floor(benchmark::State& state) {
    const RawFile a(steppingStore().path() / "PATRA-1.FIL");
    for (auto _ : state) {
        const long next = blockScan(a, kStepFrom + 1, kCustomers, [](const auto& cell) {
            return cell.text(data::CustomerA::kCity) != "XX";
        });
        if (next != kStepTo) std::abort();
    }
}

// The add function's search from the scan start 1 for terminal 1 on a store
// whose only free cells are its last nine.
void freeCellSearch(benchmark::State& state) {
    auto& customers = nearlyFullStore().customers();
    data::CustomerRecordA last;
    for (auto _ : state) {
        const customer::FreeCellFound found = customer::findFreeCell(customers, 1, 1, last);
        if (found.suggestion != kFirstFreeCell) std::abort();
    }
}

void freeCellSearch_floor(benchmark::State& state) {
    const RawFile a(nearlyFullStore().path() / "PATRA-1.FIL");
    for (auto _ : state) {
        const long free = blockScan(a, 1, kCustomers, [](const auto& cell) {
            return cell.filledWith(data::CustomerA::kLastName, 'X');
        });
        if (free != kFirstFreeCell) std::abort();
    }
}

// ---- the arrange commands ----------------------------------------------------

void reindex(benchmark::State& state) {
    for (auto _ : state) {
        const tools::IndexRebuild rebuild = tools::rebuildStoreIndexes(fullStore().files(), 1);
        if (!rebuild.complete) std::abort();
    }
}

// Reading customer file A once and writing the two index files once, each
// put on the disk and renamed into place.
void reindex_floor(benchmark::State& state) {
    platform::PosixFileSystem machine;
    const fs::path& path = fullStore().path();
    const std::string slots(14999 * 4, 'X');
    for (auto _ : state) {
        benchmark::DoNotOptimize(machine.readWhole((path / "PATRA-1.FIL").string()));
        // Files of their own, beside the store's indexes, which stay as they are.
        for (const char* name : {"FLOOR-1.NDX", "FLOOR-2.NDX"}) {
            const std::string fresh = (path / (std::string(".") + name)).string();
            auto file = machine.open(fresh, platform::OpenMode::kReplace);
            file->writeAt(0, slots);
            file->flush();
            file.reset();
            machine.rename(fresh, (path / name).string());
        }
        machine.syncDirectory(path.string());
    }
    for (const char* name : {"FLOOR-1.NDX", "FLOOR-2.NDX"}) machine.remove((path / name).string());
}

void check(benchmark::State& state) {
    for (auto _ : state) {
        const tools::CheckReport report = tools::checkDataDirectory(fullStore().files());
        if (!report.consistent()) std::abort();
    }
}

// Reading every file of the data directory once.
void check_floor(benchmark::State& state) {
    platform::PosixFileSystem machine;
    for (auto _ : state) {
        for (const auto& entry : fs::directory_iterator(fullStore().path()))
            benchmark::DoNotOptimize(machine.readWhole(entry.path().string()));
    }
}

BENCHMARK(stepOverRemovedCustomers);
BENCHMARK(stepOverRemovedCustomers_floor);
BENCHMARK(freeCellSearch);
BENCHMARK(freeCellSearch_floor);
BENCHMARK(reindex)->Unit(benchmark::kMillisecond);
BENCHMARK(reindex_floor)->Unit(benchmark::kMillisecond);
BENCHMARK(check)->Unit(benchmark::kMillisecond);
BENCHMARK(check_floor)->Unit(benchmark::kMillisecond);

}  // namespace
