#pragma once
// A fresh data directory: what a store starts with before its first
// customer and its first tape.

#include <array>
#include <string>

#include "data/access.h"
#include "data/store_counters.h"
#include "tools/starter_files.h"

namespace reelkeep::tools {

inline constexpr int kDefaultStores = 1;
inline constexpr long kDefaultCapacity = 1000;

// The capacity of stores 1-4; below 1 the store is closed and has no
// customer files.
using StoreCapacities = std::array<long, data::kStores>;

// Makes `directory` ready to take a new data directory: creates it (and
// its parents) when missing. One that already holds files of a data
// directory is refused (ToolError) unless `force` is given, in which case
// those files are replaced; no other file in it is touched. Returns whether
// the directory was created.
bool prepareDataDirectory(platform::FileSystem& fileSystem, const std::string& directory,
                          bool force);

// A data directory being written: unless it is kept, leaving the scope (a
// failed write: a full disk, an I/O error) takes away what was made, so no
// half-made data directory stays behind. A directory that was created for
// it is removed whole; in one that was there before, the data directory's
// files are removed and every other file is left alone.
class DataDirectoryUnderway {
  public:
    DataDirectoryUnderway(platform::FileSystem& fileSystem, std::string directory, bool created)
        : fileSystem_(fileSystem), directory_(std::move(directory)), created_(created) {}
    ~DataDirectoryUnderway();
    DataDirectoryUnderway(const DataDirectoryUnderway&) = delete;
    DataDirectoryUnderway& operator=(const DataDirectoryUnderway&) = delete;

    void keep() { kept_ = true; }

  private:
    platform::FileSystem& fileSystem_;
    std::string directory_;
    bool created_;
    bool kept_ = false;
};

// Writes every file of a fresh data directory: for each open store its
// customer files of capacity cells marked empty and its name and phone
// indexes with every slot unused; KEYS.FIL with the store counters and no
// copies or titles in use; empty copy, title, player, miscellaneous and
// merchandise files; and the starter files.
void writeFreshDataDirectory(data::DataFiles& files, const StoreCapacities& capacities,
                             const StarterFiles& starter);

struct InitRequest {
    std::string directory;
    int stores = kDefaultStores;       // stores 1 to this are open
    long capacity = kDefaultCapacity;  // cells of each open store
    bool force = false;
};

// `today` is MM-DD-YYYY: the day every counting period starts from.
// Returns what was made, in a line for the user. When a write fails, what
// was made is taken away again (see DataDirectoryUnderway) and the failure
// is thrown on.
std::string initDataDirectory(platform::FileSystem& fileSystem, const InitRequest& request,
                              const std::string& today);

}  // namespace reelkeep::tools
