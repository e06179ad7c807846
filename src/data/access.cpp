#include "data/access.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "data/number_text.h"

namespace reelkeep::data {

namespace {

// The operation part of a location number (see access.h).
enum Operation {
    kOpenOp = 1,
    kReadOp = 2,
    kWriteOp = 3,
    kFlushOp = 4,
    kTextReadOp = 5,
    kTextWriteOp = 6
};

// The runtime's code for a record number outside 1 to kHighestRecord; it has
// no text of its own.
constexpr int kBadRecordNumber = 63;
constexpr long kHighestRecord = 2147483647;

bool badRecordNumber(long number) {
    return number < 1 || number > kHighestRecord;
}

constexpr char kBlank = ' ';
constexpr char kDosEndOfFile = 26;

int location(int slotNumber, int operation) {
    return 1000 + 10 * slotNumber + operation;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

// The existing file whose name differs from `path` only in case, if any.
std::optional<std::string> findIgnoringCase(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string_view base = slash == std::string::npos
                                      ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        if (sameIgnoringCase(entry->d_name, base)) {
            found = (slash == std::string::npos ? std::string() : folder) + entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// The path to use for `path`: itself, or the file differing only in case
// when `path` does not exist.
std::string existingPath(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 || errno != ENOENT) return path;
    return findIgnoringCase(path).value_or(path);
}

// Names the new copy of a text file being written, so that two
// workstations saving the same file at once never write into one copy:
// the host and the process, which share no name with another workstation.
std::string workstationTag() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    std::string tag;
    for (const char* c = host; *c != '\0'; ++c) tag += *c == '/' ? '_' : *c;
    return tag + "-" + std::to_string(::getpid());
}

// A lock request on a byte range of a file, counted from its start.
struct flock byteRange(short type, off_t start, off_t length) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return lock;
}

// Waits for the lock; 0 once it is held, else the errno of the failure.
int waitForLock(int fd, const struct flock& request) {
    struct flock lock = request;
    while (::fcntl(fd, F_OFD_SETLKW, &lock) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// In network mode the writes that make a file longer take turns. Such a
// write fills the gap up to its record with blanks, and without turns it
// could blank a record that another workstation appended after this one
// looked at the file's length (two customers added past the end of a
// customer file at once).
class GrowthTurn {
  public:
    explicit GrowthTurn(int fd)
        : fd_(fd), error_(waitForLock(fd, byteRange(F_WRLCK, kGrowthTurnByte, 1))) {}
    ~GrowthTurn() {
        if (error_ != 0) return;
        struct flock unlock = byteRange(F_UNLCK, kGrowthTurnByte, 1);
        ::fcntl(fd_, F_OFD_SETLK, &unlock);
    }
    GrowthTurn(const GrowthTurn&) = delete;
    GrowthTurn& operator=(const GrowthTurn&) = delete;

    int error() const { return error_; }

  private:
    int fd_;
    int error_;
};

std::string storeFile(std::string_view stem, std::string_view storeText,
                      std::string_view extension) {
    std::string name(stem);
    name += '-';
    for (char c : storeText) {
        if (c != '/' && c != '\\' && c != '\0') name += c;
    }
    name += extension;
    return name;
}

}  // namespace

namespace files {

std::string customerFileA(std::string_view storeText) {
    return storeFile("PATRA", storeText, ".FIL");
}
std::string customerFileB(std::string_view storeText) {
    return storeFile("PATRB", storeText, ".FIL");
}
std::string nameIndex(std::string_view storeText) {
    return storeFile("PATR", storeText, ".NDX");
}
std::string phoneIndex(std::string_view storeText) {
    return storeFile("PHN", storeText, ".NDX");
}

std::optional<std::string> invoiceFile(std::string_view dateText) {
    if (dateText.size() != 10) return std::nullopt;
    for (std::size_t i = 0; i < dateText.size(); ++i) {
        const bool dash = i == 2 || i == 5;
        if (dash ? dateText[i] != '-' : !isDigit(dateText[i])) return std::nullopt;
    }
    std::string name(dateText.substr(0, 6));
    name += dateText.substr(8, 2);
    name += ".INV";
    return name;
}

}  // namespace files

DataFiles::DataFiles(std::string directory, bool networkMode, platform::ErrorContext& errors)
    : directory_(std::move(directory)), network_(networkMode), errors_(errors) {}

DataFiles::~DataFiles() {
    for (auto& h : handles_) {
        if (h.fd >= 0) ::close(h.fd);
    }
    for (auto& [key, held] : locks_) ::close(held.fd);
}

std::string DataFiles::fullName(std::string_view name) const {
    return directory_ + std::string(name);
}

DataFiles::Handle& DataFiles::handle(int slotNumber) {
    return const_cast<Handle&>(std::as_const(*this).handle(slotNumber));
}

const DataFiles::Handle& DataFiles::handle(int slotNumber) const {
    if (slotNumber < 1 || slotNumber > slot::kHighest) {
        throw std::out_of_range("no handle slot " + std::to_string(slotNumber));
    }
    return handles_[static_cast<std::size_t>(slotNumber)];
}

const DataFiles::Handle& DataFiles::openHandle(int slotNumber) const {
    const Handle& h = handle(slotNumber);
    if (h.fd < 0)
        throw std::logic_error("handle slot " + std::to_string(slotNumber) + " is not open");
    return h;
}

void DataFiles::fail(int slotNumber, int operation, const std::string& path, int error) const {
    throw platform::RunError(platform::runErrorCodeForErrno(error), location(slotNumber, operation),
                             {}, path + ": " + std::strerror(error));
}

void DataFiles::open(int slotNumber, std::string_view name, std::size_t recordLength,
                     OpenMode mode) {
    if (recordLength == 0) throw std::invalid_argument("a record file needs a record length");
    const std::string requested = fullName(name);
    errors_.recordedFile = requested;
    close(slotNumber);

    const int access = mode == OpenMode::kReadOnly ? O_RDONLY : O_RDWR;
    std::string path = existingPath(requested);
    const int replace = mode == OpenMode::kReplace ? O_CREAT | O_TRUNC : 0;
    int fd = ::open(path.c_str(), access | replace | O_CLOEXEC, 0666);
    if (fd < 0 && errno == ENOENT && mode == OpenMode::kCreate) {
        path = requested;
        fd = ::open(path.c_str(), access | O_CLOEXEC | O_CREAT, 0666);
    }
    if (fd < 0) fail(slotNumber, kOpenOp, requested, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        fail(slotNumber, kOpenOp, requested, error);
    }

    Handle& h = handle(slotNumber);
    h.fd = fd;
    h.name = std::string(name);
    h.recorded = requested;
    h.path = std::move(path);
    h.recordLength = recordLength;
    // Once replaced, the file is the one to keep: running this open again
    // must not empty it a second time.
    h.mode = mode == OpenMode::kReplace ? OpenMode::kExisting : mode;
}

void DataFiles::reopen(int slotNumber) {
    const Handle& h = openHandle(slotNumber);
    const std::string name = h.name;
    open(slotNumber, name, h.recordLength, h.mode);
}

void DataFiles::close(int slotNumber) {
    Handle& h = handle(slotNumber);
    if (h.fd >= 0) ::close(h.fd);
    h = Handle{};
}

void DataFiles::closeAll() {
    for (int s = 1; s <= slot::kHighest; ++s) close(s);
}

bool DataFiles::isOpen(int slotNumber) const {
    return handle(slotNumber).fd >= 0;
}

bool DataFiles::holds(int slotNumber, std::string_view fileName) const {
    const Handle& h = handle(slotNumber);
    return h.fd >= 0 && h.name == fileName;
}

bool DataFiles::exists(std::string_view fileName) const {
    struct stat info {};
    return ::stat(existingPath(fullName(fileName)).c_str(), &info) == 0;
}

const std::string& DataFiles::name(int slotNumber) const {
    return openHandle(slotNumber).name;
}

std::size_t DataFiles::recordLength(int slotNumber) const {
    return openHandle(slotNumber).recordLength;
}

long DataFiles::recordCount(int slotNumber) const {
    const auto length = static_cast<long long>(openHandle(slotNumber).recordLength);
    return static_cast<long>((byteSize(slotNumber) + length - 1) / length);
}

long long DataFiles::byteSize(int slotNumber) const {
    const Handle& h = openHandle(slotNumber);
    struct stat info {};
    if (::fstat(h.fd, &info) != 0) fail(slotNumber, kReadOp, h.recorded, errno);
    return static_cast<long long>(info.st_size);
}

void DataFiles::noteUse(const Handle& h) {
    // Compared first so that a run of reads of one file copies no text.
    if (errors_.recordedFile != h.recorded) errors_.recordedFile = h.recorded;
}

void DataFiles::read(int slotNumber, long number, std::span<char> record) {
    const Handle& h = openHandle(slotNumber);
    noteUse(h);
    if (record.size() != h.recordLength)
        throw std::invalid_argument("record buffer of the wrong length");
    if (badRecordNumber(number))
        throw platform::RunError(kBadRecordNumber, location(slotNumber, kReadOp));

    const off_t start = static_cast<off_t>(number - 1) * static_cast<off_t>(h.recordLength);
    std::size_t got = 0;
    while (got < record.size()) {
        const ssize_t n = ::pread(h.fd, record.data() + got, record.size() - got,
                                  start + static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(slotNumber, kReadOp, h.recorded, errno);
        }
        if (n == 0) break;  // end of file: the rest of the record is blank
        got += static_cast<std::size_t>(n);
    }
    std::fill(record.begin() + static_cast<std::ptrdiff_t>(got), record.end(), kBlank);
}

void DataFiles::write(int slotNumber, long number, std::span<const char> record) {
    if (record.size() != openHandle(slotNumber).recordLength) {
        throw std::invalid_argument("record buffer of the wrong length");
    }
    writeRecords(slotNumber, number, record);
}

void DataFiles::writeRecords(int slotNumber, long first, std::span<const char> records) {
    const Handle& h = openHandle(slotNumber);
    noteUse(h);
    if (records.size() % h.recordLength != 0)
        throw std::invalid_argument("records of the wrong length");
    if (badRecordNumber(first))
        throw platform::RunError(kBadRecordNumber, location(slotNumber, kWriteOp));

    auto writeAll = [&](const char* data, std::size_t size, off_t at) {
        while (size > 0) {
            const ssize_t n = ::pwrite(h.fd, data, size, at);
            if (n < 0) {
                if (errno == EINTR) continue;
                fail(slotNumber, kWriteOp, h.recorded, errno);
            }
            data += n;
            size -= static_cast<std::size_t>(n);
            at += n;
        }
    };

    const off_t start = static_cast<off_t>(first - 1) * static_cast<off_t>(h.recordLength);
    auto fileSize = [&] {
        struct stat info {};
        if (::fstat(h.fd, &info) != 0) fail(slotNumber, kWriteOp, h.recorded, errno);
        return info.st_size;
    };
    off_t size = fileSize();
    std::optional<GrowthTurn> turn;
    if (network_ && start + static_cast<off_t>(records.size()) > size) {
        turn.emplace(h.fd);
        if (turn->error() != 0) fail(slotNumber, kWriteOp, h.recorded, turn->error());
        size = fileSize();  // as it is now that no other workstation is growing it
    }
    if (size < start) {
        // Records between the old end and this one read as blank records,
        // not as the zero bytes of a file hole. The blanks go in before the
        // record, so the file never looks longer than what is written.
        const std::string blanks(64 * 1024, kBlank);
        for (off_t at = size; at < start;) {
            const auto chunk = static_cast<std::size_t>(
                std::min<off_t>(start - at, static_cast<off_t>(blanks.size())));
            writeAll(blanks.data(), chunk, at);
            at += static_cast<off_t>(chunk);
        }
    }
    writeAll(records.data(), records.size(), start);
    if (network_ && ::fdatasync(h.fd) != 0) fail(slotNumber, kFlushOp, h.recorded, errno);
}

std::vector<std::string> DataFiles::readLines(std::string_view name,
                                              std::optional<std::size_t> needed) {
    const std::string requested = fullName(name);
    errors_.recordedFile = requested;
    close(slot::kText);
    const std::string path = existingPath(requested);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(slot::kText, kTextReadOp, requested, errno);

    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            fail(slot::kText, kTextReadOp, requested, error);
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);

    if (const auto mark = content.find(kDosEndOfFile); mark != std::string::npos)
        content.resize(mark);
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < content.size()) {
        std::size_t end = content.find('\n', at);
        const std::size_t next = end == std::string::npos ? content.size() : end + 1;
        if (end == std::string::npos) end = content.size();
        if (end > at && content[end - 1] == '\r') --end;
        lines.emplace_back(content, at, end - at);
        at = next;
    }
    if (needed && lines.size() < *needed) {
        throw platform::RunError(platform::kInputPastEnd, location(slot::kText, kTextReadOp), {},
                                 requested + ": only " + std::to_string(lines.size()) + " lines");
    }
    return lines;
}

void DataFiles::writeLines(std::string_view name, std::span<const std::string> lines) {
    const std::string requested = fullName(name);
    errors_.recordedFile = requested;
    close(slot::kText);
    const std::string path = existingPath(requested);
    const std::string fresh = path + ".~" + workstationTag();

    std::string content;
    for (const auto& line : lines) {
        const std::size_t start = content.size();
        content += line;
        std::replace_if(
            content.begin() + static_cast<std::ptrdiff_t>(start), content.end(),
            [](char c) { return c == '\n' || c == kDosEndOfFile; }, kBlank);
        content += "\r\n";
    }
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) fail(slot::kText, kTextWriteOp, requested, errno);
    // Whatever fails, the half-written copy goes and the old file stays.
    auto discard = [&](int error) {
        ::unlink(fresh.c_str());
        fail(slot::kText, kTextWriteOp, requested, error);
    };
    auto abandon = [&](int error) {
        ::close(fd);
        discard(error);
    };
    // The file the others share keeps the access it was given.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) abandon(errno);
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) abandon(errno);
    if (::close(fd) != 0) discard(errno);
    if (::rename(fresh.c_str(), path.c_str()) != 0) discard(errno);
}

RecordLock::RecordLock(DataFiles& files, int slotNumber, long number) {
    if (!files.networkMode()) return;
    if (badRecordNumber(number))
        throw platform::RunError(kBadRecordNumber, location(slotNumber, kWriteOp));
    const DataFiles::Handle& h = files.openHandle(slotNumber);
    files.noteUse(h);
    length_ = static_cast<long>(h.recordLength);
    const long offset = (number - 1) * length_;
    struct stat info {};
    if (::fstat(h.fd, &info) != 0) files.fail(slotNumber, kWriteOp, h.recorded, errno);
    key_ = {info.st_dev, info.st_ino, offset};
    if (auto held = files.locks_.find(key_); held != files.locks_.end()) {
        ++held->second.holders;
        files_ = &files;
        return;
    }

    // A duplicate shares the open file, and with it the lock, but stays
    // valid when the slot is closed or re-opened while the lock is held.
    const int fd = ::fcntl(h.fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) files.fail(slotNumber, kWriteOp, h.recorded, errno);
    if (const int error = waitForLock(fd, byteRange(F_WRLCK, offset, length_)); error != 0) {
        ::close(fd);
        files.fail(slotNumber, kWriteOp, h.recorded, error);
    }
    files.locks_.emplace(key_, DataFiles::HeldLock{fd, 1});
    files_ = &files;
}

RecordLock::~RecordLock() {
    if (files_ == nullptr) return;
    const auto held = files_->locks_.find(key_);
    if (held == files_->locks_.end() || --held->second.holders > 0) return;
    struct flock unlock = byteRange(F_UNLCK, std::get<2>(key_), length_);
    ::fcntl(held->second.fd, F_OFD_SETLK, &unlock);
    ::close(held->second.fd);
    files_->locks_.erase(held);
}

}  // namespace reelkeep::data
