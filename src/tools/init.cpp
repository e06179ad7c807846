/*
 * Makes a new data directory: customer files and indexes for each open store, the key file, empty
 * shared files and the starter files. initDataDirectory sets the order: prepareDataDirectory
 * checks or creates the directory, DataDirectoryUnderway guards it, writeFreshDataDirectory fills
 * it, and keep() ends the guard once the writing is over. The refusal without `force` and the
 * guard's cleanup share one list of names, dataFileNames, so a new kind of file has to be added
 * there to be noticed by either.
 */
#include "tools/init.h"

#include "common/settings.h"
#include "data/customers.h"
#include "data/indexes.h"
#include "data/items.h"
#include "data/stock.h"
#include "tools/tool_error.h"

namespace reelkeep::tools {

namespace {

std::string storeText(int store) {
    return std::to_string(store);
}

// Every file name this tool writes into a data directory.
std::vector<std::string> dataFileNames() {
    // Stores up to kStores are listed whatever number a request opens, so a directory made earlier
    // with more stores is still recognised.
    std::vector<std::string> names;
    for (std::string_view name :
         {data::files::kKeys, data::files::kMovies, data::files::kTitles, data::files::kPlayers,
          data::files::kMisc, data::files::kMerch, data::files::kOptions, data::files::kSkip,
          data::files::kCompany, data::files::kDaily})
        names.emplace_back(name);
    for (int store = 1; store <= data::kStores; ++store) {
        const std::string text = storeText(store);
        for (auto name : {data::files::customerFileA(text), data::files::customerFileB(text),
                          data::files::nameIndex(text), data::files::phoneIndex(text)})
            names.push_back(name);
    }
    return names;
}

// `cells` must not be negative, as the cast to std::size_t would turn it into a huge length;
// writeFreshDataDirectory passes on only capacities of 1 or more. The whole content is built in
// memory: 1000 cells make a string of 1000 record lengths, written in one call from record 1.
void writeEmptyCells(data::DataFiles& files, int slotNumber, const std::string& name,
                     std::size_t recordLength, long cells) {
    files.open(slotNumber, name, recordLength, data::OpenMode::kReplace);
    const std::string marks(recordLength * static_cast<std::size_t>(cells), data::kEmptyMark);
    if (!marks.empty()) files.writeRecords(slotNumber, 1, marks);
    // The next store's file of the same kind goes into the same slot, so the slot is given up
    // here.
    files.close(slotNumber);
}

void writeStore(data::DataFiles& files, int store, long capacity) {
    const std::string text = storeText(store);
    writeEmptyCells(files, data::slot::kCustomerA, data::files::customerFileA(text),
                    data::CustomerRecordA::kLength, capacity);
    writeEmptyCells(files, data::slot::kCustomerB, data::files::customerFileB(text),
                    data::CustomerRecordB::kLength, capacity);
    data::createEmptyIndex(files, data::files::nameIndex(text));
    data::createEmptyIndex(files, data::files::phoneIndex(text));
}

void writeKeys(data::DataFiles& files, const StoreCapacities& capacities) {
    data::kKeyFile.open(files, data::OpenMode::kReplace);
    data::KeyRecord zeros;
    for (int field = 1; field <= static_cast<int>(data::KeyRecord::kFieldCount); ++field)
        zeros.setNumber(field, 0);
    // Zeros go into every record first and the store counters over them afterwards; the other way
    // round would wipe the counters.
    for (long record = 1; record <= data::keys::kRecordCount; ++record)
        data::kKeyFile.write(files, record, zeros);
    // Closed stores get counters too, with the capacity they were given (0 from
    // initDataDirectory).
    for (int store = 1; store <= data::kStores; ++store) {
        const long capacity = capacities[static_cast<std::size_t>(store - 1)];
        data::StoreCounters counters;
        counters.capacity = static_cast<double>(capacity);
        counters.scanStart = 1;
        data::writeStoreCounters(files, store, counters);
    }
    files.close(data::slot::kKeys);
}

template <typename Rec>
void writeEmptyFile(data::DataFiles& files, const data::RecordFile<Rec>& file) {
    file.open(files, data::OpenMode::kReplace);
    files.close(file.slot);
}

}  // namespace

bool prepareDataDirectory(platform::FileSystem& fileSystem, const std::string& directory,
                          bool force) {
    if (const platform::PathStatus status = fileSystem.status(directory); status.found()) {
        if (!status.isDirectory()) throw ToolError(directory + " is not a directory");
    } else {
        try {
            fileSystem.makeDirectories(directory);
        } catch (const platform::FileError& e) {
            throw ToolError("cannot create " + directory + ": " + e.code().message());
        }
        return true;
    }
    // With `force` the names are not looked up at all; the writers open their files in replace
    // mode.
    if (force) return false;
    platform::ErrorContext ignored;
    data::DataFiles files(fileSystem, common::directoryText(directory), false, ignored);
    for (const std::string& name : dataFileNames()) {
        if (files.exists(name)) {
            throw ToolError(directory + " already holds a data directory (" + name +
                            "); give --force to replace its files");
        }
    }
    return false;
}

DataDirectoryUnderway::~DataDirectoryUnderway() {
    if (kept_) return;
    if (created_) {
        fileSystem_.removeTree(directory_);
        return;
    }
    const std::string prefix = common::directoryText(directory_);
    for (const std::string& name : dataFileNames()) {
        try {
            // The try block sits inside the loop so that one file that can't be removed doesn't
            // keep the rest from being tried. An exception leaving this destructor would end the
            // program.
            if (fileSystem_.status(prefix + name).isFile()) fileSystem_.remove(prefix + name);
        } catch (const platform::FileError&) {
            // What cannot be removed stays; the failure that brought us
            // here is the one the user hears of.
        }
    }
}

void writeFreshDataDirectory(data::DataFiles& files, const StoreCapacities& capacities,
                             const StarterFiles& starter) {
    for (int store = 1; store <= data::kStores; ++store) {
        const long capacity = capacities[static_cast<std::size_t>(store - 1)];
        if (capacity >= 1) writeStore(files, store, capacity);
    }
    writeKeys(files, capacities);
    writeEmptyFile(files, data::kCopyFile);
    writeEmptyFile(files, data::kTitleFile);
    writeEmptyFile(files, data::kPlayerFile);
    writeEmptyFile(files, data::kMiscFile);
    writeEmptyFile(files, data::kMerchFile);
    writeStarterFiles(files, starter);
}

std::string initDataDirectory(platform::FileSystem& fileSystem, const InitRequest& request,
                              const std::string& today) {
    // prepareDataDirectory runs before the guard exists, so when it refuses a directory in use, no
    // destructor runs that would remove that directory's files.
    DataDirectoryUnderway underway(
        fileSystem, request.directory,
        prepareDataDirectory(fileSystem, request.directory, request.force));
    // Starts as all zeros, so stores above request.stores stay closed: 2 stores of 1000 give 1000,
    // 1000, 0, 0. request.stores may not exceed kStores, the length of the array.
    StoreCapacities capacities{};
    for (int store = 1; store <= request.stores; ++store)
        capacities[static_cast<std::size_t>(store - 1)] = request.capacity;
    {
        // The inner scope ends the life of `files` before keep() is reached and, when a write
        // throws, before the guard removes anything.
        platform::ErrorContext errors;
        data::DataFiles files(fileSystem, common::directoryText(request.directory), false, errors);
        writeFreshDataDirectory(files, capacities, starterFiles(today));
    }
    underway.keep();
    return "A fresh data directory in " + request.directory + ": " +
           std::to_string(request.stores) + (request.stores == 1 ? " store" : " stores") + " of " +
           std::to_string(request.capacity) + " customers each.";
}

}  // namespace reelkeep::tools
