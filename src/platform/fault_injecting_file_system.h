#pragma once
// A file system for tests that fails chosen operations: it passes every call
// on to another file system (the machine's own, over a scratch directory)
// and counts the operations by kind, and the n-th operation of a kind can be
// made to fail with a chosen errno instead of reaching the files. So a test
// shows what a program does when the disk fills up at its third write, or a
// flush fails, without needing a disk that does.
//
// The files it opens report to it, so it must outlive them.

#include <array>
#include <cstddef>
#include <map>

#include "platform/file_system.h"

namespace reelkeep::platform {

enum class FileOperation {
    kOpen,
    kRead,    // a read of an open file
    kWrite,   // a write to an open file
    kFlush,   // a flush of an open file, or of a folder's entries
    kLock,    // taking a lock (giving one back never fails)
    kRename,  // renaming a file into place
};
inline constexpr std::size_t kFileOperationKinds = 6;

class FaultInjectingFileSystem final : public FileSystem {
  public:
    explicit FaultInjectingFileSystem(FileSystem& files) : files_(files) {}

    // The `nth` operation of the kind from now on (1: the next one) fails
    // with `error` and does nothing. Several failures can be waiting.
    void failOperation(FileOperation kind, int nth, int error);
    // Operations of the kind so far, the failed ones included.
    int count(FileOperation kind) const;

    std::unique_ptr<OpenFile> open(const std::string& path, OpenMode mode) override;
    PathStatus status(const std::string& path) override;
    std::vector<std::string> list(const std::string& folder) override;
    void rename(const std::string& from, const std::string& to) override;
    void remove(const std::string& path) override;
    void makeDirectories(const std::string& path) override;
    std::string makeUniqueFolder(const std::string& prefix) override;
    void removeTree(const std::string& path) override;
    void syncDirectory(const std::string& path) override;

    // Counts an operation of the kind and throws when it is one to fail.
    void attempt(FileOperation kind);

  private:
    FileSystem& files_;
    std::array<int, kFileOperationKinds> counts_{};
    // By kind and the count at which it fails: the errno.
    std::map<std::pair<FileOperation, int>, int> failures_;
};

}  // namespace reelkeep::platform
