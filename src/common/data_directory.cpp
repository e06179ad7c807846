/*
 * Finds out whether a program can work in its data directory and, for a single-user writer, locks
 * it. The checks run from the most basic to the most demanding and stop where the program's use
 * needs no more, so the first failure gives the message. File system errors arrive as FileError or
 * as a status and leave as one line of text with a fix. The lock is tried only after every check
 * has passed.
 */
#include "common/data_directory.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "data/access.h"

namespace reelkeep::common {

namespace {

std::string reason(int error) {
    return std::strerror(error);
}

// Opening KEYS.FIL as the program will: the errno of a failure, 0 when it opens.
int openError(platform::FileSystem& files, const std::string& path, platform::OpenMode mode) {
    try {
        // The opened file is not kept: only whether the call throws matters here.
        files.open(path, mode);
    } catch (const platform::FileError& error) {
        return error.error();
    }
    return 0;
}

// Making (and at once removing) a folder in the directory: the errno of a
// failure, 0 when the program can make files there (a text file is replaced
// by writing its new copy beside it).
int makeError(platform::FileSystem& files, const std::string& directory) {
    try {
        // The prefix is joined straight onto the directory text, so an empty text makes the folder
        // in the current directory. A failure to remove the folder is reported like a failure to
        // make it.
        files.removeTree(files.makeUniqueFolder(directory + ".reelkeep-check-"));
    } catch (const platform::FileError& error) {
        return error.error();
    }
    return 0;
}

std::string initFix(const std::string& shown) {
    return "make a data directory with \"arrange init " + shown + "\"";
}

// What to do about a permission, `letter` being chmod's "r" or "w".
std::string permissionFix(const std::string& shown, const std::string& permission,
                          const std::string& letter) {
    return "give the program's user " + permission + " permission on it and its files (for its " +
           "owner: chmod -R u+" + letter + " " + shown + ")";
}

}  // namespace

std::string shownDirectory(const std::string& directory) {
    if (directory.empty()) {
        // With an error code the call does not throw; a current directory that cannot be found
        // gives an empty path and is shown as ".".
        std::error_code ignored;
        const std::string current = std::filesystem::current_path(ignored).string();
        return current.empty() ? "." : current;
    }
    // The length test keeps the root "/" whole, while "/srv/data/" becomes "/srv/data".
    if (directory.size() > 1 && directory.back() == '/')
        return directory.substr(0, directory.size() - 1);
    return directory;
}

std::optional<std::string> dataDirectoryProblem(platform::FileSystem& files,
                                                const std::string& directory, DataUse use) {
    const std::string shown = shownDirectory(directory);
    // An empty path names nothing to the system, so the current directory is asked for as ".".
    const platform::PathStatus found = files.status(directory.empty() ? "." : directory);
    if (found.error == ENOENT) return shown + ": no such directory; " + initFix(shown);
    // ENOTDIR means that a part of the path leading to the directory is a file; the second test
    // catches a path that is itself something other than a directory.
    if (found.error == ENOTDIR || (found.found() && !found.isDirectory()))
        return shown + ": not a directory; give the path of a data directory";
    if (!found.found())
        return shown + ": cannot be looked at (" + reason(found.error) +
               "); give the program's user access to the directories above it";
    if (use == DataUse::kShowsOnly) return std::nullopt;

    const std::string keys = files.resolveCase(directory + std::string(data::files::kKeys));
    const platform::PathStatus keyFile = files.status(keys);
    if (keyFile.error == ENOENT || keyFile.error == ENOTDIR)
        return shown + ": not a data directory (it has no KEYS.FIL); " + initFix(shown);
    if (int error = openError(files, keys, platform::OpenMode::kReadOnly))
        return shown + ": cannot read KEYS.FIL (" + reason(error) + "); " +
               permissionFix(shown, "read", "r");
    if (use == DataUse::kReads) return std::nullopt;

    // The file was opened for reading just before, so a failure here concerns writing and gets the
    // write permission as its fix.
    if (int error = openError(files, keys, platform::OpenMode::kExisting))
        return shown + ": cannot write KEYS.FIL (" + reason(error) + "); " +
               permissionFix(shown, "write", "w");
    if (int error = makeError(files, directory))
        return shown + ": cannot make files in it (" + reason(error) + "); " +
               permissionFix(shown, "write", "w");
    return std::nullopt;
}

std::string describeUser(const data::DirectoryUser& user) {
    // A holder without a program name gives nothing to show, so its process and host are left out
    // too.
    if (user.program.empty()) return "another program";
    return user.program + " (process " + std::to_string(user.process) + " on " + user.host + ")";
}

DataDirectoryClaim claimDataDirectory(platform::FileSystem& files, const HandOffBlock& block,
                                      DataUse use, const data::DirectoryUser& self) {
    DataDirectoryClaim claim;
    const std::string& directory = block.dataDirectory;
    if (auto problem = dataDirectoryProblem(files, directory, use)) {
        claim.problem = *std::move(problem);
        return claim;
    }
    // Readers take no lock, and neither do writers in network mode, where several programs share
    // the directory.
    if (use != DataUse::kWrites || block.networkMode()) return claim;
    try {
        claim.lock.emplace(files, directory);
        // A returned holder means that the directory is taken. The lock object is dropped then, so
        // a claim never carries both a lock and a problem.
        if (auto holder = claim.lock->take(self)) {
            claim.lock.reset();
            claim.problem = shownDirectory(directory) + ": in use by " + describeUser(*holder) +
                            "; one program writes to a data directory at a time unless the "
                            "settings share it among several (network = NETBIOS)";
        }
    } catch (const platform::FileError& error) {
        // The exception may come after the lock object was made, so it is dropped here as well.
        claim.lock.reset();
        claim.problem = shownDirectory(directory) + ": cannot hold it for this program (" +
                        reason(error.error()) + ")";
    }
    return claim;
}

}  // namespace reelkeep::common
