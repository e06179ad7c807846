// How long the customer lookup's data work takes on a full-sized store:
// reading a customer cell, and a name search through the index with every
// match read and checked, as the match list does while the clerk waits.

#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <string>

#include "bench_directory.h"
#include "data/access.h"
#include "data/customers.h"
#include "data/indexes.h"

namespace {

using namespace reelkeep;

constexpr long kCustomers = 5000;

// A store of kCustomers customers, every one filed in the name index,
// in a directory of its own that lives as long as the benchmark program.
class BenchStore {
  public:
    BenchStore() {
        for (const auto& name : {data::files::customerFileA("1"), data::files::customerFileB("1")})
            std::ofstream(directory_.path() / name).flush();
        files_.emplace(directory_.prefix(), false, errors_);
        customers_.emplace(*files_, "1");
        indexes_.emplace(*customers_);
        data::createEmptyIndex(*files_, data::files::nameIndex("1"));
        static const char* const kNames[] = {"SMITH",    "SMITHERS", "JONES", "LEE",
                                             "MARTINEZ", "NGUYEN",   "BROWN"};
        data::CustomerRecordA a;
        data::CustomerRecordB b;
        for (long cell = 1; cell <= kCustomers; ++cell) {
            std::string name = std::string(kNames[cell % 7]) + std::to_string(cell % 13);
            a.setText(data::CustomerA::kLastName, name);
            a.setText(data::CustomerA::kHomePhone, "555-" + std::to_string(1000 + cell));
            customers_->writeA(cell, a);
            customers_->writeB(cell, b);
            indexes_->insert(data::IndexKind::kName, cell, name);
        }
    }
    ~BenchStore() {
        indexes_.reset();
        customers_.reset();
        files_.reset();
    }

    data::CustomerFiles& customers() { return *customers_; }
    data::StoreIndexes& indexes() { return *indexes_; }

  private:
    bench::BenchDirectory directory_;
    platform::ErrorContext errors_;
    std::optional<data::DataFiles> files_;
    std::optional<data::CustomerFiles> customers_;
    std::optional<data::StoreIndexes> indexes_;
};

BenchStore& store() {
    static BenchStore instance;
    return instance;
}

void readCustomerCell(benchmark::State& state) {
    auto& customers = store().customers();
    data::CustomerRecordA record;
    long cell = 1;
    for (auto _ : state) {
        customers.readA(cell, record);
        benchmark::DoNotOptimize(record);
        cell = cell % kCustomers + 1;
    }
}
BENCHMARK(readCustomerCell);

void searchEveryMatchOfAName(benchmark::State& state) {
    auto& indexes = store().indexes();
    for (auto _ : state) {
        data::IndexSearch search(data::IndexKind::kName, "SMITH");
        long matches = 0;
        for (auto match = indexes.first(search); match; match = indexes.next(search)) ++matches;
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(searchEveryMatchOfAName);

}  // namespace
