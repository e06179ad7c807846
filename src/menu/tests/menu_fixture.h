#pragma once
// The main menu on a data directory of its own, driven through the test
// harness: the block as a program started by hand fills it from the
// settings, the sibling programs in "/progs/".

#include <gtest/gtest.h>

#include <optional>

#include "common/main_loop.h"
#include "common/settings.h"
#include "data/tests/scratch_dir.h"
#include "menu/main_menu.h"
#include "support/harness.h"

namespace reelkeep::menu::testing {

using namespace reelkeep::testing;

class MenuFixture {
  public:
    MenuFixture() {
        common::Settings settings;
        settings.dataDirectory = dir.prefix();
        settings.programDirectory = "/progs/";
        common::fillBlockFromSettings(h.block(), settings);
    }

    // What a run of the menu ended with: the program it started, or the
    // exit status when it left the suite.
    struct Outcome {
        std::optional<RecordingPrograms::Start> started;
        std::optional<int> exitStatus;
    };

    // The whole program, start-up included, until it starts a program,
    // leaves or the script ends.
    Outcome run() {
        MainMenu menu(h.frame());
        Outcome outcome;
        h.programs().started.clear();
        h.run([&] {
            try {
                outcome.exitStatus = common::runProgram(h.frame(), mainMenuPlaces(menu));
            } catch (const ProgramStarted&) {
            }
        });
        if (!h.programs().started.empty()) outcome.started = h.programs().started.back();
        return outcome;
    }

    data::testing::ScratchDir dir;
    Harness h{common::kMenuProgram, kMainMenuProgramName};
};

}  // namespace reelkeep::menu::testing
