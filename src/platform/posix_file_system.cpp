/*
 * Implements the file system interface on POSIX calls, with failures mostly thrown as FileError
 * carrying the errno value and the path or operation. Opening a path yields a file object that
 * owns its descriptor and does reads, writes and byte-range locks at explicit offsets, so no
 * shared file position is involved. Calls that a signal interrupts during transfers and locking
 * are repeated. The folder operations work on paths and keep no state between calls.
 */
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace reelkeep::platform {

namespace {

// An empty name stands for the current directory, which opendir and open would not accept as an
// empty string.
const char* folderPath(const std::string& folder) {
    return folder.empty() ? "." : folder.c_str();
}

[[noreturn]] void failWith(int error, const std::string& what) {
    throw FileError(error, what);
}

[[noreturn]] void fail(const std::string& what) {
    failWith(errno, what);
}

// A lock request on a byte range of a file, counted from its start.
struct flock byteRange(short type, long long start, long long length) {
    // Zeroed first because open file description locks require l_pid to be 0.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(start);
    // By fcntl's rules a length of 0 reaches from the start to the end of the file, however far it
    // grows.
    lock.l_len = static_cast<off_t>(length);
    return lock;
}

int openFlags(OpenMode mode) {
    switch (mode) {
        case OpenMode::kExisting:
            return O_RDWR;
        case OpenMode::kReadOnly:
            return O_RDONLY;
        case OpenMode::kCreate:
            return O_RDWR | O_CREAT;
        case OpenMode::kReplace:
            return O_RDWR | O_CREAT | O_TRUNC;
    }
    return O_RDONLY;
}

class PosixFile final : public OpenFile {
  public:
    // Takes ownership of the descriptor; the destructor closes it unless close() has already done
    // so.
    explicit PosixFile(int fd) : fd_(fd) {}
    ~PosixFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    long long size() override { return info().st_size; }

    // Returns fewer bytes than asked for when the file ends first, and 0 when the offset is at or
    // past the end.
    std::size_t readAt(long long offset, std::span<char> into) override {
        return transfer("read", into.size(), [&](std::size_t done) {
            return ::pread(fd_, into.data() + done, into.size() - done, at(offset, done));
        });
    }

    void writeAt(long long offset, std::span<const char> bytes) override {
        const std::size_t done = transfer("write", bytes.size(), [&](std::size_t written) {
            return ::pwrite(fd_, bytes.data() + written, bytes.size() - written,
                            at(offset, written));
        });
        // A disk that takes nothing more without saying why.
        if (done < bytes.size()) failWith(EIO, "write");
    }

    void flush() override {
        // fdatasync waits for the data and the metadata needed to read it back, such as a new
        // size, but may leave out timestamps.
        if (::fdatasync(fd_) != 0) fail("flush");
    }

    void lock(long long start, long long length) override { waitForLock(F_WRLCK, start, length); }

    void lockShared(long long start, long long length) override {
        waitForLock(F_RDLCK, start, length);
    }

    bool tryLock(long long start, long long length) override {
        return lockIfFree(F_WRLCK, start, length);
    }

    bool tryLockShared(long long start, long long length) override {
        return lockIfFree(F_RDLCK, start, length);
    }

    void unlock(long long start, long long length) override {
        // F_OFD locks belong to the open file description, not to the process. Two separate opens
        // of one file therefore conflict even within one process, and closing some other
        // descriptor of the file does not drop the lock.
        struct flock request = byteRange(F_UNLCK, start, length);
        ::fcntl(fd_, F_OFD_SETLK, &request);
    }

    std::unique_ptr<OpenFile> duplicate() override {
        // The copy shares the open file description, and with it the locks: a range locked through
        // one object does not block the other, and closing one leaves the locks in place while the
        // other is open.
        const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) fail("duplicate");
        return std::make_unique<PosixFile>(fd);
    }

    // Device and inode together identify a file, so two paths or hard links to the same file
    // compare equal.
    FileIdentity identity() override {
        const struct stat found = info();
        return {static_cast<std::uint64_t>(found.st_dev), static_cast<std::uint64_t>(found.st_ino)};
    }

    void setPermissions(unsigned permissions) override {
        if (::fchmod(fd_, static_cast<mode_t>(permissions)) != 0) fail("set permissions");
    }

    void close() override {
        const int fd = fd_;
        // Cleared before the call so that the destructor does not close the number again, even
        // when this throws; by then it could belong to another file.
        fd_ = -1;
        if (::close(fd) != 0) fail("close");
    }

  private:
    void waitForLock(short type, long long start, long long length) {
        struct flock request = byteRange(type, start, length);
        // F_OFD_SETLKW sleeps until the range is free; a signal can end the sleep early, and then
        // the request is made again.
        while (::fcntl(fd_, F_OFD_SETLKW, &request) != 0) {
            if (errno != EINTR) fail("lock");
        }
    }

    bool lockIfFree(short type, long long start, long long length) {
        struct flock request = byteRange(type, start, length);
        while (::fcntl(fd_, F_OFD_SETLK, &request) != 0) {
            // Both codes mean that another holder has a conflicting lock, which is an answer here
            // and not an error.
            if (errno == EAGAIN || errno == EACCES) return false;
            if (errno != EINTR) fail("lock");
        }
        return true;
    }

    static off_t at(long long offset, std::size_t done) {
        return static_cast<off_t>(offset) + static_cast<off_t>(done);
    }

    // Runs a read or write call until `size` bytes are through or it moves
    // no more (the end of the file); the bytes moved.
    template <typename Call>
    static std::size_t transfer(const char* what, std::size_t size, Call call) {
        // A call may move less than asked. With 100 bytes wanted and 60 moved, the next call gets
        // done = 60 and asks for the remaining 40 at offset + 60.
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = call(done);
            if (n < 0) {
                if (errno == EINTR) continue;
                fail(what);
            }
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    struct stat info() const {
        struct stat found {};
        if (::fstat(fd_, &found) != 0) fail("status");
        return found;
    }

    int fd_;
};

}  // namespace

std::unique_ptr<OpenFile> PosixFileSystem::open(const std::string& path, OpenMode mode) {
    // The mode 0666 matters just when the file is created, and the process umask is taken off it.
    // O_CLOEXEC keeps the descriptor out of programs started later.
    const int fd = ::open(path.c_str(), openFlags(mode) | O_CLOEXEC, 0666);
    if (fd < 0) fail(path);
    // The object takes the descriptor before the checks, so a throw from them closes it.
    auto file = std::make_unique<PosixFile>(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) fail(path);
    // A directory can be opened for reading, so it has to be turned away here; for writing, open
    // itself fails.
    if (S_ISDIR(info.st_mode)) failWith(EISDIR, path);
    return file;
}

PathStatus PosixFileSystem::status(const std::string& path) {
    struct stat info {};
    // A failed lookup is reported in the result instead of thrown, so a caller can ask about a
    // path that may not exist.
    if (::stat(path.c_str(), &info) != 0) return PathStatus{errno};
    PathStatus found;
    found.kind = S_ISREG(info.st_mode)   ? PathStatus::Kind::kFile
                 : S_ISDIR(info.st_mode) ? PathStatus::Kind::kDirectory
                                         : PathStatus::Kind::kOther;
    // The mask drops the file type bits and keeps the permissions with the set-user-ID,
    // set-group-ID and sticky bits.
    found.permissions = static_cast<unsigned>(info.st_mode & 07777);
    return found;
}

std::vector<std::string> PosixFileSystem::list(const std::string& folder) {
    DIR* dir = ::opendir(folderPath(folder));
    if (dir == nullptr) fail(folder);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

void PosixFileSystem::rename(const std::string& from, const std::string& to) {
    // An existing file at the target is replaced in one step, so others see either the old file or
    // the new one.
    if (::rename(from.c_str(), to.c_str()) != 0) fail(from);
}

void PosixFileSystem::remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) fail(path);
}

void PosixFileSystem::makeDirectories(const std::string& path) {
    std::error_code error;
    // Folders that already exist are no error, and missing parents are created along the way.
    std::filesystem::create_directories(path, error);
    if (error) failWith(error.value(), path);
}

std::string PosixFileSystem::makeUniqueFolder(const std::string& prefix) {
    std::string pattern = prefix + "XXXXXX";
    // mkdtemp overwrites the six X in place with characters that make the name unused, and creates
    // the folder with access for its owner alone.
    if (::mkdtemp(pattern.data()) == nullptr) fail(prefix);
    return pattern;
}

void PosixFileSystem::removeTree(const std::string& path) {
    // Errors are dropped: removal is attempted without reporting what stayed behind.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void PosixFileSystem::syncDirectory(const std::string& path) {
    // Syncing a folder makes its entries durable, such as a file just created or renamed in it;
    // syncing the file alone does not promise that.
    const int fd = ::open(folderPath(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fail(path);
    const bool synced = ::fsync(fd) == 0;
    // Saved before close, which may change errno.
    const int error = errno;
    ::close(fd);
    if (!synced) failWith(error, path);
}

}  // namespace reelkeep::platform
