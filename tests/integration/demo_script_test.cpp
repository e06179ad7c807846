// scripts/demo run as a new user runs it, on a checkout of its own: it
// builds only the programs the main menu starts, as a Release build without
// debug information, makes the demo data directory the first time only, and
// hands its arguments on to the main menu.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/shell_command.h"

namespace {

namespace fs = std::filesystem;
using reelkeep::testing::CommandRun;
using reelkeep::testing::runCommand;
using reelkeep::testing::shellQuoted;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The source tree as a fresh clone has it: no build directories, no
// repository metadata, no demo data of an earlier run.
void copySources(const fs::path& from, const fs::path& to) {
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("build") || name.starts_with(".git")) continue;
        fs::copy(entry.path(), to / name, fs::copy_options::recursive);
    }
}

class DemoScript : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        char name[] = "/tmp/reelkeep-demo-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        checkout_ = name;
        copySources(REELKEEP_SOURCE_DIR, checkout_);
        firstRun_ = demo("--version");
    }
    static void TearDownTestSuite() { fs::remove_all(checkout_); }
    void SetUp() override { ASSERT_EQ(firstRun_.status, 0) << firstRun_.output; }

    static CommandRun demo(const std::string& arguments) {
        return runCommand("cd " + shellQuoted(checkout_.string()) + " && bash scripts/demo " +
                          arguments + " </dev/null");
    }
    static fs::path build() { return checkout_ / "build"; }

    static inline fs::path checkout_;
    static inline CommandRun firstRun_;
};

TEST_F(DemoScript, HandsItsArgumentsToTheMainMenu) {
    EXPECT_NE(firstRun_.output.find("hub (Reelkeep) "), std::string::npos) << firstRun_.output;
}

TEST_F(DemoScript, BuildsOnlyTheProgramsInRelease) {
    EXPECT_NE(contents(build() / "CMakeCache.txt").find("CMAKE_BUILD_TYPE:STRING=Release\n"),
              std::string::npos);
    std::set<std::string> programs;
    for (const fs::directory_entry& entry : fs::directory_iterator(build() / "bin"))
        programs.insert(entry.path().filename().string());
    EXPECT_EQ(programs, (std::set<std::string>{"arrange", "glance", "hub", "patr", "tally"}));
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(build())) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.ends_with("_tests") || name.ends_with("_bench"))
            << entry.path() << " was built for the demo";
    }
    for (const std::string& program : programs)
        EXPECT_EQ(contents(build() / "bin" / program).find(".debug_info"), std::string::npos)
            << program << " carries debug information";
}

TEST_F(DemoScript, MakesTheDemoDataOnce) {
    const fs::path keys = build() / "demo-data" / "KEYS.FIL";
    ASSERT_TRUE(fs::exists(keys));
    const fs::file_time_type made = fs::last_write_time(keys);
    const CommandRun again = demo("--version");
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(again.output.find("demo data directory"), std::string::npos) << again.output;
    EXPECT_EQ(fs::last_write_time(keys), made);
}

}  // namespace
