/*
 * Keeps files in a map and folders in a set, both keyed by path, and hands out handles that work
 * directly on a file's bytes. Handles share ownership of the Content, so a write through one is
 * seen by the others on it, and a handle stays usable after its path is removed or renamed. Folder
 * paths are stored without a trailing slash, with "" as the top. Failures are thrown as FileError
 * with an errno value, except in status, which returns it.
 */
#include "memory_file_system.h"

#include <algorithm>
#include <cerrno>

namespace reelkeep::fuzz {

namespace {

using platform::FileError;

// A path without a slash lies in the top folder: "a/b" gives "a", and "b" gives "".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string withoutTrailingSlash(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

class MemoryFile final : public platform::OpenFile {
  public:
    explicit MemoryFile(std::shared_ptr<MemoryFileSystem::Content> content)
        : content_(std::move(content)) {}

    long long size() override { return static_cast<long long>(content_->bytes.size()); }
    std::size_t readAt(long long offset, std::span<char> into) override {
        const std::string& bytes = content_->bytes;
        const auto start = static_cast<std::size_t>(offset);
        // Nothing is read from the end on, and the test keeps the subtraction below from wrapping.
        // Reading 8 bytes at offset 6 of a 10-byte file returns 4.
        if (start >= bytes.size()) return 0;
        const std::size_t count = std::min(into.size(), bytes.size() - start);
        std::copy_n(bytes.data() + start, count, into.data());
        return count;
    }
    void writeAt(long long offset, std::span<const char> bytes) override {
        std::string& file = content_->bytes;
        const auto start = static_cast<std::size_t>(offset);
        // A write beyond the end fills the gap with zeros: 4 bytes at offset 20 of a 10-byte file
        // make it 24 long, with bytes 10 to 19 zero.
        if (file.size() < start + bytes.size()) file.resize(start + bytes.size(), '\0');
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(start));
    }
    void flush() override {}
    void lock(long long, long long) override {}
    void lockShared(long long, long long) override {}
    bool tryLock(long long, long long) override { return true; }
    bool tryLockShared(long long, long long) override { return true; }
    void unlock(long long, long long) override {}
    std::unique_ptr<OpenFile> duplicate() override {
        return std::make_unique<MemoryFile>(content_);
    }
    platform::FileIdentity identity() override { return {0, content_->inode}; }
    void setPermissions(unsigned permissions) override { content_->permissions = permissions; }
    void close() override {}

  private:
    std::shared_ptr<MemoryFileSystem::Content> content_;
};

}  // namespace

void MemoryFileSystem::clear() {
    files_.clear();
    folders_ = {""};
}

// Putting a path again gives it a new Content with default permissions, so handles opened earlier
// keep the old bytes. The inode counter runs on through clear, which keeps identities distinct
// between inputs.
void MemoryFileSystem::put(std::string_view path, std::string_view bytes) {
    auto content = std::make_shared<Content>();
    content->bytes = bytes;
    content->inode = nextInode_++;
    files_[std::string(path)] = std::move(content);
}

std::string MemoryFileSystem::contents(std::string_view path) const {
    const auto found = files_.find(path);
    return found == files_.end() ? std::string() : found->second->bytes;
}

std::unique_ptr<platform::OpenFile> MemoryFileSystem::open(const std::string& path,
                                                           platform::OpenMode mode) {
    if (folders_.contains(withoutTrailingSlash(path))) throw FileError(EISDIR, path);
    const auto found = files_.find(path);
    // kReplace starts an empty file even where one exists, while kCreate does so only when none is
    // there.
    const bool creates = mode == platform::OpenMode::kReplace ||
                         (mode == platform::OpenMode::kCreate && found == files_.end());
    if (creates) {
        if (!folders_.contains(folderOf(path))) throw FileError(ENOENT, path);
        put(path, "");
        return std::make_unique<MemoryFile>(files_.at(path));
    }
    if (found == files_.end()) throw FileError(ENOENT, path);
    return std::make_unique<MemoryFile>(found->second);
}

platform::PathStatus MemoryFileSystem::status(const std::string& path) {
    using Kind = platform::PathStatus::Kind;
    if (const auto found = files_.find(path); found != files_.end())
        return {0, Kind::kFile, found->second->permissions};
    if (folders_.contains(withoutTrailingSlash(path))) return {0, Kind::kDirectory, 0755};
    return {ENOENT, Kind::kNone, 0};
}

std::vector<std::string> MemoryFileSystem::list(const std::string& folder) {
    const std::string base = withoutTrailingSlash(folder);
    if (!folders_.contains(base)) throw FileError(ENOENT, folder);
    std::vector<std::string> names;
    auto take = [&](const std::string& path) {
        // The top folder's own entry "" would otherwise be listed as lying inside itself.
        if (path.empty() || folderOf(path) != base) return;
        names.push_back(base.empty() ? path : path.substr(base.size() + 1));
    };
    for (const auto& [path, content] : files_) take(path);
    for (const std::string& path : folders_) take(path);
    return names;
}

void MemoryFileSystem::rename(const std::string& from, const std::string& to) {
    const auto found = files_.find(from);
    if (found == files_.end()) throw FileError(ENOENT, from);
    // This pointer keeps the Content alive across the erase. A file already at the new path is
    // replaced.
    std::shared_ptr<Content> content = found->second;
    files_.erase(found);
    files_[to] = std::move(content);
}

void MemoryFileSystem::remove(const std::string& path) {
    if (files_.erase(path) == 0 && folders_.erase(withoutTrailingSlash(path)) == 0)
        throw FileError(ENOENT, path);
}

void MemoryFileSystem::makeDirectories(const std::string& path) {
    // Walks upward from the deepest folder: "a/b/c" adds "a/b/c", "a/b" and "a", then stops at the
    // top.
    for (std::string folder = withoutTrailingSlash(path); !folder.empty();
         folder = folderOf(folder))
        folders_.insert(folder);
}

std::string MemoryFileSystem::makeUniqueFolder(const std::string& prefix) {
    // The first call adds 100000 to the prefix, the next 100001, and clear does not restart the
    // count.
    const std::string path = prefix + std::to_string(100000 + nextFolder_++);
    makeDirectories(path);
    return path;
}

void MemoryFileSystem::removeTree(const std::string& path) {
    const std::string base = withoutTrailingSlash(path);
    // The slash after the base keeps siblings: removing "a" takes "a/x" but leaves "ab".
    std::erase_if(files_, [&](const auto& entry) { return entry.first.starts_with(base + "/"); });
    std::erase_if(folders_, [&](const std::string& folder) {
        return folder == base || folder.starts_with(base + "/");
    });
}

}  // namespace reelkeep::fuzz
