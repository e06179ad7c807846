// How long a whole copy report takes on a large store: 17,000 copies over
// 5,000 titles, ranked by return on investment, with every section (the
// not-rented listing, the top and bottom listings and all profiles), beside
// the floor it is held to (within 2x) in the same run: reading the two
// stock files once.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "bench_directory.h"
#include "common/main_loop.h"
#include "common/settings.h"
#include "stats/program.h"
#include "stats/start_up.h"
#include "support/harness.h"
#include "tools/demo.h"

namespace {

using namespace reelkeep;

constexpr platform::CivilDate kToday{2026, 12, 24};
constexpr long kCopies = 17000;
constexpr long kTitles = 5000;

// Polls the passes, the sort and the printing may make before the printer
// check waits for its Enter; a wait passes over those left.
constexpr int kPollsWithoutKey = 200000;

const bench::BenchDirectory& largeStore() {
    static const bench::BenchDirectory directory;
    static const bool made =
        (tools::makeDemoDataDirectory(directory.path().string(), true, kToday,
                                      tools::DemoStock{.titles = kTitles, .copies = kCopies}),
         true);
    benchmark::DoNotOptimize(made);
    return directory;
}

// Sort by statistic 5, then on page 2 a not-rented date, so every section
// prints; Esc starts the report and Enter answers the printer check.
void askForTheFullReport(testing::Harness& h) {
    using namespace reelkeep::testing;
    h.press(kEnter).press(kEnter).type("5").press(kEnter).press(kEsc);
    h.press(kEnter).press(kEnter).press(kEnter).type("06-01-2026").press(kEnter).press(kEsc);
    for (int poll = 0; poll < kPollsWithoutKey; ++poll) h.timeout();
    h.press(kEnter);
}

void fullCopyReport(benchmark::State& state) {
    const bench::BenchDirectory& store = largeStore();
    std::size_t printed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testing::Harness h(common::kStatisticsProgram, "TALLY.EXE");
        h.clock().setToday(kToday);
        common::fillBlockFromSettings(h.block(), common::Settings{});
        h.block().dataDirectory = store.prefix();
        h.block().workDirectory = store.prefix();
        askForTheFullReport(h);
        stats::StatisticsProgram program(h.frame());
        const common::ProgramPlaces<stats::Place> places = stats::programPlaces(program);
        state.ResumeTiming();
        // The script ends on the form shown again after the report.
        h.run([&] { common::runProgram(h.frame(), places); });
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
