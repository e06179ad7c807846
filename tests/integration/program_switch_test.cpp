// A long day at the store: the main menu starts every program of the suite
// in turn and each switches back to it, a thousand switches in one run.
// Each program runs as it does when started with a block: the block it
// receives is the bytes the program before it handed on, and the block it
// hands on goes to the next. Every block must arrive as it was sent, the
// round trips must change nothing but the values the programs set, and no
// file the programs opened may stay open.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/handoff_codec.h"
#include "common/main_loop.h"
#include "common/settings.h"
#include "customer/start_up.h"
#include "diagnostics/glance.h"
#include "menu/main_menu.h"
#include "menu/reindex_screen.h"
#include "stats/start_up.h"
#include "support/harness.h"
#include "tools/tests/tool_fixture.h"

namespace reelkeep {
namespace {

using namespace reelkeep::testing;

// The file descriptors this process has open.
long openDescriptors() {
    long count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

struct Program {
    const char* programName;
    common::ProgramDifferences differences;
    std::function<void(Harness&)> script;  // what the clerk types
    std::function<void(common::Frame&)> run;
};

const Program kMenu{menu::kMainMenuProgramName, common::kMenuProgram, nullptr,
                    [](common::Frame& frame) { menu::runMainMenu(frame); }};

// The menu's selection, the program it starts with the key that leaves it
// again, and the return marker that program sets.
struct Visit {
    const char* selection;
    const char* file;
    Program program;
    const char* returnMarker = "";
};

const Visit kVisits[] = {
    {"1",
     "PATR.EXE",
     {"PATR.EXE", common::kCustomerProgram, [](Harness& h) { h.press(kEsc); },
      [](common::Frame& frame) { customer::runCustomerProgram(frame); }}},
    {"2",
     "TALLY.EXE",
     {"TALLY.EXE", common::kStatisticsProgram, [](Harness& h) { h.press(F(10)); },
      [](common::Frame& frame) { stats::runStatisticsProgram(frame); }},
     "TALLY5"},
    {"3",
     "GLANCE.EXE",
     {diagnostics::kGlanceProgramName, common::kDiagnosticProgram,
      [](Harness& h) {
          h.press({kEsc, kEsc});
      },
      [](common::Frame& frame) { common::runProgram(frame, diagnostics::glanceProgram()); }}},
    {"4",
     "ARRANGE.EXE",
     {menu::kReindexProgramName, common::kMenuProgram, [](Harness& h) { h.press(kEsc); },
      [](common::Frame& frame) { common::runProgram(frame, menu::reindexPlaces()); }}},
};

// Runs the program as started with `received` until it starts the next one.
RecordingPrograms::Start runUntilSwitch(const Program& program, const std::string& received,
                                        const std::string& keys) {
    Harness h(program.differences, program.programName);
    h.programs().handOffReceived = received;
    h.block() = common::decodeHandOff(received);
    if (!keys.empty()) h.type(keys);
    if (program.script) program.script(h);
    h.run([&] {
        try {
            program.run(h.frame());
        } catch (const ProgramStarted&) {
        }
    });
    EXPECT_EQ(h.programs().started.size(), 1u) << program.programName << "\n" << h.screen();
    if (h.programs().started.empty()) return {};
    const RecordingPrograms::Start start = h.programs().started.back();
    // What went out is the block as the program last held it.
    EXPECT_EQ(common::decodeHandOff(start.handOff), h.block()) << program.programName;
    return start;
}

TEST(ProgramSwitching, AThousandSwitchesDeliverEveryBlockIntactAndLeaveNoFileOpen) {
    tools::testing::DataDirectory d;
    d.init(2, 20);
    d.add(1, {1, "SMITH", "209-555-1234"});
    d.files().closeAll();

    common::Settings settings;
    settings.dataDirectory = d.dir().prefix();
    settings.programDirectory = "/progs/";
    common::HandOffBlock day;
    common::fillBlockFromSettings(day, settings);
    day.companySettings[data::company::kName] = "MAIN STREET VIDEO";
    day.customerNumber = 1;
    day.storeText = "1";
    const std::string morning = common::encodeHandOff(day);
    const long descriptors = openDescriptors();

    std::string block = morning;
    int switches = 0;
    while (switches < 1000) {
        for (const Visit& visit : kVisits) {
            const auto out = runUntilSwitch(kMenu, block, visit.selection);
            ASSERT_EQ(out.path, std::string("/progs/") + visit.file);
            const auto back = runUntilSwitch(visit.program, out.handOff, "");
            ASSERT_EQ(back.path, "/progs/HUB.EXE") << visit.file;
            switches += 2;
            block = back.handOff;

            // Only the statistics program's return marker tells where it
            // came from; the menu takes it out again on the next start.
            common::HandOffBlock expected = day;
            expected.settings[common::setting::kReturnMarker] = visit.returnMarker;
            ASSERT_EQ(common::decodeHandOff(block), expected) << visit.file << " " << switches;
        }
    }
    EXPECT_EQ(switches, 1000);
    EXPECT_EQ(openDescriptors(), descriptors);
}

}  // namespace
}  // namespace reelkeep
