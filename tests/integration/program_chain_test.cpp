// A long day at the store on the built programs: `hub` on a pseudo-terminal,
// driven by typed keys, starts every program of the suite in turn and each
// switches back to it, a thousand switches in one run. Every switch
// replaces the running program, so the whole day is one process.
//
// The programs are found in `program_dir` by their lower-case names, where
// each is a small script that records the block it was handed (the hand-off
// file's bytes) and then becomes the built program: every block must arrive
// as the menu first sent it, with only the statistics program's return
// marker on the way back; and at the end of the day the process has the
// same files open as at its start, no child, and no hand-off file is left.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "common/handoff_codec.h"
#include "data/tests/scratch_dir.h"
#include "filed_customers.h"
#include "support/pseudo_terminal.h"

namespace reelkeep {
namespace {

using namespace reelkeep::testing;
namespace fs = std::filesystem;

constexpr int kSwitches = 1000;

using Seen = std::function<bool(const TerminalScreen&)>;

// The title frame on the top row names the screen.
Seen titled(std::string title) {
    return [title](const TerminalScreen& screen) {
        return screen.row(1).find(title) != std::string::npos;
    };
}

Seen showing(std::string text) {
    return [text](const TerminalScreen& screen) { return screen.shows(text); };
}

const Seen kMenu = titled("- MAIN MENU  ");

// The menu's selection, the program it starts and the keys that leave it,
// each typed once the screen before it is seen.
struct Visit {
    const char* selection;
    const char* program;
    Seen started;
    std::vector<std::pair<std::string, Seen>> leave;  // keys, then the screen they lead to
    const char* returnMarker;
};

const std::vector<Visit> kVisits = {
    {"1", "patr", titled("EDIT CUSTOMERS MENU"), {{std::string(xterm::kEsc), kMenu}}, ""},
    {"2",
     "tally",
     titled("PRINT MOVIE STATISTICS ROUTINE"),
     {{std::string(xterm::kF10), kMenu}},
     "TALLY5"},
    {"3",
     "glance",
     titled("GLANCE - SUITE DIAGNOSTICS"),
     {{std::string(xterm::kEsc), showing("ESC AGAIN LEAVES")}, {std::string(xterm::kEsc), kMenu}},
     ""},
    {"4", "arrange", titled("RE-INDEX CUSTOMER FILES"), {{std::string(xterm::kEsc), kMenu}}, ""},
};

// What a program's descriptors lead to, by number.
std::map<std::string, std::string> openFiles(pid_t pid) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        std::error_code gone;
        files[entry.path().filename()] = fs::read_symlink(entry.path(), gone).string();
    }
    return files;
}

// The processes whose parent is `pid`, zombies among them.
std::vector<std::string> children(pid_t pid) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        if (!std::getline(stat, text)) continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        std::istringstream rest(text.substr(text.rfind(')') + 1));
        std::string state;
        pid_t parent = 0;
        if (rest >> state >> parent && parent == pid) found.push_back(text);
    }
    return found;
}

struct Handed {
    std::string program;
    std::string block;
};

// The blocks the scripts recorded: "NAME SIZE" lines, each followed by the
// block's bytes.
std::vector<Handed> handedBlocks(const fs::path& log) {
    std::ifstream in(log, std::ios::binary);
    std::vector<Handed> handed;
    std::string program;
    std::size_t size = 0;
    while (in >> program >> size && in.get() == '\n') {
        std::string block(size, '\0');
        in.read(block.data(), static_cast<std::streamsize>(size));
        handed.push_back({program, block});
    }
    return handed;
}

class ProgramChain : public ::testing::Test {
  protected:
    void SetUp() override {
        if (builtPrograms().empty()) GTEST_SKIP() << "REELKEEP_BIN is not set";
        ASSERT_EQ(runArrange({"demo", data(), "--force"}).status, 0);
        fs::create_directory(programs());
        fs::create_directory(handOffs());
        for (const char* program : {"hub", "patr", "tally", "glance", "arrange"}) {
            const fs::path script = programs() / program;
            std::ofstream(script) << "#!/bin/sh\n"
                                  << "printf '%s %s\\n' " << program
                                  << " \"$(wc -c < \"$REELKEEP_HANDOFF\")\" >> " << log() << "\n"
                                  << "cat \"$REELKEEP_HANDOFF\" >> " << log() << "\n"
                                  << "exec " << builtPrograms() << "/" << program << " \"$@\"\n";
            fs::permissions(script, fs::perms::owner_all);
        }
        std::ofstream(settings()) << "program_dir = " << programs().string()
                                  << "\nsound = OFF\nsound_device = bell\nescape_wait = 1\n";
    }

    std::string data() const { return (scratch.path() / "data").string(); }
    fs::path programs() const { return scratch.path() / "programs"; }
    fs::path handOffs() const { return scratch.path() / "tmp"; }
    fs::path log() const { return scratch.path() / "handed.log"; }
    fs::path settings() const { return scratch.path() / "site.cfg"; }

    data::testing::ScratchDir scratch;
};

TEST_F(ProgramChain, ADayOfSwitchesDeliversEveryBlockIntactAndLeavesNothingBehind) {
    // Every program of the chain reads the settings file the environment
    // names.
    TerminalProgram day({builtPrograms() + "/hub", "--data", data()},
                        {{"TMPDIR", handOffs().string()}, {"REELKEEP_CONFIG", settings()}});
    ASSERT_TRUE(day.waitFor(kMenu)) << day.screen().text();
    const auto morning = openFiles(day.pid());

    int switches = 0;
    std::vector<const Visit*> visited;
    while (switches < kSwitches) {
        for (const Visit& visit : kVisits) {
            day.type(visit.selection);
            ASSERT_TRUE(day.waitFor(visit.started)) << visit.program << "\n" << day.screen().text();
            for (const auto& [keys, next] : visit.leave) {
                day.type(keys);
                ASSERT_TRUE(day.waitFor(next)) << visit.program << "\n" << day.screen().text();
            }
            visited.push_back(&visit);
            switches += 2;
        }
    }
    EXPECT_EQ(openFiles(day.pid()), morning);
    EXPECT_EQ(children(day.pid()), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(handOffs())) << "a hand-off file was left behind";

    const std::vector<Handed> handed = handedBlocks(log());
    ASSERT_EQ(handed.size(), static_cast<std::size_t>(switches));
    const common::HandOffBlock sent = common::decodeHandOff(handed.front().block);
    for (std::size_t i = 0; i < handed.size(); ++i) {
        const Visit& visit = *visited[i / 2];
        const bool back = i % 2 == 1;
        SCOPED_TRACE("switch " + std::to_string(i + 1) + " to " + handed[i].program);
        ASSERT_EQ(handed[i].program, back ? "hub" : visit.program);
        common::HandOffBlock expected = sent;
        if (back) expected.settings[common::setting::kReturnMarker] = visit.returnMarker;
        ASSERT_EQ(common::decodeHandOff(handed[i].block), expected);
    }

    day.type(std::string(xterm::kEsc));  // the menu leaves the suite
    EXPECT_EQ(day.finish().status, 0);
}

}  // namespace
}  // namespace reelkeep
