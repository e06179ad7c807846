// tally --report as cron runs it: the built program with no terminal at
// all, on a demo data directory. Its printout is the one the same answers
// typed on the criteria form give (the program run here on its screen
// loop), and every way it can fail ends with a status and one line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/main_loop.h"
#include "common/settings.h"
#include "data/tests/scratch_dir.h"
#include "platform/clock.h"
#include "stats/program.h"
#include "stats/start_up.h"
#include "support/harness.h"
#include "support/pseudo_terminal.h"
#include "support/shell_command.h"
#include "tools/demo.h"

namespace reelkeep {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ScheduledReport : public ::testing::Test {
  protected:
    void SetUp() override {
        if (testing::builtPrograms().empty()) GTEST_SKIP() << "REELKEEP_BIN is not set";
        tools::makeDemoDataDirectory(data.prefix(), true, today);
        settings.printer = "file:" + at("report.prn");
        settings.dataDirectory = data.prefix();
        settings.workDirectory = data.prefix();
        std::ofstream(at("reelkeep.cfg")) << "data_dir = " << data.prefix() << "\n"
                                          << "work_dir = " << data.prefix() << "\n"
                                          << "printer = " << settings.printer << "\n";
    }

    std::string at(const std::string& name) const { return (data.path() / name).string(); }

    // Runs `tally --report` with the answers, as cron would: no terminal,
    // what it says on standard error kept.
    testing::CommandRun runWithAnswers(const std::string& answers,
                                       const std::string& config = "reelkeep.cfg") {
        std::ofstream(at("nightly.cri")) << answers;
        using testing::shellQuoted;
        return testing::runCommand("(cd " + shellQuoted(data.path().string()) + " && " +
                                   shellQuoted(testing::builtPrograms() + "/tally") + " --config " +
                                   shellQuoted(at(config)) +
                                   " --report nightly.cri </dev/null 2>&1 >/dev/null)");
    }

    // The same answers typed on the criteria form of the program run here,
    // with what it printed: the first Esc shows page 2 and the second one
    // starts the report; Enter answers the printer check.
    std::string typedOnTheForm(void (*type)(testing::Harness&)) {
        testing::Harness h(common::kStatisticsProgram, "TALLY.EXE");
        h.clock().setToday(today);
        common::fillBlockFromSettings(h.block(), settings);
        type(h);
        for (int poll = 0; poll < 20000; ++poll) h.timeout();
        h.press(testing::kEnter);
        stats::StatisticsProgram program(h.frame());
        const auto places = stats::programPlaces(program);
        h.run([&] { common::runProgram(h.frame(), places); });
        return h.printer().output;
    }

    const platform::CivilDate today = platform::SystemClock().today();
    data::testing::ScratchDir data;
    common::Settings settings;
};

TEST_F(ScheduledReport, PrintsWhatTheSameAnswersOnTheFormPrintWithNothingOnStandardError) {
    const testing::CommandRun outcome = runWithAnswers(
        "# the whole copy report ranked by return on investment\n"
        "statistic = 5\n"
        "not_rented_since = 06-01-2026\n");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output, "") << "no progress where standard error is no terminal";
    const std::string screen = typedOnTheForm([](testing::Harness& h) {
        using namespace testing;
        h.press(kEnter).press(kEnter).type("5").press(kEnter).press(kEsc);
        h.press(kEnter).press(kEnter).press(kEnter).type("06-01-2026").press(kEnter).press(kEsc);
    });
    ASSERT_NE(screen.find("MOVIES NOT RENTED SINCE 06-01-2026"), std::string::npos);
    ASSERT_NE(screen.find("Movie Age Profile"), std::string::npos);
    EXPECT_TRUE(contents(at("report.prn")) == screen) << "the printouts differ";
}

TEST_F(ScheduledReport, EachFailureIsAStatusAndOneLine) {
    std::ofstream(at("broken.cfg")) << "data_dir = " << data.prefix() << "\n"
                                    << "printer = device:" << at("no-such-device") << "\n";
    struct Case {
        const char* what;
        std::string answers;
        std::string config;
        int status;
        std::string line;
    };
    const Case cases[] = {
        {"a refused answer", "period = a\n", "reelkeep.cfg", 2,
         "tally: nightly.cri: period = a: refused (A, B or C)\n"},
        {"no movie meets the criteria",
         "include_in = N\ninclude_out = N\ninclude_sold = N\ninclude_damaged = N\n"
         "include_other_store = N\n",
         "reelkeep.cfg", 3, "tally: NO MOVIES FOUND FOR SPECIFIED CRITERIA! (nothing printed)\n"},
        {"a printer that cannot be opened", "", "broken.cfg", 1,
         "tally: error 68: DEVICE UNAVAILABLE - LPT1: " + at("no-such-device") +
             ": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const testing::CommandRun outcome = runWithAnswers(c.answers, c.config);
        EXPECT_EQ(outcome.status, c.status) << c.what;
        EXPECT_EQ(outcome.output, c.line) << c.what;
    }
    fs::remove(at("MOVIES.FIL"));
    const testing::CommandRun missing = runWithAnswers("");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output, "tally: error 53: FILE NOT FOUND - " + at("MOVIES.FIL") + "\n");
    EXPECT_FALSE(fs::exists(at("report.prn"))) << "nothing was printed";
}

}  // namespace
}  // namespace reelkeep
