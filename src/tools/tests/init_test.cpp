/*
 * Runs the init command on scratch directories and judges it by what is left on disk: files of
 * empty marks in the expected sizes, then the same files read back through the data layer, then a
 * run of the check command. Further tests cover where init may write: it refuses a directory that
 * already holds data unless forced, creates missing folders and leaves foreign files alone. The
 * command runs go through runTool, which fixes the date; the failure test calls initDataDirectory
 * itself, because it has to pass in a file system that fails on demand.
 */
#include "tools/init.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "data/company_file.h"
#include "data/options.h"
#include "platform/fault_injecting_file_system.h"
#include "platform/posix_file_system.h"
#include "tool_fixture.h"

namespace reelkeep::tools {
namespace {

using testing::DataDirectory;
using testing::runTool;

// An empty string passes, as the loop then has nothing to compare, so the layout test checks the
// sizes as well. The length has to be a multiple of the unit: five X against "XXXX" fail at once,
// 5 % 4 being 1. The unit must not be empty, since its size is the divisor.
bool allOf(const std::string& bytes, std::string_view unit) {
    if (bytes.size() % unit.size() != 0) return false;
    for (std::size_t at = 0; at < bytes.size(); at += unit.size())
        if (bytes.compare(at, unit.size(), unit) != 0) return false;
    return true;
}

// Counts line ends, so a last line without one is not counted.
long lineCount(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

TEST(Init, FreshDirectoryHasEveryFileInItsLayout) {
    DataDirectory d;
    d.init(2, 30);
    const auto& dir = d.dir();
    for (const char* store : {"1", "2"}) {
        const std::string a = dir.read(data::files::customerFileA(store));
        const std::string b = dir.read(data::files::customerFileB(store));
        EXPECT_EQ(a.size(), 30 * data::CustomerRecordA::kLength);
        EXPECT_EQ(b.size(), 30 * data::CustomerRecordB::kLength);
        EXPECT_TRUE(allOf(a, "X") && allOf(b, "X"));
        for (const std::string& index :
             {data::files::nameIndex(store), data::files::phoneIndex(store)}) {
            const std::string slots = dir.read(index);
            // Both indexes have 14999 slots of four bytes, 59996 bytes in all, whatever the
            // capacity of the store.
            EXPECT_EQ(slots.size(), 14999u * 4);
            EXPECT_TRUE(allOf(slots, "XXXX")) << index;
        }
    }
    // Two stores were asked for, so stores 3 and 4 get no files, and their counters read as closed
    // further down.
    EXPECT_FALSE(dir.exists("PATRA-3.FIL"));
    EXPECT_FALSE(dir.exists("PATR-4.NDX"));
    for (const char* empty : {"MOVIES.FIL", "TITLES.FIL", "PLAYERS.FIL", "MISC.FIL", "MERCH.FIL"})
        EXPECT_EQ(dir.read(empty), "") << empty;

    auto& files = d.files();
    data::kKeyFile.open(files);
    EXPECT_EQ(dir.read("KEYS.FIL").size(), 10u * 80);
    EXPECT_EQ(data::highestMovieNumber(files), 1000);
    EXPECT_EQ(data::titleCount(files), 0);
    const data::StoreCounters open = data::readStoreCounters(files, 2);
    EXPECT_EQ(open.capacity, 30);
    EXPECT_EQ(open.highestNumber, 0);
    EXPECT_EQ(open.emptyCells, 0);
    EXPECT_FALSE(open.closed());
    EXPECT_TRUE(data::readStoreCounters(files, 3).closed());
    EXPECT_TRUE(data::readStoreCounters(files, 4).closed());

    EXPECT_EQ(lineCount(dir.read("OPTIONS.DTA")), 208);
    EXPECT_EQ(lineCount(dir.read("SKIP.DTA")), 160);
    data::OptionTable options{};
    data::loadOptions(files, options);
    EXPECT_EQ(options[data::options::kMediaTypes][1], "VHS");
    EXPECT_EQ(options[data::options::kCities][1], "RIVERSIDE");
    EXPECT_EQ(options[data::options::kZipCodes][1], "95367");  // each city with its zip
    EXPECT_EQ(options[data::options::kBankCards][1], "VISA");
    data::CompanySettings company{};
    data::CompanyTable table{};
    data::loadCompany(files, company, table);
    EXPECT_EQ(company[data::company::kDefaultState], "CA");
    // The date is kToday, which runTool hands to the tool, so the expected text does not depend on
    // the clock.
    EXPECT_EQ(company[data::company::periodClosedEntry(data::Period::kA)], "09-15-1995");
    EXPECT_EQ(company[static_cast<std::size_t>(data::company::membershipMonthsEntry(1))], "12");
    // Entries 29 to 37, one for each level, start out empty.
    for (std::size_t level = 1; level <= 9; ++level) EXPECT_EQ(company[28 + level], "") << level;
    data::DailyValues daily{};
    data::loadDaily(files, daily);
    EXPECT_EQ(daily[1], "09-15-1995");
    EXPECT_FALSE(data::isSkipped(data::loadSkipTable(files), 0, 1));

    const testing::ToolRun check = d.check();
    EXPECT_EQ(check.status, exit_status::kDone) << check.out;
    EXPECT_EQ(check.lines().back(), d.path() + ": consistent.");
}

TEST(Init, AnExistingDataDirectoryIsKeptUnlessForced) {
    DataDirectory d;
    d.init(1, 20);
    d.add(1, {1, "SMITH", "555-1234"});
    const std::string before = d.dir().read("PATRA-1.FIL");

    // This run leaves out --force, which d.init() always passes.
    const testing::ToolRun refused = runTool({"init", d.path()});
    EXPECT_EQ(refused.status, exit_status::kCannotRun);
    EXPECT_NE(refused.err.find("already holds a data directory"), std::string::npos);
    EXPECT_NE(refused.err.find("--force"), std::string::npos);
    EXPECT_EQ(d.dir().read("PATRA-1.FIL"), before);

    d.dir().write("NOTES.TXT", "the owner's own file");
    const testing::ToolRun forced = runTool({"init", d.path(), "--force", "--capacity", "20"});
    EXPECT_EQ(forced.status, exit_status::kDone) << forced.err;
    // SMITH is gone: the forced run fills the customer file with empty marks again.
    EXPECT_TRUE(allOf(d.dir().read("PATRA-1.FIL"), "X"));
    EXPECT_EQ(d.dir().read("NOTES.TXT"), "the owner's own file");
}

TEST(Init, CreatesTheDirectoryAndAcceptsOneWithOtherFiles) {
    testing::ScratchDir scratch;
    // Neither folder exists yet, so init has to create two levels.
    const std::string nested = (scratch.path() / "shop" / "data").string();
    EXPECT_EQ(runTool({"init", nested}).status, exit_status::kDone);
    EXPECT_TRUE(std::filesystem::exists(nested + "/KEYS.FIL"));
    EXPECT_EQ(std::filesystem::file_size(nested + "/PATRA-1.FIL"),
              kDefaultCapacity * data::CustomerRecordA::kLength);

    scratch.write("README", "something else");
    // By now the directory holds README and, two levels down, a whole data directory; neither
    // makes it count as a data directory itself.
    EXPECT_EQ(runTool({"init", scratch.path().string()}).status, exit_status::kDone);
}

// Each fault is tried on a folder that does not exist yet and on one that does. Either way the
// scratch directory must end up with NOTES.TXT alone: a new "shop" folder has to go as a whole,
// while an existing folder stays and loses just the files init made.
TEST(Init, AFailedWriteTakesAwayWhatWasMade) {
    struct Case {
        platform::FileOperation kind;
        int nth;
        int error;
    };
    const InitRequest shape{"", 2, 30, false};
    for (const Case& c : {Case{platform::FileOperation::kWrite, 1, ENOSPC},
                          Case{platform::FileOperation::kWrite, 4, ENOSPC},
                          Case{platform::FileOperation::kWrite, 9, EIO},
                          Case{platform::FileOperation::kOpen, 6, EDQUOT}}) {
        for (const bool existing : {false, true}) {
            const std::string what = std::to_string(c.nth) + (existing ? " existing" : " new");
            testing::ScratchDir scratch;
            scratch.write("NOTES.TXT", "the owner's own file");
            InitRequest request = shape;
            request.directory =
                existing ? scratch.path().string() : (scratch.path() / "shop").string();
            platform::PosixFileSystem machine;
            platform::FaultInjectingFileSystem faulty(machine);
            faulty.failOperation(c.kind, c.nth, c.error);
            EXPECT_THROW(initDataDirectory(faulty, request, "01-02-2026"), std::exception) << what;

            std::vector<std::string> left;
            // Listed through the standard library rather than the faulty file system, so the
            // injected fault has no part in what is seen.
            for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
                left.push_back(entry.path().filename().string());
            EXPECT_EQ(left, std::vector<std::string>{"NOTES.TXT"}) << what;
            EXPECT_EQ(scratch.read("NOTES.TXT"), "the owner's own file") << what;
        }
    }
}

}  // namespace
}  // namespace reelkeep::tools
