// arrange: the data directory tool (fresh, demo, check, re-index), and the
// suite's re-index screen when it is started without a command by another
// program of the suite or on a terminal.

#include "tools/arrange.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "common/program_runner.h"
#include "menu/reindex_screen.h"
#include "platform/clock.h"
#include "platform/program_starter.h"
#include "platform/run_error.h"

namespace {

int runReindexScreen(reelkeep::common::Frame& frame) {
    return reelkeep::common::runProgram(frame, reelkeep::menu::reindexPlaces());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace reelkeep;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool handedBlock = std::getenv(platform::kHandOffVariable) != nullptr;
    const bool onTerminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
    if (menu::reindexScreenWanted(arguments, handedBlock, onTerminal)) {
        const common::ProgramDescription screen{
            {"arrange", "the re-index screen: rebuilds a store's name and phone indexes"},
            menu::kReindexProgramName,
            common::kMenuProgram,
            runReindexScreen,
        };
        return common::runOnTerminal(argc, argv, screen);
    }
    platform::takeFileSizeLimitAsDiskFull();
    platform::SystemClock clock;
    return tools::runArrange(arguments, std::cout, std::cerr, clock.today());
}
