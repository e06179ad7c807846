#include "platform/file_system.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

namespace reelkeep::platform {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

// Names the new copy of a file being replaced, so that two workstations
// replacing the same file at once never write into one copy: the host and
// the process, which share no name with another workstation.
std::string workstationTag() {
    const ProcessIdentity self = thisProcess();
    std::string tag;
    for (char c : self.host) tag += c == '/' ? '_' : c;
    return tag + "-" + std::to_string(self.process);
}

}  // namespace

ProcessIdentity thisProcess() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    return {host, static_cast<long>(::getpid())};
}

std::string FileSystem::resolveCase(const std::string& path) {
    if (status(path).error != ENOENT) return path;
    const std::size_t slash = path.rfind('/');
    const std::size_t cut = slash == std::string::npos ? 0 : slash + 1;
    const std::string folder = path.substr(0, cut);
    const std::string_view base = std::string_view(path).substr(cut);
    std::vector<std::string> names;
    try {
        names = list(folder);
    } catch (const FileError&) {
        return path;  // the open that follows names the real failure
    }
    const auto found = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
        return sameIgnoringCase(name, base);
    });
    return found == names.end() ? path : folder + *found;
}

std::string FileSystem::readWhole(const std::string& path) {
    const std::unique_ptr<OpenFile> file = open(path, OpenMode::kReadOnly);
    std::string content;
    std::array<char, 8192> buffer{};
    for (;;) {
        const std::size_t got = file->readAt(static_cast<long long>(content.size()), buffer);
        content.append(buffer.data(), got);
        if (got < buffer.size()) return content;
    }
}

void FileSystem::replaceWhole(const std::string& path, std::string_view content) {
    const std::string fresh = path + ".~" + workstationTag();
    std::unique_ptr<OpenFile> file = open(fresh, OpenMode::kReplace);
    try {
        // The file the others share keeps the access it was given.
        if (const PathStatus old = status(path); old.found()) file->setPermissions(old.permissions);
        file->writeAt(0, content);
        file->flush();
        file->close();
        rename(fresh, path);
    } catch (const FileError&) {
        file.reset();
        try {
            remove(fresh);
        } catch (const FileError&) {
            // The failure that matters is the one being reported.
        }
        throw;
    }
}

}  // namespace reelkeep::platform
