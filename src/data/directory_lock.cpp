#include "data/directory_lock.h"

#include <sstream>
#include <vector>

namespace reelkeep::data {

namespace {

// The signature is one line of a fixed length, so a shorter one written
// later needs no truncation of the file (which would need the lock first).
constexpr std::size_t kSignatureLength = 80;

std::string signature(const DirectoryUser& user) {
    std::string line = user.program + " " + std::to_string(user.process) + " " + user.host;
    line.resize(kSignatureLength - 1, ' ');
    return line + "\n";
}

DirectoryUser signer(std::string_view line) {
    DirectoryUser user;
    std::istringstream words{std::string(line.substr(0, line.find('\n')))};
    words >> user.program >> user.process >> user.host;
    return user;
}

}  // namespace

DirectoryLock::DirectoryLock(platform::FileSystem& files, const std::string& directory)
    : file_(files.open(directory + std::string(kDirectoryLockFile), platform::OpenMode::kCreate)) {}

std::optional<DirectoryUser> DirectoryLock::take(const DirectoryUser& self) {
    if (!file_->tryLock(0, 1)) {
        std::vector<char> line(kSignatureLength);
        line.resize(file_->readAt(0, line));
        return signer(std::string_view(line.data(), line.size()));
    }
    const std::string line = signature(self);
    file_->writeAt(0, line);
    return std::nullopt;
}

}  // namespace reelkeep::data
