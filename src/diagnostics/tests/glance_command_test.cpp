// The glance program as a command: what it says and how it ends before it
// takes the terminal over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/shell_command.h"

namespace {

reelkeep::testing::CommandRun runGlance(const std::string& arguments) {
    const char* bin = std::getenv("REELKEEP_BIN");
    return reelkeep::testing::runCommand("cd / && " + std::string(bin) + "/glance " + arguments +
                                         " </dev/null");
}

TEST(GlanceCommand, AnswersAndRefusalsBeforeTheTerminal) {
    if (std::getenv("REELKEEP_BIN") == nullptr) GTEST_SKIP() << "REELKEEP_BIN is not set";
    struct Case {
        std::string arguments;
        int status;
        std::string output;
    };
    const Case cases[] = {
        {"--version", 0, "glance (Reelkeep) "},
        {"--help", 0, "Usage: glance [--data DIR] [--config FILE]\n"},
        {"--data", 2, "glance: --data needs a value\n"},
        {"--config /nonexistent.cfg", 1, "glance: cannot read settings file /nonexistent.cfg"},
        // Everything is in order, but there is no terminal to run on.
        {"--data /srv", 1, "glance: standard input and output must be a terminal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const reelkeep::testing::CommandRun outcome = runGlance(c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_TRUE(outcome.output.starts_with(c.output)) << outcome.output;
    }
}

}  // namespace
