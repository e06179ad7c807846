// How long a whole copy report takes on a large store: 17,000 copies over
// 5,000 titles, ranked by return on investment, with every section (the
// not-rented listing, the top and bottom listings and all profiles), run as
// tally --report runs it with its answers from a file, beside
// the floor it is held to (within 2x) in the same run: reading the two
// stock files once.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "bench_directory.h"
#include "common/settings.h"
#include "stats/scheduled_report.h"
#include "support/harness.h"
#include "tools/demo.h"

namespace {

using namespace reelkeep;

constexpr platform::CivilDate kToday{2026, 12, 24};
constexpr long kCopies = 17000;
constexpr long kTitles = 5000;

const bench::BenchDirectory& largeStore() {
    static const bench::BenchDirectory directory;
    static const bool made =
        (tools::makeDemoDataDirectory(directory.path().string(), true, kToday,
                                      tools::DemoStock{.titles = kTitles, .copies = kCopies}),
         true);
    benchmark::DoNotOptimize(made);
    return directory;
}

// Ranked by statistic 5 with a not-rented date, so every section prints:
// the answers of the report a store prints at night with tally --report.
constexpr std::string_view kFullReportAnswers =
    "statistic = 5\n"
    "not_rented_since = 06-01-2026\n";

void fullCopyReport(benchmark::State& state) {
    const bench::BenchDirectory& store = largeStore();
    const std::string answers = store.prefix() + "FULL.CRI";
    std::ofstream(answers) << kFullReportAnswers;
    std::size_t printed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testing::Harness h(common::kStatisticsProgram, "TALLY.EXE");
        h.clock().setToday(kToday);
        common::fillBlockFromSettings(h.block(), common::Settings{});
        h.block().dataDirectory = store.prefix();
        h.block().workDirectory = store.prefix();
        state.ResumeTiming();
        if (stats::runScheduledReport(h.frame(), answers, nullptr) != stats::kReportPrinted)
            state.SkipWithError(h.frame().exitReason.c_str());
        printed = h.printer().output.size();
    }
    state.counters["printed_bytes"] = static_cast<double>(printed);
    state.SetItemsProcessed(state.iterations() * kCopies);
}
BENCHMARK(fullCopyReport)->Unit(benchmark::kMillisecond);

std::size_t readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return bytes.size();
}

void readStockOnce(benchmark::State& state) {
    const bench::BenchDirectory& store = largeStore();
    for (auto _ : state) {
        benchmark::DoNotOptimize(readWhole(store.prefix() + "MOVIES.FIL"));
        benchmark::DoNotOptimize(readWhole(store.prefix() + "TITLES.FIL"));
    }
    state.SetItemsProcessed(state.iterations() * kCopies);
}
BENCHMARK(readStockOnce)->Unit(benchmark::kMillisecond);

}  // namespace
