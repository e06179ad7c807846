/*
 * Runs a POSIX file system against real files under /tmp, together with a wrapper that makes
 * chosen operations fail. The helpers for writing, reading and listing files go straight to the
 * plain file system, so they neither set off nor use up a failure armed in the wrapper. Errors are
 * compared as errno values taken from the thrown exception. What a failed operation left on disk
 * is then read back through the plain file system.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fault_injecting_file_system.h"
#include "platform/posix_file_system.h"
#include "platform/run_error.h"

namespace reelkeep::platform {
namespace {

// A folder of its own for each test, made and removed by the file system
// under test.
class FileSystemTest : public ::testing::Test {
  protected:
    // The slash is added here so that path() can join a name by plain concatenation.
    void SetUp() override { folder_ = machine.makeUniqueFolder("/tmp/reelkeep-files-") + "/"; }
    void TearDown() override { machine.removeTree(folder_); }

    std::string path(const std::string& name) const { return folder_ + name; }
    void put(const std::string& name, const std::string& content) {
        machine.open(path(name), OpenMode::kReplace)->writeAt(0, content);
    }
    std::string contents(const std::string& name) { return machine.readWhole(path(name)); }
    // Sorted because a directory listing has no set order. The order is by byte, so "KEYS.FIL"
    // comes before "keys.fil".
    std::vector<std::string> names() {
        std::vector<std::string> all = machine.list(folder_);
        std::sort(all.begin(), all.end());
        return all;
    }

    PosixFileSystem machine;
    // Wraps `machine`, which must therefore be declared first: members are built in the order of
    // their declaration. Both work on the same folder, so what one writes the other can check.
    FaultInjectingFileSystem faulty{machine};

  private:
    std::string folder_;
};

// The errno of the FileError `action` throws, 0 when it throws none.
int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const FileError& e) {
        // An exception of another type is not caught here and fails the test instead of passing
        // for an errno.
        return e.error();
    }
    return 0;
}

TEST_F(FileSystemTest, NamesAreFoundInAnyCaseWhenTheExactOneIsMissing) {
    put("movies.fil", "lower");
    // Both spellings exist side by side, which needs a folder on a file system that tells capitals
    // from small letters.
    put("KEYS.FIL", "upper");
    put("keys.fil", "lower");
    EXPECT_EQ(machine.resolveCase(path("MOVIES.FIL")), path("movies.fil"));
    EXPECT_EQ(machine.resolveCase(path("KEYS.FIL")), path("KEYS.FIL"));  // the exact name first
    // With no match in any case the name comes back as it was asked for, also when its folder does
    // not exist.
    EXPECT_EQ(machine.resolveCase(path("NONE.FIL")), path("NONE.FIL"));
    EXPECT_EQ(machine.resolveCase(path("nowhere/KEYS.FIL")), path("nowhere/KEYS.FIL"));
    EXPECT_EQ(names(), (std::vector<std::string>{"KEYS.FIL", "keys.fil", "movies.fil"}));
}

TEST_F(FileSystemTest, WhatLiesAtAPath) {
    put("F.FIL", "");
    machine.makeDirectories(path("a/b"));
    EXPECT_TRUE(machine.status(path("F.FIL")).isFile());
    EXPECT_TRUE(machine.status(path("a/b")).isDirectory());
    // A missing path is reported inside the status, not thrown, unlike the failed opens below.
    EXPECT_EQ(machine.status(path("NONE")).error, ENOENT);
    EXPECT_FALSE(machine.status(path("F.FIL/x")).found());
    // POSIX itself lets a directory be opened for reading only, so this refusal takes more than
    // the plain open call.
    EXPECT_EQ(errorOf([&] { machine.open(path("a"), OpenMode::kReadOnly); }), EISDIR);
    EXPECT_EQ(errorOf([&] { machine.open(path("NONE"), OpenMode::kExisting); }), ENOENT);
}

TEST_F(FileSystemTest, WholeFilesAreReadAcrossTheReadBuffer) {
    // The lengths lie at and on either side of 8192, where a loop reading block by block could
    // stop early or lose a byte, along with the empty file and one of several full blocks.
    for (std::size_t length : {0, 1, 8191, 8192, 8193, 3 * 8192}) {
        std::string content(length, 'x');
        // The marks make blocks differ: a repeated first block would put 'a' at offset 8192, where
        // 'x' belongs.
        for (std::size_t i = 0; i < length; i += 100) content[i] = static_cast<char>('a' + i % 26);
        put("T.DTA", content);
        EXPECT_EQ(contents("T.DTA"), content) << length;
    }
}

TEST_F(FileSystemTest, TheNthOperationOfAKindFailsAndDoesNothing) {
    put("T.FIL", "12345678");
    struct Case {
        FileOperation kind;
        std::function<void(FileSystem&)> once;
    };
    const auto open = [&](FileSystem& files) {
        return files.open(path("T.FIL"), OpenMode::kExisting);
    };
    // Each action opens the file through the wrapper, but that open counts under its own kind and
    // leaves an armed read or write alone. The lock is taken on a duplicate, so failures have to
    // reach duplicated files too.
    const std::vector<Case> cases{
        {FileOperation::kOpen, [&](FileSystem& files) { open(files); }},
        {FileOperation::kRead,
         [&](FileSystem& files) {
             std::string record(4, ' ');
             open(files)->readAt(0, record);
         }},
        {FileOperation::kWrite,
         [&](FileSystem& files) {
             const auto file = open(files);
             file->writeAt(file->size(), "more");
         }},
        {FileOperation::kFlush, [&](FileSystem& files) { open(files)->flush(); }},
        {FileOperation::kLock, [&](FileSystem& files) { open(files)->duplicate()->lock(0, 8); }},
        {FileOperation::kRename,
         [&](FileSystem& files) { files.rename(path("FROM"), path("TO")); }},
    };
    for (const Case& c : cases) {
        const int before = faulty.count(c.kind);
        faulty.failOperation(c.kind, 2, ENOSPC);
        // A rename that succeeds takes FROM away, so it is made anew before the first two runs.
        // The third needs no new one, because the failed rename left it in place.
        put("FROM", "from");
        EXPECT_EQ(errorOf([&] { c.once(faulty); }), 0) << static_cast<int>(c.kind);
        put("FROM", "from");
        // Read just before the failing run, since the write case appends: the first run takes the
        // file from 8 bytes to 12, and the failed one must leave those 12.
        const std::string untouched = contents("T.FIL");
        EXPECT_EQ(errorOf([&] { c.once(faulty); }), ENOSPC) << static_cast<int>(c.kind);
        EXPECT_EQ(contents("T.FIL"), untouched) << static_cast<int>(c.kind);
        EXPECT_EQ(contents("FROM"), "from") << static_cast<int>(c.kind);
        // The failed operation counts as well, so two runs add 2.
        EXPECT_EQ(faulty.count(c.kind), before + 2) << static_cast<int>(c.kind);
        // Once failed, the kind works again.
        EXPECT_EQ(errorOf([&] { c.once(faulty); }), 0) << static_cast<int>(c.kind);
    }
    // Operations are numbered from 1, so there is no 0th to fail.
    EXPECT_THROW(faulty.failOperation(FileOperation::kOpen, 0, EIO), std::invalid_argument);
}

TEST_F(FileSystemTest, AFailedReplacementLeavesTheOldFileAndNoCopy) {
    struct Case {
        FileOperation kind;
        int error;
    };
    // Each step of a replacement fails in turn with an errno of its own, so the error that comes
    // back shows which step it came from.
    for (const Case& c : {Case{FileOperation::kOpen, EACCES}, Case{FileOperation::kWrite, ENOSPC},
                          Case{FileOperation::kFlush, EIO}, Case{FileOperation::kRename, EROFS}}) {
        put("T.DTA", "old\r\n");
        faulty.failOperation(c.kind, 1, c.error);
        EXPECT_EQ(errorOf([&] { faulty.replaceWhole(path("T.DTA"), "new\r\n"); }), c.error)
            << static_cast<int>(c.kind);
        EXPECT_EQ(contents("T.DTA"), "old\r\n") << static_cast<int>(c.kind);
        // A copy left behind by a failed write, flush or rename would appear as a second name.
        EXPECT_EQ(names(), std::vector<std::string>{"T.DTA"}) << static_cast<int>(c.kind);
    }
    faulty.replaceWhole(path("T.DTA"), "new\r\n");
    EXPECT_EQ(contents("T.DTA"), "new\r\n");
    EXPECT_EQ(names(), std::vector<std::string>{"T.DTA"});
}

// Locks belong to the open file: two opens of one file in this process
// stand for two workstations. Shared locks go together, an exclusive one
// is refused beside either kind without waiting, and a range given back is
// free again.
TEST_F(FileSystemTest, SharedLocksExcludeATriedExclusiveOneUntilGivenBack) {
    put("PATRA-1.FIL", "cells");
    // Classic POSIX record locks belong to the process, and with them none of these three opens
    // would ever refuse another.
    const auto first = machine.open(path("PATRA-1.FIL"), OpenMode::kExisting);
    const auto second = machine.open(path("PATRA-1.FIL"), OpenMode::kExisting);
    const auto rebuild = machine.open(path("PATRA-1.FIL"), OpenMode::kExisting);
    // Far past the end of the 5-byte file: a lock may cover bytes that do not exist, and taking it
    // does not make the file grow.
    constexpr long long kByte = 1LL << 40;

    first->lockShared(kByte, 1);
    second->lockShared(kByte, 1);
    EXPECT_FALSE(rebuild->tryLock(kByte, 1));
    EXPECT_TRUE(rebuild->tryLock(kByte + 1, 1));  // a byte nobody holds
    first->unlock(kByte, 1);
    // One remaining shared holder is enough to refuse the exclusive lock.
    EXPECT_FALSE(rebuild->tryLock(kByte, 1));
    second->unlock(kByte, 1);
    EXPECT_TRUE(rebuild->tryLock(kByte, 1));
    EXPECT_FALSE(first->tryLock(kByte, 1));
}

TEST_F(FileSystemTest, TakingALockOfAnyKindCanBeMadeToFail) {
    put("KEYS.FIL", "keys");
    const auto file = faulty.open(path("KEYS.FIL"), OpenMode::kExisting);
    // Shared and tried locks share one count, so the tried one is the second. Its failure is
    // thrown, which keeps it apart from the plain false for a range held by someone else.
    faulty.failOperation(FileOperation::kLock, 2, ENOLCK);
    file->lockShared(0, 1);
    EXPECT_EQ(errorOf([&] { file->tryLock(1, 1); }), ENOLCK);
    EXPECT_EQ(faulty.count(FileOperation::kLock), 2);
}

TEST_F(FileSystemTest, AWritePastTheFileSizeLimitIsADiskFullNotTheProgramsEnd) {
    // The limit applies to the whole process, so the write runs in a child;
    // its exit status is the run-time code the write failed with.
    const pid_t pid = fork();
    if (pid == 0) {
        // Must come before the write: passing the limit raises SIGXFSZ, which by default ends the
        // process. Only 4096 of the 8192 bytes fit.
        takeFileSizeLimitAsDiskFull();
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const int error = errorOf([&] {
            machine.open(path("BIG.FIL"), OpenMode::kReplace)->writeAt(0, std::string(8192, 'x'));
        });
        // _exit leaves without returning into the test runner, so the child neither runs the
        // remaining tests nor removes the folder the parent still uses. Status 0 would mean that
        // the write succeeded.
        _exit(error == 0 ? 0 : runErrorCodeForErrno(error));
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kDiskFull);
}

}  // namespace
}  // namespace reelkeep::platform
