#include "platform/program_starter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/run_error.h"

namespace reelkeep::platform {
namespace {

namespace fs = std::filesystem;

class RecordingTerminal final : public TerminalHandover {
  public:
    void suspend() override { events += "S"; }
    void resume() override { events += "R"; }
    std::string events;
};

class ProgramStarterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/starter-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        fs::create_directory(dir_ / "tmp");
        setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
        unsetenv(kHandOffVariable);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        unsetenv("TMPDIR");
        unsetenv(kHandOffVariable);
    }

    fs::path file(const std::string& relative, const std::string& text, fs::perms mode) const {
        const fs::path path = dir_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        fs::permissions(path, mode);
        return path;
    }
    fs::path program(const std::string& relative, const std::string& script = "#!/bin/sh\n") const {
        return file(relative, script, fs::perms::owner_all);
    }
    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    fs::path dir_;
};

TEST_F(ProgramStarterTest, FindsTheProgramByItsPcNameOrItsLinuxName) {
    program("bin/HUB.EXE");
    program("bin/lend");
    file("bin/intake", "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(dir_ / "bin/arrange");
    program("own/glance");
    program("own/lend");
    const std::string bin = (dir_ / "bin").string() + "/";
    const fs::path own = dir_ / "own";
    struct Case {
        std::string path;
        std::optional<fs::path> found;
    };
    for (const auto& c : std::vector<Case>{
             {bin + "HUB.EXE", dir_ / "bin/HUB.EXE"},
             {bin + "LEND.EXE", dir_ / "bin/lend"},
             {bin + "lend.com", dir_ / "bin/lend"},
             {(dir_ / "bin").string() + "\\LEND.EXE", dir_ / "bin/lend"},
             {bin + "INTAKE.EXE", std::nullopt},   // not executable
             {bin + "ARRANGE.EXE", std::nullopt},  // a directory
             {bin + "GLANCE.EXE",
              std::nullopt},  // the own directory only serves an empty directory text
             {"GLANCE.EXE", own / "glance"},
             {"LEND.EXE", own / "lend"},
             {"TALLY.EXE", std::nullopt},
             {bin, std::nullopt},
         }) {
        EXPECT_EQ(findProgram(c.path, own), c.found) << c.path;
    }
}

TEST_F(ProgramStarterTest, EmptyDirectoryTextMeansTheCurrentDirectoryFirst) {
    program("cwd/hub");
    program("own/hub");
    const fs::path before = fs::current_path();
    fs::current_path(dir_ / "cwd");
    const auto found = findProgram("HUB.EXE", dir_ / "own");
    fs::current_path(before);
    EXPECT_EQ(found, fs::path("hub"));
}

TEST_F(ProgramStarterTest, HandOffFileIsPrivateAndGoneOnceTaken) {
    const std::string block =
        std::string(kHandOffMark) + std::string("BLOCK\0\xff", 7) + std::string(20000, 'p');
    const fs::path path = writeHandOffFile(block);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(path.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    EXPECT_EQ(takeHandOffFile(path), block);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path.parent_path()));
    EXPECT_EQ(takeHandOffFile(path), std::nullopt);
}

TEST_F(ProgramStarterTest, HandOffFileNotPrivateToUsIsRefusedAndLeftAlone) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
    };
    for (const auto& c : std::vector<Case>{
             {"file readable by the group", [](const fs::path& f) { chmod(f.c_str(), 0640); }},
             {"directory open to others",
              [](const fs::path& f) { chmod(f.parent_path().c_str(), 0755); }},
             {"a link to another file",
              [this](const fs::path& f) {
                  const fs::path target =
                      file("elsewhere", "OTHER", fs::perms::owner_read | fs::perms::owner_write);
                  fs::remove(f);
                  fs::create_symlink(target, f);
              }},
             {"a directory in its place",
              [](const fs::path& f) {
                  fs::remove(f);
                  fs::create_directory(f);
              }},
         }) {
        const fs::path path = writeHandOffFile("SECRET");
        c.spoil(path);
        EXPECT_EQ(takeHandOffFile(path), std::nullopt) << c.what;
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << c.what;
        fs::remove_all(path.parent_path());
    }
}

// The variable may name any private file of the user: only a block in a
// directory the suite made is removed once taken.
TEST_F(ProgramStarterTest, HandOffVariableNamingAnotherPrivateFileLeavesItInPlace) {
    const std::string block = std::string(kHandOffMark) + " A BLOCK";
    const std::string key = "-----BEGIN OPENSSH PRIVATE KEY-----\n" + std::string(20000, 'k');
    struct Case {
        const char* what;
        std::string folder;
        std::string name;
        std::string content;
        std::string taken;
    };
    for (const Case& c : std::vector<Case>{
             {"a private key", ".ssh", "id_rsa", key, key.substr(0, 8192)},
             {"a key in a folder named like the suite's", "tmp/reelkeep-abcdef", "handoff", key,
              key.substr(0, 8192)},
             {"a block in a folder of another name", "saved", "handoff", block, block},
             {"a block under another name", "tmp/reelkeep-abcdef", "block", block, block},
         }) {
        const fs::path path = file(c.folder + "/" + c.name, c.content,
                                   fs::perms::owner_read | fs::perms::owner_write);
        fs::permissions(path.parent_path(), fs::perms::owner_all);
        EXPECT_EQ(takeHandOffFile(path), c.taken) << c.what;
        EXPECT_EQ(contents(path), c.content) << c.what;
        fs::remove_all(path.parent_path());
    }
}

TEST_F(ProgramStarterTest, ReceivedHandOffComesFromTheVariableOnce) {
    RecordingTerminal terminal;
    HostProgramStarter none(terminal);
    EXPECT_EQ(none.receivedHandOff(), "");

    const std::string block = std::string(kHandOffMark) + " THE BLOCK";
    const fs::path path = writeHandOffFile(block);
    setenv(kHandOffVariable, path.c_str(), 1);
    HostProgramStarter starter(terminal);
    EXPECT_EQ(starter.receivedHandOff(), block);
    EXPECT_EQ(std::getenv(kHandOffVariable), nullptr) << "a program it starts must not see it";
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(starter.receivedHandOff(), block);
}

TEST_F(ProgramStarterTest, StartedProgramReplacesThisOneAndReceivesTheBlock) {
    const fs::path hub = program("bin/hub",
                                 "#!/bin/sh\n"
                                 "stat -c %a \"$REELKEEP_HANDOFF\" > \"$0.mode\"\n"
                                 "cat \"$REELKEEP_HANDOFF\" > \"$0.block\"\n"
                                 "rm -r \"$(dirname \"$REELKEEP_HANDOFF\")\"\n");
    const std::string block("HAND\0OFF", 8);
    const pid_t child = fork();
    if (child == 0) {
        RecordingTerminal terminal;
        HostProgramStarter starter(terminal);
        try {
            starter.startProgram((dir_ / "bin").string() + "/HUB.EXE", block);
        } catch (...) {
        }
        _exit(99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the program did not replace the starting one";
    EXPECT_EQ(contents(hub.string() + ".mode"), "600\n");
    EXPECT_EQ(contents(hub.string() + ".block"), block);
}

TEST_F(ProgramStarterTest, ProgramThatCannotStartIsFileNotFoundAndLeavesNothingBehind) {
    program("bin/broken", "no interpreter line, not a program\n");
    for (const std::string& path :
         {(dir_ / "bin/missing.exe").string(), (dir_ / "bin/BROKEN.EXE").string()}) {
        RecordingTerminal terminal;
        HostProgramStarter starter(terminal);
        try {
            starter.startProgram(path, "BLOCK");
            ADD_FAILURE() << path << " started";
        } catch (const RunError& error) {
            EXPECT_EQ(error.code(), kFileNotFound) << path;
        }
        EXPECT_TRUE(terminal.events.empty() || terminal.events == "SR") << terminal.events;
        EXPECT_EQ(std::getenv(kHandOffVariable), nullptr) << path;
        EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << "a hand-off file was left for " << path;
    }
}

// Runs the interactive shell with SHELL naming the given program for the
// time of the call.
void runShell(HostProgramStarter& starter, const fs::path& shell) {
    const char* before = std::getenv("SHELL");
    const std::string saved = before ? before : "";
    setenv("SHELL", shell.c_str(), 1);
    starter.runInteractiveShell();
    if (before) {
        setenv("SHELL", saved.c_str(), 1);
    } else {
        unsetenv("SHELL");
    }
}

TEST_F(ProgramStarterTest, CommandsGiveBackTheirOutputAndTheShellGetsTheTerminal) {
    RecordingTerminal terminal;
    HostProgramStarter starter(terminal);
    // Output and errors in order, as screen text; the command reads nothing.
    EXPECT_EQ(
        starter.runCommand(
            "echo \"$((6 * 7))\"; echo oops >&2; read line; printf 'a\\tb caf\\303\\251'; exit 5"),
        "42\noops\na       b caf\x82");
    EXPECT_EQ(starter.runCommand("no-such-command-here 2>/dev/null; echo $?"), "127\n");
    EXPECT_EQ(terminal.events, "");

    const fs::path shell =
        program("fake-shell", "#!/bin/sh\necho shell > '" + (dir_ / "shell-ran").string() + "'\n");
    runShell(starter, shell);
    EXPECT_EQ(contents(dir_ / "shell-ran"), "shell\n");
    EXPECT_EQ(terminal.events, "SR");
}

TEST_F(ProgramStarterTest, ExitInCapitalsLeavesABashShell) {
    if (!fs::exists("/bin/bash")) GTEST_SKIP() << "no bash here";
    RecordingTerminal terminal;
    HostProgramStarter starter(terminal);
    const fs::path marker = dir_ / "after-exit";
    const fs::path shell =
        program("bash-shell", "#!/bin/bash\nEXIT\necho still here > '" + marker.string() + "'\n");
    runShell(starter, shell);
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(std::getenv("BASH_FUNC_EXIT%%"), nullptr);
}

}  // namespace
}  // namespace reelkeep::platform
