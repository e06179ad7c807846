#pragma once
// One program at a time on a data directory without network sharing. A
// program that writes the data files in single-user mode takes no record
// locks, so two of them on one directory could give out the same customer
// cell twice; the one that starts second must refuse instead. The first one
// holds an exclusive lock on the directory's lock file for as long as it
// runs (an open-file-description lock, so it goes with the process however
// that ends, and with an exec into the next program of the suite), and
// writes into the file who it is, so the one refused can name it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace reelkeep::data {

inline constexpr std::string_view kDirectoryLockFile = "REELKEEP.LCK";

// A program working on a data directory: its command name, process and host.
struct DirectoryUser {
    std::string program;
    long process = 0;
    std::string host;
};

class DirectoryLock {
  public:
    // Opens the lock file of `directory` (a directory text: empty or ending
    // in "/"), making it when missing; a failure is a platform::FileError.
    DirectoryLock(platform::FileSystem& files, const std::string& directory);

    // Takes the lock and signs the file with `self`; when another holds the
    // lock, takes nothing and tells who that is (as far as the file says).
    std::optional<DirectoryUser> take(const DirectoryUser& self);

  private:
    std::unique_ptr<platform::OpenFile> file_;
};

}  // namespace reelkeep::data
