/*
 * Arms one disk failure at a time and checks that DataFiles turns it into a RunError with the
 * expected code, location and file name. A fault-injecting file system sits between DataFiles and
 * the real one, and each case pairs the operation to fail with an action that runs into it.
 * Afterwards the files are read back directly to see that the old contents survived.
 */
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "data/access.h"
#include "data/tests/scratch_dir.h"
#include "platform/fault_injecting_file_system.h"
#include "platform/posix_file_system.h"

namespace reelkeep::data {
namespace {

using platform::FileOperation;
using testing::ScratchDir;

constexpr std::size_t kLength = 8;
constexpr int kSlot = 3;

// A failure of the disk in the middle of the work reaches the error screen
// as the run-time error of its errno, at the location of the slot and the
// operation, naming the file.
TEST(FileFaults, AFailingOperationIsTheRunTimeErrorOfItsFileAndOperation) {
    using Action = std::function<void(DataFiles&)>;
    // The actions capture these buffers by reference, so they must outlive the case table.
    const std::array<char, kLength> record{'n', 'e', 'w', ' ', ' ', ' ', ' ', ' '};
    std::array<char, kLength> into{};
    const std::vector<std::string> lines{"new"};
    struct Case {
        const char* what;
        FileOperation kind;
        // Which operation of this kind fails, counted from 1 once the fault is armed. With 2, the
        // first write of the action succeeds and the second fails.
        int nth;
        int error;
        Action action;
        const char* file;
        int code;
        int location;
    };
    // For slot 3 the location is 1031 for the re-open, 1032 for a read, 1033 for a write or a lock
    // and 1034 for a flush; text files give 1105 for reading and 1106 for writing. Different errno
    // values can share a code: EIO, ENOLCK and EDEADLK each give kDiskMediaError.
    const Case cases[] = {
        {"the second write", FileOperation::kWrite, 2, ENOSPC,
         [&](DataFiles& f) {
             f.write(kSlot, 1, record);
             f.write(kSlot, 2, record);
         },
         "T.FIL", platform::kDiskFull, 1033},
        {"the flush after a write", FileOperation::kFlush, 1, EIO,
         [&](DataFiles& f) { f.write(kSlot, 1, record); }, "T.FIL", platform::kDiskMediaError,
         1034},
        {"a read", FileOperation::kRead, 1, EIO, [&](DataFiles& f) { f.read(kSlot, 2, into); },
         "T.FIL", platform::kDiskMediaError, 1032},
        {"a re-open", FileOperation::kOpen, 1, EACCES, [&](DataFiles& f) { f.reopen(kSlot); },
         "T.FIL", platform::kDiskWriteProtect, 1031},
        {"a record lock", FileOperation::kLock, 1, ENOLCK,
         [&](DataFiles& f) { RecordLock lock(f, kSlot, 1); }, "T.FIL", platform::kDiskMediaError,
         1033},
        {"the turn of a write that grows the file", FileOperation::kLock, 1, EDEADLK,
         [&](DataFiles& f) { f.write(kSlot, 5, record); }, "T.FIL", platform::kDiskMediaError,
         1033},
        {"a text file's rename", FileOperation::kRename, 1, EROFS,
         [&](DataFiles& f) { f.writeLines("T.DTA", lines); }, "T.DTA", platform::kDiskWriteProtect,
         1106},
        {"a text file's flush", FileOperation::kFlush, 1, ENOSPC,
         [&](DataFiles& f) { f.writeLines("T.DTA", lines); }, "T.DTA", platform::kDiskFull, 1106},
        {"a text file's read", FileOperation::kRead, 1, EIO,
         [&](DataFiles& f) { f.readLines("T.DTA"); }, "T.DTA", platform::kDiskMediaError, 1105},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.write("T.FIL", "one     two     ");
        dir.write("T.DTA", "one\r\ntwo\r\n");
        platform::PosixFileSystem machine;
        platform::FaultInjectingFileSystem faulty(machine);
        platform::ErrorContext errors;
        // The true selects network use, under which locks are taken; without it the lock cases
        // would have nothing to fail.
        DataFiles files(faulty, dir.prefix(), true, errors);
        files.open(kSlot, "T.FIL", kLength);

        // Armed after the open above, so that the open inside the re-open case counts as the
        // first.
        faulty.failOperation(c.kind, c.nth, c.error);
        try {
            c.action(files);
            ADD_FAILURE() << c.what << ": no run-time error";
        } catch (const platform::RunError& e) {
            EXPECT_EQ(e.code(), c.code) << c.what;
            EXPECT_EQ(e.location(), c.location) << c.what;
            EXPECT_EQ(errors.recordedFile, dir.prefix() + c.file) << c.what;
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << c.what;
        }
        // A writeLines that fails at its flush or its rename must leave the old text whole, not
        // cut short or half replaced.
        EXPECT_EQ(dir.read("T.DTA"), "one\r\ntwo\r\n") << c.what;
        // Only record 2 is compared, because some actions succeed in writing record 1 before they
        // fail.
        EXPECT_EQ(dir.read("T.FIL").substr(kLength, kLength), "two     ") << c.what;
    }
}

}  // namespace
}  // namespace reelkeep::data
