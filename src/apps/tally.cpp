// tally: the movie statistics report program of the suite.

#include <unistd.h>

#include <iostream>

#include "common/program_runner.h"
#include "stats/scheduled_report.h"
#include "stats/start_up.h"

int main(int argc, char** argv) {
    using namespace reelkeep;
    const common::ProgramDescription description{
        {"tally",
         "movie statistics reports: rank copies or titles, list and profile the stock",
         {"--report", "FILE", "print the report FILE's answers ask for, without the screen"}},
        "TALLY.EXE",
        common::kStatisticsProgram,
        stats::runStatisticsProgram,
        common::DataUse::kReads,
        [](common::Frame& frame, const std::string& criteriaFile) {
            // Progress is for a person watching; in cron's mail it is noise.
            std::ostream* progress = ::isatty(STDERR_FILENO) ? &std::cerr : nullptr;
            return stats::runScheduledReport(frame, criteriaFile, progress);
        },
    };
    return common::runOnTerminal(argc, argv, description);
}
