/*
 * Runs one maintenance command on a data directory and turns its outcome into an exit status.
 * Arguments are parsed into a request, a switch picks the command, and the command works through
 * the data layer, writing its results to one stream and its complaints to another. Commands that
 * change files keep a directory lock in a local variable until they return, while the consistency
 * check takes none. What makes a command impossible travels as an exception to the outermost
 * function, whereas trouble in a single store is reported, remembered in the status and does not
 * stop the other stores.
 */
#include "tools/arrange.h"

#include "common/data_directory.h"
#include "common/settings.h"
#include "data/stock.h"
#include "data/store_counters.h"
#include "platform/posix_file_system.h"
#include "platform/run_error.h"
#include "platform/visible_text.h"
#include "tools/calendar.h"
#include "tools/check.h"
#include "tools/check_fields.h"
#include "tools/command_line.h"
#include "tools/demo.h"
#include "tools/init.h"
#include "tools/reindex.h"
#include "tools/repair.h"
#include "tools/tool_error.h"

namespace reelkeep::tools {

namespace {

// The directory as the command needs it: there and a data directory, and
// writable for a command that changes it.
void requireDataDirectory(const data::DataFiles& files, common::DataUse use) {
    // An empty result means the directory can be used. Otherwise its text becomes the exception's
    // message, which runArrange prints after "arrange: ".
    if (auto problem = common::dataDirectoryProblem(files.fileSystem(), files.directory(), use))
        throw ToolError(*problem);
}

// The commands that write work on the files directly, so none of them may
// run while a program holds the directory (a single-user program that
// writes); they hold it themselves meanwhile. A directory not there yet is
// held by nobody.
std::optional<data::DirectoryLock> holdDirectory(const std::string& directory) {
    platform::PosixFileSystem files;
    if (!files.status(directory).isDirectory()) return std::nullopt;
    const std::string text = common::directoryText(directory);
    std::optional<data::DirectoryLock> lock;
    lock.emplace(files, text);
    const platform::ProcessIdentity self = platform::thisProcess();
    // take() hands back the present holder when there is one, and nothing when the lock is now
    // ours. The process and host given here are what identifies this run as the holder.
    if (auto holder = lock->take({"arrange", self.process, self.host})) {
        throw ToolError(common::shownDirectory(text) + ": in use by " +
                        common::describeUser(*holder) +
                        "; end it first: arrange works on the files directly");
    }
    // The caller has to keep the result in a named variable for as long as it works on the files;
    // a discarded result would end the hold at once.
    return lock;
}

// The stores to re-index: the one asked for, which must be open, or every
// open store. A store whose counters are damaged is not one of them, and
// `err` says so.
struct ReindexChoice {
    std::vector<int> stores;
    // Kept apart from the list so that an empty list can still be told from "nothing is open", and
    // so that the run ends with a problem status even if the remaining stores succeed.
    bool damaged = false;
};

// Judges each store by its record in KEYS.FIL, first for damage and then for being closed. The
// order matters: the counters are interpreted only after their fields have passed the damage test.
ReindexChoice storesToReindex(data::DataFiles& files, const ToolRequest& request,
                              std::ostream& err) {
    data::kKeyFile.open(files, data::OpenMode::kReadOnly);
    ReindexChoice choice;
    for (int store = 1; store <= data::kStores; ++store) {
        if (request.store && *request.store != store) continue;
        data::KeyRecord keys;
        data::kKeyFile.read(files, data::storeCountersRecord(store), keys);
        const auto faults = damagedCounterFields(keys);
        // Every damaged field gets its own line before the store is passed over, so one run shows
        // them all.
        for (const CounterFieldFault& fault : faults) {
            err << "arrange: store " << store << ": its " << fault.label << " in KEYS.FIL "
                << fault.problem() << "; the store is not re-indexed.\n";
        }
        if (!faults.empty()) {
            choice.damaged = true;
            continue;
        }
        if (data::readStoreCounters(files, store).closed()) {
            if (request.store) {
                throw ToolError("store " + std::to_string(store) +
                                " is closed (its capacity in KEYS.FIL is below 1)");
            }
            // Without a store asked for, a closed one is passed over silently; asked for by
            // number, it is an error.
            continue;
        }
        choice.stores.push_back(store);
    }
    files.close(data::slot::kKeys);
    // Damage has already been reported, so it does not throw here. If store 2 is asked for and its
    // counters are damaged, the list is empty and the flag set: the caller rebuilds nothing and
    // returns kProblems.
    if (choice.stores.empty() && !choice.damaged)
        throw ToolError("no store is open in " + request.directory);
    return choice;
}

int reindex(const ToolRequest& request, std::ostream& out, std::ostream& err) {
    platform::ErrorContext errors;
    data::DataFiles files(common::directoryText(request.directory), false, errors);
    requireDataDirectory(files, common::DataUse::kWrites);
    // Taken before the counters are read, so that the choice of stores and the rebuilding happen
    // under the same hold.
    const auto held = holdDirectory(request.directory);
    const ReindexChoice choice = storesToReindex(files, request, err);
    // From here the status can only get worse: a later store that succeeds does not set it back to
    // kDone.
    int status = choice.damaged ? exit_status::kProblems : exit_status::kDone;
    for (int store : choice.stores) {
        const IndexRebuild rebuild = rebuildStoreIndexes(files, store);
        const std::string text = std::to_string(store);
        if (!rebuild.complete) {
            err << "arrange: store " << text << ": " << rebuild.problem << ".\n";
            status = exit_status::kProblems;
            continue;
        }
        out << "Store " << text << ": " << rebuild.namesFiled << " customers filed in "
            << data::files::nameIndex(text) << ", " << rebuild.phonesFiled << " in "
            << data::files::phoneIndex(text) << ".\n";
    }
    return status;
}

// Opens the directory for reading only in its requirements and takes no lock. Findings are the
// command's result, so they go to `out`, and the exit status tells a script whether there were
// any.
int check(const ToolRequest& request, std::ostream& out) {
    platform::ErrorContext errors;
    data::DataFiles files(common::directoryText(request.directory), false, errors);
    requireDataDirectory(files, common::DataUse::kReads);
    const CheckReport report = checkDataDirectory(files);
    for (const std::string& finding : report.findings()) out << finding << "\n";
    if (report.consistent()) {
        out << request.directory << ": consistent.\n";
        return exit_status::kDone;
    }
    const std::size_t count = report.findings().size();
    out << request.directory << ": " << count
        << (count == 1 ? " inconsistency" : " inconsistencies") << " found.\n";
    return exit_status::kProblems;
}

int repair(const ToolRequest& request, std::ostream& out) {
    platform::ErrorContext errors;
    data::DataFiles files(common::directoryText(request.directory), false, errors);
    requireDataDirectory(files, common::DataUse::kWrites);
    const auto held = holdDirectory(request.directory);
    std::size_t changes = 0;
    bool complete = true;
    for (int store = 1; store <= data::kStores; ++store) {
        if (request.store && *request.store != store) continue;
        // Repair goes by the presence of the customer file, not by the counters, so a store that
        // re-indexing would refuse as closed or damaged is still repaired here.
        if (!files.exists(data::files::customerFileA(std::to_string(store)))) {
            if (request.store)
                throw ToolError("store " + std::to_string(store) + " has no customer files");
            continue;
        }
        const StoreRepair repaired = repairStore(files, store);
        for (const std::string& change : repaired.changes) out << change << "\n";
        changes += repaired.changes.size();
        // One store left incomplete makes the whole run incomplete, but the stores after it are
        // still repaired.
        complete = complete && repaired.complete;
    }
    out << request.directory << ": " << changes << (changes == 1 ? " change" : " changes")
        << (complete ? ".\n" : "; not everything could be put right.\n");
    return complete ? exit_status::kDone : exit_status::kProblems;
}

int run(const ToolRequest& request, std::ostream& out, std::ostream& err,
        platform::CivilDate today) {
    switch (request.command) {
        case Command::kHelp:
            out << usageText();
            return exit_status::kDone;
        case Command::kVersion:
            out << common::versionText("arrange");
            return exit_status::kDone;
        case Command::kInit: {
            // The braces around this case are needed because `held` is initialized inside the
            // switch; they also keep the hold until the directory has been set up.
            const auto held = holdDirectory(request.directory);
            platform::PosixFileSystem fileSystem;
            out << initDataDirectory(fileSystem, request.init, Calendar().dateText(today)) << "\n";
            return exit_status::kDone;
        }
        case Command::kReindex:
            return reindex(request, out, err);
        case Command::kCheck:
            return check(request, out);
        case Command::kRepair:
            return repair(request, out);
        case Command::kDemo: {
            const auto held = holdDirectory(request.directory);
            out << makeDemoDataDirectory(request.directory, request.force, today, request.demoStock,
                                         request.demoCustomers)
                << "\n";
            return exit_status::kDone;
        }
    }
    // Reached only by a command value that matches no case above.
    return exit_status::kCannotRun;
}

}  // namespace

int runArrange(std::span<const std::string> arguments, std::ostream& terminalOut,
               std::ostream& terminalErr, platform::CivilDate today) {
    // Findings quote record bytes and messages quote arguments and file
    // names: none of them may reach the terminal as a control sequence.
    platform::VisibleTextStream out(terminalOut);
    platform::VisibleTextStream err(terminalErr);
    const auto parsed = parseToolArguments(arguments);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        err << "arrange: " << usage->message << "\nTry \"arrange --help\".\n";
        return exit_status::kCannotRun;
    }
    try {
        // A usage error has already returned, so the request can be taken out of the result here.
        return run(std::get<ToolRequest>(parsed), out, err, today);
    } catch (const std::exception& e) {
        // A tool error says what cannot be done; a failure of the data layer
        // names the file and the system's reason.
        err << "arrange: " << e.what() << "\n";
    }
    return exit_status::kCannotRun;
}

}  // namespace reelkeep::tools
