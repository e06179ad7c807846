/*
 * Checks the messages for unusable data directories and terminals, and the claim a writing program
 * holds on its directory. The directory tests run on real scratch files through a wrapper that can
 * make a chosen operation fail by its count. They compare whole messages, so a change of wording
 * must be made here too, while the terminal test compares only how a message begins and that it
 * mentions TERM.
 */
#include "common/data_directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "common/startup.h"
#include "data/tests/scratch_dir.h"
#include "platform/fault_injecting_file_system.h"
#include "platform/posix_file_system.h"

namespace reelkeep::common {
namespace {

using data::testing::ScratchDir;
using platform::FaultInjectingFileSystem;
using platform::FileOperation;

class DataDirectoryTest : public ::testing::Test {
  protected:
    // KEYS.FIL is what lets the scratch directory pass as a data directory for reading and
    // writing; the "empty" case below lacks it and is refused.
    DataDirectoryTest() { scratch.write("KEYS.FIL", std::string(800, ' ')); }

    std::optional<std::string> problem(const std::string& directory, DataUse use) {
        return dataDirectoryProblem(files, directory, use);
    }

    ScratchDir scratch;
    platform::PosixFileSystem machine;
    // Built from machine, so it must stay declared after it: members are initialised in
    // declaration order.
    FaultInjectingFileSystem files{machine};
};

TEST_F(DataDirectoryTest, EachUseGetsTheReasonAndTheFixForWhatItNeeds) {
    const std::string data = scratch.prefix();
    // The same directory as data but without the trailing slash, as the messages show it: data +
    // "missing/" is reported as shown + "/missing".
    const std::string shown = scratch.path().string();
    std::filesystem::create_directory(scratch.path() / "empty");
    std::filesystem::create_directory(scratch.path() / "dos");
    scratch.write("dos/keys.fil", std::string(800, ' '));
    scratch.write("plain", "");
    struct Case {
        std::string directory;
        DataUse use;
        std::optional<std::string> problem;
    };
    // The "empty" directory appears twice to separate the uses: kShowsOnly accepts a directory
    // without KEYS.FIL, kReads does not.
    const Case cases[] = {
        {data, DataUse::kWrites, std::nullopt},
        {data + "missing/", DataUse::kShowsOnly,
         shown + "/missing: no such directory; make a data directory with \"arrange init " + shown +
             "/missing\""},
        {data + "plain/", DataUse::kShowsOnly,
         shown + "/plain: not a directory; give the path of a data directory"},
        {data + "empty/", DataUse::kShowsOnly, std::nullopt},
        {data + "empty/", DataUse::kReads,
         shown +
             "/empty: not a data directory (it has no KEYS.FIL); make a data directory with "
             "\"arrange init " +
             shown + "/empty\""},
        // Copied from a DOS disk: the names are in lower case.
        {data + "dos/", DataUse::kWrites, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory);
        EXPECT_EQ(problem(c.directory, c.use), c.problem);
    }
}

TEST_F(DataDirectoryTest, OnlyAProgramThatWritesNeedsAWritableKeyFile) {
    const std::string data = scratch.prefix();
    const std::string shown = scratch.path().string();
    // Every open after the first fails as on a read-only disk.
    auto readOnlyDisk = [&](FaultInjectingFileSystem& disk) {
        // Opens 2 to 9 fail and open 1 succeeds, so kReads has to be content with that one, while
        // kWrites needs a further open and reports its error.
        for (int open = 2; open < 10; ++open) disk.failOperation(FileOperation::kOpen, open, EROFS);
    };
    FaultInjectingFileSystem reading{machine};
    readOnlyDisk(reading);
    EXPECT_EQ(dataDirectoryProblem(reading, data, DataUse::kReads), std::nullopt);
    // A second wrapper, so that the count of opens starts again at 1 for the writing check.
    FaultInjectingFileSystem writing{machine};
    readOnlyDisk(writing);
    EXPECT_EQ(dataDirectoryProblem(writing, data, DataUse::kWrites),
              shown +
                  ": cannot write KEYS.FIL (Read-only file system); give the program's user "
                  "write permission on it and its files (for its owner: chmod -R u+w " +
                  shown + ")");
    // Now the first open fails, on the fixture's own wrapper, which has opened nothing yet in this
    // test. Even reading is refused, and the advice changes from u+w to u+r.
    files.failOperation(FileOperation::kOpen, 1, EACCES);
    EXPECT_EQ(problem(data, DataUse::kReads),
              shown +
                  ": cannot read KEYS.FIL (Permission denied); give the program's user "
                  "read permission on it and its files (for its owner: chmod -R u+r " +
                  shown + ")");
}

TEST_F(DataDirectoryTest, ASingleUserProgramThatWritesHoldsTheDirectoryForItself) {
    HandOffBlock single;
    single.dataDirectory = scratch.prefix();
    // Copied after the directory is set, so both blocks name the same directory and differ only in
    // the network keyword.
    HandOffBlock shared = single;
    shared.settings[setting::kNetworkKeyword] = "NETBIOS";
    const data::DirectoryUser patr{"patr", 4242, "front"};

    DataDirectoryClaim first = claimDataDirectory(files, single, DataUse::kWrites, patr);
    ASSERT_EQ(first.problem, "");
    // Fatal on failure, because the refusals below mean something only while this lock is held.
    ASSERT_TRUE(first.lock);

    // Made while first still holds its lock. The message must name the holder (patr, 4242, front),
    // not the program asking (arrange, 7, back).
    const DataDirectoryClaim second =
        claimDataDirectory(files, single, DataUse::kWrites, {"arrange", 7, "back"});
    EXPECT_EQ(second.problem, scratch.path().string() +
                                  ": in use by patr (process 4242 on front); one program writes "
                                  "to a data directory at a time unless the settings share it "
                                  "among several (network = NETBIOS)");
    EXPECT_FALSE(second.lock);
    // A program that only reads, and programs that share the directory over
    // the network, take no part in it.
    for (const auto& [block, use] :
         {std::pair{&single, DataUse::kReads}, std::pair{&shared, DataUse::kWrites}}) {
        // The first lock is still held here, so an empty problem shows that these claims ignore
        // it, and the missing lock that they would not block others.
        const DataDirectoryClaim beside = claimDataDirectory(files, *block, use, patr);
        EXPECT_EQ(beside.problem, "");
        EXPECT_FALSE(beside.lock);
    }

    // Giving up the lock stands in for the end of the first program; the same claim must then
    // succeed.
    first.lock.reset();
    EXPECT_EQ(claimDataDirectory(files, single, DataUse::kWrites, patr).problem, "")
        << "the directory stays held after its program ended";
}

TEST(TerminalProblem, OnlyATerminalThatPlacesTheCursorWillDo) {
    struct Case {
        const char* name;
        bool known;
        bool placesCursor;
        std::string start;  // how the problem begins; empty for none
    };
    // Each row gets one check further than the row before: no name, a name that is not known, a
    // known type that cannot place the cursor, and one that passes. The flags are set by hand, so
    // the result does not depend on the terminal types installed on the machine.
    const Case cases[] = {
        {"", false, false, "TERM is not set"},
        {"vt999", false, false, "the terminal type \"vt999\" is unknown here"},
        {"dumb", true, false, "the terminal type \"dumb\" cannot move the cursor"},
        {"vt100", true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::TerminalType type;
        type.name = c.name;
        type.known = c.known;
        type.placesCursor = c.placesCursor;
        const auto problem = terminalProblem(type);
        EXPECT_EQ(problem.has_value(), !c.start.empty());
        // The expectation above does not stop the test when it fails, so this guard keeps an empty
        // optional from being dereferenced.
        if (problem) {
            EXPECT_TRUE(problem->starts_with(c.start)) << *problem;
            EXPECT_NE(problem->find("TERM="), std::string::npos) << "no fix given: " << *problem;
        }
    }
}

}  // namespace
}  // namespace reelkeep::common
