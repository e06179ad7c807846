// hub: the main menu of the suite, which starts the other programs.

#include "common/program_runner.h"
#include "menu/main_menu.h"

int main(int argc, char** argv) {
    using namespace reelkeep;
    const common::ProgramDescription description{
        {"hub",
         "the suite's main menu: starts customer maintenance, the statistics reports, "
         "the diagnostics and the re-index screen"},
        menu::kMainMenuProgramName,
        common::kMenuProgram,
        menu::runMainMenu,
        common::DataUse::kReads,
    };
    return common::runOnTerminal(argc, argv, description);
}
