/*
 * Pins down what the arrange command line accepts, what it refuses and in which words. Where
 * status and output matter, a test goes through runTool, which gives back the exit status and the
 * text of both streams; where the parsed values matter, it calls parseToolArguments and takes the
 * ToolRequest apart. The refusals are tables of arguments and message, so another rule takes one
 * more row. Mistakes in the wording need no directory on disk, while the last test makes a scratch
 * directory because its refusals depend on what is there.
 */
#include "tools/command_line.h"

#include <gtest/gtest.h>

#include "tool_fixture.h"

namespace reelkeep::tools {
namespace {

using testing::runTool;

TEST(CommandLine, MistakesAreNamedAndEndWithStatus2) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // The message is a fragment searched for in the error text, so a row can pin just the refused
    // value, as in not "12x". Limits are tried right outside the range: 5 for --stores, 17001 for
    // --copies, 10000 for --customers.
    for (const Case& c : {
             Case{{}, "no command given"},
             Case{{"frob", "d"}, "unknown command \"frob\""},
             Case{{"init"}, "arrange init needs the data directory"},
             Case{{"check", "a", "b"}, "takes one data directory, not \"a\" and \"b\""},
             Case{{"init", "d", "--stores", "5"},
                  "--stores must be a number from 1 to 4, not \"5\""},
             Case{{"init", "d", "--capacity", "0"}, "--capacity must be a number from 1 to 9999"},
             Case{{"init", "d", "--capacity=12x"}, "not \"12x\""},
             Case{{"init", "d", "--capacity"}, "--capacity needs a value"},
             Case{{"check", "d", "--force"}, "arrange check has no option --force"},
             Case{{"demo", "d", "--force=yes"}, "--force takes no value"},
             Case{{"reindex", "d", "--store", "-1"}, "--store must be a number from 1 to 4"},
             Case{{"reindex", "d", "--stores", "2"}, "arrange reindex has no option --stores"},
             Case{{"demo", "d", "--copies", "17001", "--titles", "5000"},
                  "--copies must be a number from 1 to 17000, not \"17001\""},
             Case{{"demo", "d", "--copies", "500", "--titles", "0"},
                  "--titles must be a number from 1 to 17000"},
             Case{{"demo", "d", "--copies", "500"}, "--copies and --titles go together"},
             Case{{"demo", "d", "--titles=50"}, "--copies and --titles go together"},
             Case{{"demo", "d", "--customers", "10000"},
                  "--customers must be a number from 1 to 9999, not \"10000\""},
             Case{{"demo", "d", "--customers=0"}, "--customers must be a number from 1 to 9999"},
             Case{{"init", "d", "--customers", "5"}, "arrange init has no option --customers"},
         }) {
        const testing::ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.status, exit_status::kCannotRun) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("arrange --help"), std::string::npos) << run.err;
        // The complaint goes to the error stream alone, so whoever captures the output of a
        // refused command gets nothing.
        EXPECT_EQ(run.out, "");
    }
}

TEST(CommandLine, HelpIsShownWhereverItIsAskedFor) {
    // Help wins over the other rules: init without a directory is refused above, yet init --help
    // ends with kDone. The first element spells out its type because the list's element type is
    // deduced from it; bare braces give nothing to deduce.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"init", "--help"}, {"check", "d", "-h"}, {"help"}}) {
        const testing::ToolRun run = runTool(arguments);
        EXPECT_EQ(run.status, exit_status::kDone);
        EXPECT_TRUE(run.out.starts_with("Usage: arrange COMMAND DIR")) << run.out;
        for (const char* command : {"init DIR", "demo DIR", "check DIR", "reindex DIR"})
            EXPECT_NE(run.out.find(command), std::string::npos) << command;
    }
}

TEST(CommandLine, OptionsInBothForms) {
    const std::vector<std::string> arguments{"init",       "shop", "--stores=3",
                                             "--capacity", "250",  "--force"};
    const auto parsed = parseToolArguments(arguments);
    // std::get throws on the wrong alternative, so this ASSERT has to come first to turn a refused
    // command line into an ordinary failure.
    ASSERT_TRUE(std::holds_alternative<ToolRequest>(parsed));
    const ToolRequest& request = std::get<ToolRequest>(parsed);
    EXPECT_EQ(request.command, Command::kInit);
    EXPECT_EQ(request.directory, "shop");
    // The directory is kept twice, in the request and in init's own options, and both must be
    // filled.
    EXPECT_EQ(request.init.directory, "shop");
    EXPECT_EQ(request.init.stores, 3);
    EXPECT_EQ(request.init.capacity, 250);
    EXPECT_TRUE(request.init.force);

    const std::vector<std::string> demo{"demo", "shop", "--copies=17000", "--titles", "5000"};
    const auto large = parseToolArguments(demo);
    ASSERT_TRUE(std::holds_alternative<ToolRequest>(large));
    EXPECT_EQ(std::get<ToolRequest>(large).demoStock.copies, 17000);
    EXPECT_EQ(std::get<ToolRequest>(large).demoStock.titles, 5000);
    // nullopt tells an option left out from one given a number.
    EXPECT_EQ(std::get<ToolRequest>(large).demoCustomers, std::nullopt);

    const std::vector<std::string> town{"demo", "--customers=9999", "shop"};
    const auto customers = parseToolArguments(town);
    ASSERT_TRUE(std::holds_alternative<ToolRequest>(customers));
    EXPECT_EQ(std::get<ToolRequest>(customers).demoCustomers, 9999);

    // The 2 belongs to --store and must not be taken for the directory, which comes after it here.
    const std::vector<std::string> reindex{"reindex", "--store", "2", "shop"};
    const auto store = parseToolArguments(reindex);
    ASSERT_TRUE(std::holds_alternative<ToolRequest>(store));
    EXPECT_EQ(std::get<ToolRequest>(store).store, 2);
    EXPECT_EQ(std::get<ToolRequest>(store).directory, "shop");
}

TEST(CommandLine, DirectoriesThatCannotBeUsed) {
    testing::ScratchDir scratch;
    scratch.write("plain", "not a directory");
    const std::string file = (scratch.path() / "plain").string();
    // Nothing creates this path, so it serves as the missing directory.
    const std::string missing = (scratch.path() / "nowhere").string();
    struct Case {
        std::vector<std::string> arguments;
        // A std::string, since these messages are put together at run time from the scratch path.
        std::string message;
    };
    // The last row names a real directory that holds only the file "plain", so it gets past the
    // directory checks and fails for want of KEYS.FIL.
    for (const Case& c : {
             Case{{"init", file}, file + " is not a directory"},
             Case{{"check", missing},
                  missing +
                      ": no such directory; make a data directory with "
                      "\"arrange init " +
                      missing + "\"\n"},
             Case{{"reindex", missing}, missing + ": no such directory"},
             Case{{"check", file}, file + ": not a directory"},
             Case{{"reindex", scratch.path().string()},
                  ": not a data directory (it has no KEYS.FIL)"},
         }) {
        const testing::ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.status, exit_status::kCannotRun) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace reelkeep::tools
