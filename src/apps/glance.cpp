// glance: the suite's diagnostic program.
#include "diagnostics/glance.h"

#include "common/main_loop.h"
#include "common/program_runner.h"

int main(int argc, char** argv) {
    using namespace reelkeep;
    // kShowsOnly asks only that the data directory exists and is a directory. The checks in
    // dataDirectoryProblem stop before KEYS.FIL, so a missing or unreadable key file is no reason
    // to refuse.
    const common::ProgramDescription glance{
        {"glance",
         "Shows the hand-off block, the colour scheme, the character set and a key test."},
        diagnostics::kGlanceProgramName,
        common::kDiagnosticProgram,
        [](common::Frame& frame) {
            return common::runProgram(frame, diagnostics::glanceProgram());
        },
        common::DataUse::kShowsOnly,
    };
    return common::runOnTerminal(argc, argv, glance);
}
