// The built programs refuse to start where they cannot work, with one line
// that names the directory or the terminal, the reason and the fix, and
// status 2, before they draw anything; and a single-user program that
// writes keeps a second one off its data directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "data/directory_lock.h"
#include "data/tests/scratch_dir.h"
#include "platform/posix_file_system.h"
#include "support/pseudo_terminal.h"

namespace reelkeep {
namespace {

using testing::builtPrograms;
using testing::ProgramOutcome;
using testing::runInPseudoTerminal;

// Gives each test a fresh scratch directory with two places in it: "empty", which has no files,
// and "data", which arrange init sets up. Tests start a built program through run() and compare
// its exit status and everything it put on the pseudo-terminal.
class ProgramStart : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without the built programs there is nothing to start; the skip leaves SetUp here and the
        // test body does not run.
        if (builtPrograms().empty()) GTEST_SKIP() << "REELKEEP_BIN is not set";
        std::filesystem::create_directory(scratch.path() / "empty");
        // Fatal, so no test goes on to blame a program for a data directory that was never made.
        ASSERT_EQ(run("arrange", {"init", data()}).status, 0);
    }

    ProgramOutcome run(const std::string& program, std::vector<std::string> arguments,
                       const std::vector<std::pair<std::string, std::string>>& environment = {}) {
        // The program's path becomes the first word of the command line, so run("patr", {"--data",
        // d}) runs the patr under builtPrograms() with --data d.
        arguments.insert(arguments.begin(), builtPrograms() + "/" + program);
        return runInPseudoTerminal(arguments, environment);
    }
    std::string data() const { return (scratch.path() / "data").string(); }
    std::string at(const std::string& name) const { return (scratch.path() / name).string(); }

    // The program ended with status 2 and said only this line.
    static void expectRefusal(const ProgramOutcome& outcome, const std::string& line) {
        EXPECT_EQ(outcome.status, 2);
        // The terminal turns the program's newline into "\r\n". The comparison is exact, so a
        // second line or one escape sequence drawn before the refusal fails the test.
        EXPECT_EQ(outcome.output, line + "\r\n");
    }

    data::testing::ScratchDir scratch;
};

TEST_F(ProgramStart, AnUnusableDataDirectoryOrTerminalIsOneLineAndStatus2) {
    const std::string missing = at("missing");
    const std::string empty = at("empty");
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        std::vector<std::pair<std::string, std::string>> environment;
        std::string line;
    };
    const std::string noCursor =
        "the terminal type \"dumb\" cannot move the cursor, so the screen cannot be drawn; run "
        "the program in a full-screen terminal (xterm, tmux, the Linux console) or set TERM to "
        "the terminal's type (export TERM=xterm-256color)";
    // "missing" is never created while "empty" exists without KEYS.FIL, so the two get different
    // messages. The terminal cases use the good directory, which leaves TERM as the sole ground
    // for refusal; a TERM set to nothing counts as not set.
    const Case cases[] = {
        {"patr",
         {"--data", missing},
         {},
         "patr: " + missing + ": no such directory; make a data directory with \"arrange init " +
             missing + "\""},
        {"tally",
         {"--data", empty},
         {},
         "tally: " + empty +
             ": not a data directory (it has no KEYS.FIL); make a data "
             "directory with \"arrange init " +
             empty + "\""},
        {"glance",
         {"--data", missing},
         {},
         "glance: " + missing + ": no such directory; make a data directory with \"arrange init " +
             missing + "\""},
        {"patr", {"--data", data()}, {{"TERM", "dumb"}}, "patr: " + noCursor},
        {"hub",
         {"--data", data()},
         {{"TERM", ""}},
         "hub: TERM is not set, so the terminal's type is unknown; set TERM to the terminal's "
         "type (export TERM=xterm-256color)"},
        {"arrange",
         {"check", empty},
         {},
         "arrange: " + empty +
             ": not a data directory (it has no KEYS.FIL); make a data "
             "directory with \"arrange init " +
             empty + "\""},
    };
    for (const auto& c : cases) {
        // The last argument is the directory in every case, which tells patr's two cases apart in
        // a failure.
        SCOPED_TRACE(c.program + " " + c.arguments.back());
        expectRefusal(run(c.program, c.arguments, c.environment), c.line);
    }
}

TEST_F(ProgramStart, ASecondWriterOfASingleUserDirectoryIsToldWhoHoldsIt) {
    platform::PosixFileSystem files;
    data::DirectoryLock held(files, data() + "/");
    // The holder is made up, so a refusal that names process 4242 on front must have it from what
    // this lock recorded. The lock object lives to the end of the test, so both programs below
    // meet it.
    ASSERT_EQ(held.take({"patr", 4242, "front"}), std::nullopt);
    const std::string inUse = data() + ": in use by patr (process 4242 on front)";
    expectRefusal(run("patr", {"--data", data()}),
                  "patr: " + inUse +
                      "; one program writes to a data directory at a time unless the settings "
                      "share it among several (network = NETBIOS)");
    expectRefusal(run("arrange", {"reindex", data()}),
                  "arrange: " + inUse + "; end it first: arrange works on the files directly");
}

TEST_F(ProgramStart, ArrangeTellsItsVersionLikeThePrograms) {
    const ProgramOutcome outcome = run("arrange", {"--version"});
    EXPECT_EQ(outcome.status, 0);
    // Only the start is compared, so a new version number does not break the test.
    EXPECT_TRUE(outcome.output.starts_with("arrange (Reelkeep) ")) << outcome.output;
}

}  // namespace
}  // namespace reelkeep
