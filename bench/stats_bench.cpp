// How long a report's ranking takes: the sort of 100,000 statistic values
// through the sort work file, beside std::sort of the same values in memory
// in the same run, the floor the work file's sort is held to (within 2x).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_directory.h"
#include "platform/run_error.h"
#include "stats/sort_work.h"

namespace {

using namespace reelkeep;

constexpr long kRecords = 100000;

// Values of the spread of a "rents per 30 days" ranking: many distinct,
// some equal.
const std::vector<float>& statisticValues() {
    static const std::vector<float> values = [] {
        std::mt19937 random(42);
        std::uniform_int_distribution<int> rents(0, 60);
        std::uniform_int_distribution<int> days(1, 2000);
        std::vector<float> v;
        for (long i = 0; i < kRecords; ++i)
            v.push_back(static_cast<float>(rents(random) * 30.0 / days(random)));
        return v;
    }();
    return values;
}

class NoProgress final : public stats::SortObserver {
  public:
    bool sortProgressed(long) override { return true; }
};

void sortWorkFile(benchmark::State& state) {
    bench::BenchDirectory directory;
    platform::ErrorContext errors;
    stats::SortWork work(directory.prefix(), errors);
    NoProgress observer;
    for (auto _ : state) {
        state.PauseTiming();
        work.open();
        long record = 0;
        for (const float value : statisticValues()) work.add(value, ++record);
        state.ResumeTiming();
        benchmark::DoNotOptimize(work.sort(observer));
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(sortWorkFile)->Unit(benchmark::kMillisecond);

void stdSortInMemory(benchmark::State& state) {
    std::vector<float> values;
    for (auto _ : state) {
        state.PauseTiming();
        values = statisticValues();
        state.ResumeTiming();
        std::sort(values.begin(), values.end(), std::greater<>());
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(stdSortInMemory)->Unit(benchmark::kMillisecond);

}  // namespace
