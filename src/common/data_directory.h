#pragma once
// Whether a program can work on its data directory, found out before its
// screen opens: a directory that is not there, holds no KEYS.FIL, or cannot
// be read or written as the program needs gets one line that names the
// directory, the reason and the fix, instead of an error screen the clerk
// cannot act on. A program that writes in single-user mode also holds the
// directory for itself (data/directory_lock.h).

#include <optional>
#include <string>

#include "common/handoff.h"
#include "data/directory_lock.h"
#include "platform/file_system.h"

namespace reelkeep::common {

// What a program does with its data directory: a property of the program.
enum class DataUse {
    kShowsOnly,  // names it (the diagnostic program): it must be there
    kReads,      // reads the data files: a read-only directory will do
    kWrites,     // changes them: the directory and KEYS.FIL must be writable
};

// The directory as the user knows it: the directory text without its
// trailing "/", the current directory's full path for an empty one.
std::string shownDirectory(const std::string& directory);

// Why the program cannot use `directory` (a directory text) as it needs,
// in one line with the fix; nullopt when it can.
std::optional<std::string> dataDirectoryProblem(platform::FileSystem& files,
                                                const std::string& directory, DataUse use);

// "patr (process 4242 on front)": who holds a directory.
std::string describeUser(const data::DirectoryUser& user);

struct DataDirectoryClaim {
    // Held while the program runs: only for a program that writes in
    // single-user mode.
    std::optional<data::DirectoryLock> lock;
    // Why the program may not start, in one line; empty when it may.
    std::string problem;
};

// Checks the block's data directory for the program (`self`, using it as
// `use`) and, for a program that writes without network sharing, takes the
// directory's lock. A program holding it already is named in the problem,
// with the setting that lets several programs share the directory.
DataDirectoryClaim claimDataDirectory(platform::FileSystem& files, const HandOffBlock& block,
                                      DataUse use, const data::DirectoryUser& self);

}  // namespace reelkeep::common
