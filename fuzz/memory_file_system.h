#pragma once
// A data directory held in memory, for the fuzz targets: each input becomes
// a handful of files, and the programs' readers and checks run on them at
// memory speed instead of paying a system call for every open, look-up and
// read. One process, one workstation: locks are always given.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace reelkeep::fuzz {

class MemoryFileSystem final : public platform::FileSystem {
  public:
    // Takes away every file and folder but the top one ("").
    void clear();
    void put(std::string_view path, std::string_view bytes);
    // The file's bytes; empty when there is none.
    std::string contents(std::string_view path) const;

    std::unique_ptr<platform::OpenFile> open(const std::string& path,
                                             platform::OpenMode mode) override;
    platform::PathStatus status(const std::string& path) override;
    std::vector<std::string> list(const std::string& folder) override;
    void rename(const std::string& from, const std::string& to) override;
    void remove(const std::string& path) override;
    void makeDirectories(const std::string& path) override;
    std::string makeUniqueFolder(const std::string& prefix) override;
    void removeTree(const std::string& path) override;
    void syncDirectory(const std::string&) override {}

    // A file's bytes and what tells it apart from every other file.
    struct Content {
        std::string bytes;
        std::uint64_t inode = 0;
        unsigned permissions = 0644;
    };

  private:
    std::map<std::string, std::shared_ptr<Content>, std::less<>> files_;
    std::set<std::string, std::less<>> folders_{""};
    std::uint64_t nextInode_ = 1;
    unsigned nextFolder_ = 0;
};

}  // namespace reelkeep::fuzz
