/*
 * Wraps another file system and the files it opens, counting chosen operations and throwing a
 * FileError for those set to fail. Both wrappers go through attempt(), which holds the shared
 * counts and the waiting failures, before they pass the call on, so a failed operation never
 * reaches the real files. The counts run across all files opened here, not per file.
 */
#include "platform/fault_injecting_file_system.h"

#include <stdexcept>

namespace reelkeep::platform {

namespace {

// The enumerators' values are the positions in counts_, so a new kind also needs
// kFileOperationKinds raised.
std::size_t indexOf(FileOperation kind) {
    return static_cast<std::size_t>(kind);
}

// An open file whose reads, writes, flushes and locks are counted and may
// fail.
class FaultInjectingFile final : public OpenFile {
  public:
    FaultInjectingFile(std::unique_ptr<OpenFile> file, FaultInjectingFileSystem& owner)
        : file_(std::move(file)), owner_(owner) {}

    long long size() override { return file_->size(); }
    std::size_t readAt(long long offset, std::span<char> into) override {
        owner_.attempt(FileOperation::kRead);
        return file_->readAt(offset, into);
    }
    void writeAt(long long offset, std::span<const char> bytes) override {
        owner_.attempt(FileOperation::kWrite);
        file_->writeAt(offset, bytes);
    }
    void flush() override {
        owner_.attempt(FileOperation::kFlush);
        file_->flush();
    }
    void lock(long long start, long long length) override {
        owner_.attempt(FileOperation::kLock);
        file_->lock(start, length);
    }
    void lockShared(long long start, long long length) override {
        owner_.attempt(FileOperation::kLock);
        file_->lockShared(start, length);
    }
    bool tryLock(long long start, long long length) override {
        // An injected failure comes out as an exception; false still means only that another open
        // file holds the range.
        owner_.attempt(FileOperation::kLock);
        return file_->tryLock(start, length);
    }
    bool tryLockShared(long long start, long long length) override {
        owner_.attempt(FileOperation::kLock);
        return file_->tryLockShared(start, length);
    }
    void unlock(long long start, long long length) override { file_->unlock(start, length); }
    std::unique_ptr<OpenFile> duplicate() override {
        // The duplicate is wrapped too, or its reads and writes would escape the counting.
        // Duplicating is itself not counted.
        return std::make_unique<FaultInjectingFile>(file_->duplicate(), owner_);
    }
    FileIdentity identity() override { return file_->identity(); }
    void setPermissions(unsigned permissions) override { file_->setPermissions(permissions); }
    void close() override { file_->close(); }

  private:
    std::unique_ptr<OpenFile> file_;
    FaultInjectingFileSystem& owner_;
};

}  // namespace

void FaultInjectingFileSystem::failOperation(FileOperation kind, int nth, int error) {
    if (nth < 1) throw std::invalid_argument("operations are counted from 1");
    // The relative number is stored as an absolute one: after 2 writes, nth = 3 waits for write 5.
    // Setting the same operation again replaces its error.
    failures_[{kind, counts_[indexOf(kind)] + nth}] = error;
}

int FaultInjectingFileSystem::count(FileOperation kind) const {
    return counts_[indexOf(kind)];
}

void FaultInjectingFileSystem::attempt(FileOperation kind) {
    // Counted before the lookup, so a failed operation uses up its number and a retry gets the
    // next one.
    const int number = ++counts_[indexOf(kind)];
    const auto failure = failures_.find({kind, number});
    if (failure == failures_.end()) return;
    const int error = failure->second;
    // Each failure strikes once. The error is copied out first because erasing ends the iterator.
    failures_.erase(failure);
    throw FileError(error, "injected failure");
}

std::unique_ptr<OpenFile> FaultInjectingFileSystem::open(const std::string& path, OpenMode mode) {
    // Comes before the real open, so a failed kReplace leaves the old file with its content.
    attempt(FileOperation::kOpen);
    return std::make_unique<FaultInjectingFile>(files_.open(path, mode), *this);
}

PathStatus FaultInjectingFileSystem::status(const std::string& path) {
    return files_.status(path);
}

std::vector<std::string> FaultInjectingFileSystem::list(const std::string& folder) {
    return files_.list(folder);
}

void FaultInjectingFileSystem::rename(const std::string& from, const std::string& to) {
    attempt(FileOperation::kRename);
    files_.rename(from, to);
}

void FaultInjectingFileSystem::remove(const std::string& path) {
    // Not counted, so when replaceWhole() removes its copy after an injected failure, no count
    // moves and no second injected failure can strike.
    files_.remove(path);
}

void FaultInjectingFileSystem::makeDirectories(const std::string& path) {
    files_.makeDirectories(path);
}

std::string FaultInjectingFileSystem::makeUniqueFolder(const std::string& prefix) {
    return files_.makeUniqueFolder(prefix);
}

void FaultInjectingFileSystem::removeTree(const std::string& path) {
    files_.removeTree(path);
}

void FaultInjectingFileSystem::syncDirectory(const std::string& path) {
    // Shares the flush count with the open files: flushing a file and then syncing its folder are
    // two flushes, and nth = 2 set beforehand fails the second.
    attempt(FileOperation::kFlush);
    files_.syncDirectory(path);
}

}  // namespace reelkeep::platform
