/*
 * Builds a store's name and phone indexes anew from the live cells of customer file A.
 * rebuildStoreIndexes takes a hold on the whole store, reads the live customers into memory, files
 * them in two tables, writes both into a WorkFolder, flushes them and renames them over the old
 * ones. The old index files are untouched until the renames, so a full table or a failed write
 * costs nothing. Flushing has to come before renaming, or a file could be in place before its
 * contents had reached the disk.
 */
#include "tools/reindex.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "data/customers.h"
#include "data/indexes.h"
#include "data/store_hold.h"
#include "tools/tool_error.h"

namespace reelkeep::tools {

namespace {

// The data directory as the messages name it.
std::string shownDirectory(const std::string& directoryPrefix) {
    // An empty prefix stands for the current directory, and "." also gives removeStale a directory
    // to list.
    return directoryPrefix.empty() ? std::string(".") : directoryPrefix;
}

// A folder of its own inside the data directory for the new indexes, so
// that they can be renamed over the old ones (a rename within one file
// system replaces a file at once). Removed with what is left in it.
class WorkFolder {
  public:
    // When make throws, the object was never constructed and its destructor doesn't run, so there
    // is no folder to take away.
    WorkFolder(platform::FileSystem& fileSystem, const std::string& directoryPrefix)
        : fileSystem_(fileSystem), path_(make(fileSystem, directoryPrefix)) {}
    ~WorkFolder() { fileSystem_.removeTree(path_); }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    std::string prefix() const { return path_ + "/"; }

  private:
    static constexpr std::string_view kNameStart = ".reindex-";
    static constexpr std::size_t kUniquePartLength = 6;

    // The start is 9 characters, so only names of 15 match: ".reindex-a1B2c3" does,
    // ".reindex-notes" (14) doesn't. kUniquePartLength has to agree with what makeUniqueFolder
    // appends, or folders left behind would go unrecognised.
    static bool isWorkFolderName(std::string_view name) {
        return name.size() == kNameStart.size() + kUniquePartLength && name.starts_with(kNameStart);
    }

    // A run killed midway never removed its folder; the next run does.
    static void removeStale(platform::FileSystem& fileSystem, const std::string& directoryPrefix) {
        const std::string directory = shownDirectory(directoryPrefix);
        for (const std::string& name : fileSystem.list(directory)) {
            const std::string path = directoryPrefix + name;
            if (isWorkFolderName(name) && fileSystem.status(path).isDirectory())
                fileSystem.removeTree(path);
        }
    }

    static std::string make(platform::FileSystem& fileSystem, const std::string& directoryPrefix) {
        try {
            removeStale(fileSystem, directoryPrefix);
            return fileSystem.makeUniqueFolder(directoryPrefix + std::string(kNameStart));
        } catch (const platform::FileError& e) {
            throw ToolError("cannot make a work folder in " + shownDirectory(directoryPrefix) +
                            ": " + e.code().message());
        }
    }

    platform::FileSystem& fileSystem_;
    std::string path_;
};

struct Customer {
    long cell;
    std::string lastName;
    std::string homePhone;
};

std::vector<Customer> liveCustomers(data::CustomerFiles& customers) {
    std::vector<Customer> live;
    const long cells = std::min(customers.cellsOnFile(), data::kHighestCustomerNumber);
    data::CellScan<data::CustomerRecordA> scan(customers);
    data::CustomerRecordA record;
    for (long cell = 1; cell <= cells; ++cell) {
        scan.read(cell, record);
        // Cells without a live customer are passed over, so the totals told to `progress` count
        // customers, not cells.
        if (!data::isLive(record)) continue;
        // The texts are copied into strings because `record` is overwritten by the next read.
        live.push_back({cell, std::string(record.text(data::CustomerA::kLastName)),
                        std::string(record.text(data::CustomerA::kHomePhone))});
    }
    return live;
}

// Files every customer under one index; the number filed, or the customer
// the index had no room for.
struct FilingResult {
    long filed = 0;
    // Points into the vector given to fileAll, so it is good only as long as that vector lives.
    const Customer* refused = nullptr;
};

FilingResult fileAll(data::IndexTable& index, data::IndexKind kind,
                     const std::vector<Customer>& customers, const RebuildProgress& progress) {
    FilingResult result;
    const auto total = static_cast<long>(customers.size());
    long done = 0;
    if (progress) progress(kind, done, total);
    for (const Customer& c : customers) {
        const std::string& text = kind == data::IndexKind::kName ? c.lastName : c.homePhone;
        // A customer whose text gives an empty key is not filed but still counts as done: of 10
        // customers, 3 without a phone, 7 are filed and the progress ends at 10 of 10.
        if (!data::indexKey(kind, text).empty()) {
            // kDamaged is taken as no free slot for this customer. Filing stops at once, since an
            // index lacking one customer must not replace the old one.
            if (index.insert(kind, c.cell, text) == data::InsertResult::kDamaged) {
                result.refused = &c;
                return result;
            }
            ++result.filed;
        }
        if (progress) progress(kind, ++done, total);
    }
    return result;
}

// Runs a step of putting the new indexes in place; its failure is a tool
// error saying what could not be done.
template <typename Step>
void putInPlace(const std::string& what, Step step) {
    try {
        step();
    } catch (const platform::FileError& e) {
        throw ToolError(what + ": " + e.code().message());
    }
}

std::string refusal(std::string_view index, const Customer& c) {
    return std::string(index) + " has no free slot along the probe sequence for customer " +
           std::to_string(c.cell) + " (" + std::string(data::field_text::trimmed(c.lastName)) +
           "); the old indexes are kept";
}

}  // namespace

IndexRebuild rebuildStoreIndexes(data::DataFiles& files, int store,
                                 const RebuildProgress& progress) {
    const std::string storeText = std::to_string(store);
    // Held until the function returns, so the customers read below can't be changed by another
    // workstation before the new indexes are in place.
    const std::optional<data::StoreHold> hold = data::StoreHold::takeWhole(files, storeText);
    if (!hold) {
        IndexRebuild refused;
        refused.problem = "the store is in use on another workstation; its indexes are kept";
        refused.storeInUse = true;
        return refused;
    }
    const std::string nameIndex = data::files::nameIndex(storeText);
    const std::string phoneIndex = data::files::phoneIndex(storeText);
    data::CustomerFiles customers(files, storeText);
    const std::vector<Customer> live = liveCustomers(customers);
    // An index left open in this slot could go on referring to the old file after the rename.
    files.close(data::slot::kIndex);

    // Both indexes are built in memory and each file is written once.
    data::IndexTable nameTable;
    const FilingResult names = fileAll(nameTable, data::IndexKind::kName, live, progress);
    // The counts are returned as 0 even if some customers were filed, because that table is thrown
    // away.
    if (names.refused) return {false, 0, 0, refusal(nameIndex, *names.refused)};
    data::IndexTable phoneTable;
    const FilingResult phones = fileAll(phoneTable, data::IndexKind::kPhone, live, progress);
    if (phones.refused) return {false, 0, 0, refusal(phoneIndex, *phones.refused)};

    platform::FileSystem& fileSystem = files.fileSystem();
    // Declared before `fresh` and so destroyed after it: the folder is removed only once the
    // DataFiles that wrote into it is gone.
    WorkFolder work(fileSystem, files.directory());
    platform::ErrorContext workErrors;
    data::DataFiles fresh(fileSystem, work.prefix(), false, workErrors);
    nameTable.write(fresh, nameIndex);
    phoneTable.write(fresh, phoneIndex);

    // Both files are flushed before either is renamed, so a failed flush of the second still
    // leaves both old indexes in place.
    for (const std::string& name : {nameIndex, phoneIndex}) {
        const std::string path = work.prefix() + name;
        putInPlace("cannot write " + path + " to disk",
                   [&] { fileSystem.open(path, platform::OpenMode::kReadOnly)->flush(); });
    }
    for (const std::string& name : {nameIndex, phoneIndex}) {
        putInPlace("cannot put the new " + name + " in place",
                   [&] { fileSystem.rename(work.prefix() + name, files.fullName(name)); });
    }
    const std::string& directory = files.directory();
    // The renames are changes to the directory itself; syncing it is what puts them on disk,
    // beyond the flush of the files' contents.
    putInPlace("cannot write " + shownDirectory(directory) + " to disk",
               [&] { fileSystem.syncDirectory(directory); });
    return {true, names.filed, phones.filed, {}};
}

}  // namespace reelkeep::tools
