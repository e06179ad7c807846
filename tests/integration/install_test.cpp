// `cmake --install` into a prefix of its own: the programs, their man pages
// and the sample settings file land where a store's administrator looks.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/shell_command.h"

namespace {

namespace fs = std::filesystem;
using reelkeep::testing::CommandRun;
using reelkeep::testing::runCommand;

// The result is pasted into a shell command line, so a path holding blanks or quotes must still
// arrive there as one word.
std::string quoted(const fs::path& path) {
    return reelkeep::testing::shellQuoted(path.string());
}

// A file that cannot be opened reads as an empty string, so a caller that needs the file to exist
// has to check that separately.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The install runs once for the whole suite, and the tests only read the tree it left under
// prefix_, so they can run in any order.
class Install : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // mkdtemp writes the name it picks over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/reelkeep-install-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        prefix_ = name;
        installed_ = runCommand(quoted(REELKEEP_CMAKE) + " --install " +
                                quoted(REELKEEP_BUILD_DIR) + " --prefix " + quoted(prefix_));
    }
    static void TearDownTestSuite() { fs::remove_all(prefix_); }
    // A failed assertion here keeps the test body from running, so a broken install shows the
    // install command's own output instead of a string of missing files.
    void SetUp() override { ASSERT_EQ(installed_.status, 0) << installed_.output; }

    // For "hub" this is share/man/man1/hub.1 under the prefix.
    static fs::path page(const std::string& program) {
        return prefix_ / "share/man/man1" / (program + ".1");
    }
    static fs::path settingsPage() { return prefix_ / "share/man/man5/reelkeep.cfg.5"; }

    static inline fs::path prefix_;
    static inline CommandRun installed_;
};

TEST_F(Install, EveryProgramBuiltIsInstalledWithItsManPage) {
    int programs = 0;
    for (const char* program : {"hub", "patr", "tally", "glance", "arrange"}) {
        // A program missing from the build tree is passed over; the count below keeps the test
        // from succeeding when nearly all are missing.
        if (!fs::exists(fs::path(REELKEEP_BUILD_DIR) / "bin" / program)) continue;
        SCOPED_TRACE(program);
        ++programs;
        const fs::path installed = prefix_ / "bin" / program;
        EXPECT_EQ(access(installed.c_str(), X_OK), 0) << installed;
        EXPECT_TRUE(fs::is_regular_file(page(program)));
        // The installed program runs from where it landed.
        EXPECT_EQ(runCommand(quoted(installed) + " --help").status, 0);
    }
    EXPECT_GE(programs, 4) << "hub, patr, glance and arrange are built with everything";
    // Nothing lands in bin without its page: not the tests, not the benchmarks.
    for (const auto& entry : fs::directory_iterator(prefix_ / "bin"))
        EXPECT_TRUE(fs::exists(page(entry.path().filename()))) << entry.path();
}

TEST_F(Install, TheSettingsFileHasItsPageAndItsSample) {
    EXPECT_TRUE(fs::is_regular_file(settingsPage()));
    const fs::path sample = prefix_ / "share/doc/reelkeep/reelkeep.cfg.sample";
    ASSERT_TRUE(fs::is_regular_file(sample));
    EXPECT_EQ(contents(sample),
              contents(fs::path(REELKEEP_SOURCE_DIR) / "doc/reelkeep.cfg.sample"));
}

TEST_F(Install, EveryManPageFormatsWithoutWarnings) {
    if (runCommand("command -v man").status != 0) GTEST_SKIP() << "man is not installed here";
    // The walk also yields the man1 and man5 directories themselves, which are not pages.
    for (const auto& entry : fs::recursive_directory_iterator(prefix_ / "share/man")) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        // Warnings go to the errors, the formatted page is thrown away.
        const CommandRun formatted = runCommand("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " +
                                                quoted(entry.path()) + " >/dev/null");
        EXPECT_EQ(formatted.status, 0);
        EXPECT_EQ(formatted.output, "");
        // A page that formats to nothing would pass both checks above, so a second run keeps the
        // text and looks for a heading.
        EXPECT_NE(runCommand("LC_ALL=C.UTF-8 MANWIDTH=80 man -l " + quoted(entry.path()))
                      .output.find("NAME"),
                  std::string::npos);
    }
}

}  // namespace
