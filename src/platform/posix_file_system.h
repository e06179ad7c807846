#pragma once
// The machine's own files, through the POSIX calls. Locks are open file
// description locks (F_OFD_SETLKW), which hold between the workstations of
// a file system that keeps POSIX record locks for all of them (a local
// disk, NFS version 4, an SMB mount with POSIX locks). A flush is
// fdatasync(). Every file is opened close-on-exec, so a program started from
// this one holds none of them.

#include "platform/file_system.h"

namespace reelkeep::platform {

class PosixFileSystem final : public FileSystem {
  public:
    std::unique_ptr<OpenFile> open(const std::string& path, OpenMode mode) override;
    PathStatus status(const std::string& path) override;
    std::vector<std::string> list(const std::string& folder) override;
    void rename(const std::string& from, const std::string& to) override;
    void remove(const std::string& path) override;
    void makeDirectories(const std::string& path) override;
    std::string makeUniqueFolder(const std::string& prefix) override;
    void removeTree(const std::string& path) override;
    void syncDirectory(const std::string& path) override;
};

}  // namespace reelkeep::platform
