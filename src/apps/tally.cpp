// tally: the movie statistics report program of the suite.

#include "common/program_runner.h"
#include "stats/start_up.h"

int main(int argc, char** argv) {
    using namespace reelkeep;
    const common::ProgramDescription description{
        {"tally", "movie statistics reports: rank copies or titles, list and profile the stock"},
        "TALLY.EXE",
        common::kStatisticsProgram,
        stats::runStatisticsProgram,
        common::DataUse::kReads,
    };
    return common::runOnTerminal(argc, argv, description);
}
