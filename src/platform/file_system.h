#pragma once
// The files of a data directory, as the machine keeps them. Every open,
// read, write, flush, lock, rename and directory lookup of the data layer and
// the tools goes through a FileSystem, so that a test can put one in its
// place that fails a chosen operation (see fault_injecting_file_system.h).
//
// Paths are used as given (relative ones from the current directory; an
// empty folder path is the current directory itself). A
// failure is thrown as a FileError carrying the system's errno; what the
// failure means to the program (the run-time error, the location, the file
// named on the error screen) is for the caller to say.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace reelkeep::platform {

class FileError : public std::system_error {
  public:
    FileError(int error, const std::string& what)
        : std::system_error(error, std::generic_category(), what) {}
    int error() const { return code().value(); }
};

// The running process as other workstations of a shared directory can tell
// it: the host's name and the process number.
struct ProcessIdentity {
    std::string host;
    long process = 0;
};
ProcessIdentity thisProcess();

enum class OpenMode {
    kExisting,  // read and write an existing file; a missing one fails (ENOENT)
    kReadOnly,  // read an existing file (a program that never writes it)
    kCreate,    // read and write, creating the file when it is missing
    kReplace,   // read and write a new empty file in place of any old one
};

// Tells whether two open files are the same file on disk.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

// What lies at a path. `error` is the errno of looking at it: ENOENT when
// nothing is there, 0 when something is.
struct PathStatus {
    enum class Kind { kNone, kFile, kDirectory, kOther };
    int error = 0;
    Kind kind = Kind::kNone;
    unsigned permissions = 0;  // the mode's permission bits (07777)

    bool found() const { return error == 0; }
    bool isFile() const { return kind == Kind::kFile; }
    bool isDirectory() const { return kind == Kind::kDirectory; }
};

// An open file. Closing happens when it ends (quietly); close() reports a
// failure of the close itself.
class OpenFile {
  public:
    virtual ~OpenFile() = default;

    virtual long long size() = 0;
    // Fills `into` from `offset` on; fewer bytes (the count is returned) only
    // where the file ends.
    virtual std::size_t readAt(long long offset, std::span<char> into) = 0;
    // Writes all of `bytes` at `offset`.
    virtual void writeAt(long long offset, std::span<const char> bytes) = 0;
    // What was written is on the disk when this returns.
    virtual void flush() = 0;
    // An exclusive lock on a byte range, waiting while another open file
    // holds any of it. The lock belongs to the open file, not to the
    // process: two opens of one file in one process exclude each other, and
    // a duplicate holds the same locks.
    virtual void lock(long long start, long long length) = 0;
    // A shared lock on a byte range, waiting while another open file holds
    // any of it exclusively; the shared locks of others do not stand in its
    // way.
    virtual void lockShared(long long start, long long length) = 0;
    // An exclusive lock on a byte range when no other open file holds any of
    // it; false, with nothing locked, when one does. Never waits.
    virtual bool tryLock(long long start, long long length) = 0;
    // A shared lock on a byte range when no other open file holds any of it
    // exclusively; false, with nothing locked, when one does. Never waits.
    virtual bool tryLockShared(long long start, long long length) = 0;
    // Never fails: a lock that cannot be given back ends with the file.
    virtual void unlock(long long start, long long length) = 0;
    // The same open file once more (sharing its position and locks), which
    // stays usable when this one is closed.
    virtual std::unique_ptr<OpenFile> duplicate() = 0;
    virtual FileIdentity identity() = 0;
    virtual void setPermissions(unsigned permissions) = 0;
    virtual void close() = 0;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Opening a directory fails (EISDIR), whatever the mode.
    virtual std::unique_ptr<OpenFile> open(const std::string& path, OpenMode mode) = 0;
    // Never throws: a path that cannot be looked at has the errno in it.
    virtual PathStatus status(const std::string& path) = 0;
    // The names in a folder, without "." and "..", in no particular order.
    virtual std::vector<std::string> list(const std::string& folder) = 0;
    // Puts `from` in place of `to` at once: a reader of `to` sees the old
    // file or the new one.
    virtual void rename(const std::string& from, const std::string& to) = 0;
    virtual void remove(const std::string& path) = 0;
    // The folder and every missing folder above it.
    virtual void makeDirectories(const std::string& path) = 0;
    // A new folder, readable by its owner only, named `prefix` and six
    // characters that make it unique; its path.
    virtual std::string makeUniqueFolder(const std::string& prefix) = 0;
    // A folder and everything in it, as far as it can go; never throws.
    virtual void removeTree(const std::string& path) = 0;
    // The folder's entries (names just made or renamed) are on the disk.
    virtual void syncDirectory(const std::string& path) = 0;

    // The path to use for `path`: itself, or, when nothing is there, the
    // entry of its folder whose name differs only in letter case (a data
    // directory copied from a DOS disk has lower-case names).
    std::string resolveCase(const std::string& path);
    // The whole file.
    std::string readWhole(const std::string& path);
    // Replaces the file with `content` at once: the new file is written
    // beside it as NAME.~host-pid (no other workstation or process writes a
    // copy of that name), given the old file's permissions, put on the disk
    // and renamed over it. Whatever fails, the copy goes and the old file
    // stays as it was.
    void replaceWhole(const std::string& path, std::string_view content);
};

}  // namespace reelkeep::platform
