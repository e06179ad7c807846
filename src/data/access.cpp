/*
 * Keeps numbered slots, each holding a file of fixed-length records counted from 1, and reads or
 * writes text files whole. Opening fills a slot; later calls look it up, turn a record number into
 * a byte offset and run the file operation through attempt(), which turns platform file errors
 * into run errors carrying slot and operation. In network mode, writes that lengthen a file take
 * turns on a lock byte, record writes are flushed, and record locks and file claims take real
 * locks. Locks on one record share a counted entry, and a write counter tells the lock waiter
 * whether anything was written since a give-up point.
 */
#include "data/access.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "data/number_text.h"

namespace reelkeep::data {

namespace {

using platform::kBadRecordNumber;
// The largest signed 32-bit value, so the accepted range is the same whether long has 32 or 64
// bits.
constexpr long kHighestRecord = 2147483647;

bool badRecordNumber(long number) {
    return number < 1 || number > kHighestRecord;
}

constexpr char kBlank = ' ';
constexpr char kDosEndOfFile = 26;

// Where record `number` starts in its file.
long long recordOffset(long number, std::size_t recordLength) {
    // Both factors are widened before multiplying, so a high record number does not overflow a
    // 32-bit type. Record 1 starts at byte 0; with 128-byte records, record 3 starts at 256.
    // Callers check the number first, since 0 would give a negative offset.
    return static_cast<long long>(number - 1) * static_cast<long long>(recordLength);
}

// Records between the old end of a file and a record written past it read
// as blank records, not as the zero bytes of a file hole.
void writeBlanks(platform::OpenFile& file, long long from, long long to) {
    // Written in pieces, so a large gap needs no buffer of its own size: 150000 bytes go out as
    // 65536, 65536 and 18928. Nothing is written when from is not below to.
    const std::string blanks(64 * 1024, kBlank);
    for (long long at = from; at < to;) {
        const auto chunk = static_cast<std::size_t>(
            std::min<long long>(to - at, static_cast<long long>(blanks.size())));
        file.writeAt(at, std::span(blanks).first(chunk));
        at += static_cast<long long>(chunk);
    }
}

// In network mode the writes that make a file longer take turns. Such a
// write fills the gap up to its record with blanks, and without turns it
// could blank a record that another workstation appended after this one
// looked at the file's length (two customers added past the end of a
// customer file at once).
// The turn is given back when it ends; it is taken by the caller.
class GrowthTurn {
  public:
    explicit GrowthTurn(platform::OpenFile& file) : file_(file) {}
    // Also runs when the write throws, so a failed write does not keep the turn.
    ~GrowthTurn() { file_.unlock(kGrowthTurnByte, 1); }
    GrowthTurn(const GrowthTurn&) = delete;
    GrowthTurn& operator=(const GrowthTurn&) = delete;

  private:
    platform::OpenFile& file_;
};

// Path separators and NULs are dropped from the store text, so the result stays one plain file
// name: stem PATRA with store "1" gives PATRA-1.FIL, and "1/2" gives PATRA-12.FIL.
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

// Takes ten characters with dashes at positions 2 and 5 and digits elsewhere, and drops the first
// two digits of the year: "03-15-1994" gives 03-15-94.INV. Only the shape is checked, not whether
// such a day exists; any other shape gives nullopt.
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
    : DataFiles(machineFiles_, std::move(directory), networkMode, errors) {}

DataFiles::DataFiles(platform::FileSystem& fileSystem, std::string directory, bool networkMode,
                     platform::ErrorContext& errors)
    : fileSystem_(fileSystem),
      directory_(std::move(directory)),
      network_(networkMode),
      errors_(errors) {}

DataFiles::~DataFiles() = default;

std::string DataFiles::fullName(std::string_view name) const {
    return directory_ + std::string(name);
}

DataFiles::Handle& DataFiles::handle(int slotNumber) {
    // Borrows the range check of the const version; casting const away is allowed because this
    // object is not const here.
    return const_cast<Handle&>(std::as_const(*this).handle(slotNumber));
}

const DataFiles::Handle& DataFiles::handle(int slotNumber) const {
    // Slot numbers index the array directly and start at 1, so element 0 stays unused.
    if (slotNumber < 1 || slotNumber > slot::kHighest) {
        throw std::out_of_range("no handle slot " + std::to_string(slotNumber));
    }
    return handles_[static_cast<std::size_t>(slotNumber)];
}

// For calls that need an open file; an empty slot is a programming error, not a run error. The
// reference is to the slot itself, so its contents change once the slot is closed or re-opened.
const DataFiles::Handle& DataFiles::openHandle(int slotNumber) const {
    const Handle& h = handle(slotNumber);
    if (!h.file)
        throw std::logic_error("handle slot " + std::to_string(slotNumber) + " is not open");
    return h;
}

// Always throws, which is why attempt() needs no return value after its catch.
void DataFiles::fail(int slotNumber, int operation, const std::string& path, int error) const {
    throw platform::RunError(platform::runErrorCodeForErrno(error),
                             fileLocation(slotNumber, operation), {},
                             path + ": " + std::strerror(error));
}

template <typename Action>
auto DataFiles::attempt(int slotNumber, int operation, const std::string& name,
                        Action action) const {
    // Only FileError is translated; a RunError or logic error thrown inside the action passes
    // through unchanged.
    try {
        return action();
    } catch (const platform::FileError& e) {
        fail(slotNumber, operation, name, e.error());
    }
}

void DataFiles::open(int slotNumber, std::string_view name, std::size_t recordLength,
                     OpenMode mode) {
    // A zero length would later be a divisor in recordCount() and in the length checks of reads
    // and writes.
    if (recordLength == 0) throw std::invalid_argument("a record file needs a record length");
    const std::string requested = fullName(name);
    // Recorded before anything can fail, so an error while opening is reported against this file
    // and not the one used before.
    errors_.recordedFile = requested;
    // The old file goes first, so a failed open leaves the slot empty and not holding the previous
    // file.
    close(slotNumber);

    const std::string path = fileSystem_.resolveCase(requested);
    auto file =
        attempt(slotNumber, kOpenOp, requested, [&] { return fileSystem_.open(path, mode); });
    Handle& h = handle(slotNumber);
    h.file = std::move(file);
    // The name as the caller gave it serves holds() and reopen(); the full one serves error
    // reports.
    h.name = std::string(name);
    h.recorded = requested;
    h.recordLength = recordLength;
    // Once replaced, the file is the one to keep: running this open again
    // must not empty it a second time.
    h.mode = mode == OpenMode::kReplace ? OpenMode::kExisting : mode;
}

void DataFiles::reopen(int slotNumber) {
    const Handle& h = openHandle(slotNumber);
    // A copy is needed: open() takes a view of the name and closes the slot, which would wipe
    // h.name while the view is still in use.
    const std::string name = h.name;
    open(slotNumber, name, h.recordLength, h.mode);
}

void DataFiles::close(int slotNumber) {
    // Overwriting the handle drops its file and its names together; closing an empty slot is
    // harmless.
    handle(slotNumber) = Handle{};
}

void DataFiles::closeAll() {
    for (int s = 1; s <= slot::kHighest; ++s) close(s);
}

bool DataFiles::isOpen(int slotNumber) const {
    return handle(slotNumber).file != nullptr;
}

bool DataFiles::holds(int slotNumber, std::string_view fileName) const {
    const Handle& h = handle(slotNumber);
    // Compares with the name as passed to open(), without the directory and with case counting.
    return h.file && h.name == fileName;
}

bool DataFiles::exists(std::string_view fileName) const {
    return fileSystem_.status(fileSystem_.resolveCase(fullName(fileName))).found();
}

const std::string& DataFiles::name(int slotNumber) const {
    return openHandle(slotNumber).name;
}

std::size_t DataFiles::recordLength(int slotNumber) const {
    return openHandle(slotNumber).recordLength;
}

long DataFiles::recordCount(int slotNumber) const {
    const auto length = static_cast<long long>(openHandle(slotNumber).recordLength);
    // Rounds up, so a partly written last record counts: 300 bytes at 128 a record give 427 / 128
    // = 3, and an empty file gives 0.
    return static_cast<long>((byteSize(slotNumber) + length - 1) / length);
}

long long DataFiles::byteSize(int slotNumber) const {
    const Handle& h = openHandle(slotNumber);
    // Asked of the file each time, since another workstation may have made it longer.
    return attempt(slotNumber, kReadOp, h.recorded, [&] { return h.file->size(); });
}

void DataFiles::noteUse(const Handle& h) {
    // Compared first so that a run of reads of one file copies no text.
    if (errors_.recordedFile != h.recorded) errors_.recordedFile = h.recorded;
}

void DataFiles::read(int slotNumber, long number, std::span<char> record) {
    if (record.size() != openHandle(slotNumber).recordLength)
        throw std::invalid_argument("record buffer of the wrong length");
    readRecords(slotNumber, number, record);
}

void DataFiles::readRecords(int slotNumber, long first, std::span<char> records) {
    const Handle& h = openHandle(slotNumber);
    noteUse(h);
    // Whole records only, but as many in a row as the buffer holds; just the first number is
    // checked against the range.
    if (records.size() % h.recordLength != 0)
        throw std::invalid_argument("records of the wrong length");
    if (badRecordNumber(first))
        throw platform::RunError(kBadRecordNumber, fileLocation(slotNumber, kReadOp));

    const long long start = recordOffset(first, h.recordLength);
    // The count may fall short at the end of the file: with two 128-byte records on file, reading
    // records 2 and 3 gets 128 bytes and record 3 comes back blank.
    const std::size_t got =
        attempt(slotNumber, kReadOp, h.recorded, [&] { return h.file->readAt(start, records); });
    // Past the end of the file the rest is blank.
    std::fill(records.begin() + static_cast<std::ptrdiff_t>(got), records.end(), kBlank);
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
        throw platform::RunError(kBadRecordNumber, fileLocation(slotNumber, kWriteOp));

    platform::OpenFile& file = *h.file;
    const long long start = recordOffset(first, h.recordLength);
    const long long end = start + static_cast<long long>(records.size());
    attempt(slotNumber, kWriteOp, h.recorded, [&] {
        long long size = file.size();
        std::optional<GrowthTurn> turn;
        // Only a write reaching past the end needs a turn; one that stays inside the file goes
        // straight on.
        if (network_ && end > size) {
            waitForLock(file, kGrowthTurnByte, 1, LockKind::kExclusive);
            // Made only once the lock is held, so a wait that throws does not unlock a byte this
            // program never got.
            turn.emplace(file);
            size = file.size();  // as it is now that no other workstation is growing it
        }
        // Counted after the wait for the turn but before any byte goes out, so that wait still
        // sees the old count, while a write failing halfway counts as a write.
        ++writes_;
        // The blanks go in before the record, so the file never looks
        // longer than what is written.
        if (size < start) writeBlanks(file, size, start);
        file.writeAt(start, records);
    });
    // The turn has already been given back here, as the guard ended with the lambda above.
    if (network_) attempt(slotNumber, kFlushOp, h.recorded, [&] { file.flush(); });
}

std::vector<std::string> DataFiles::readLines(std::string_view name,
                                              std::optional<std::size_t> needed) {
    const std::string requested = fullName(name);
    errors_.recordedFile = requested;
    // The text slot keeps no file open here; its number serves to give errors a location.
    close(slot::kText);
    const std::string path = fileSystem_.resolveCase(requested);
    std::string content =
        attempt(slot::kText, kTextReadOp, requested, [&] { return fileSystem_.readWhole(path); });

    // Text after the first end-of-file mark is ignored, along with the mark.
    if (const auto mark = content.find(kDosEndOfFile); mark != std::string::npos)
        content.resize(mark);
    std::vector<std::string> lines;
    std::size_t at = 0;
    // A last line without a newline still counts, and a final newline adds no empty line:
    // "A\r\n\r\nB" gives "A", "" and "B".
    while (at < content.size()) {
        std::size_t end = content.find('\n', at);
        const std::size_t next = end == std::string::npos ? content.size() : end + 1;
        if (end == std::string::npos) end = content.size();
        // The test end > at keeps an empty line from looking at the character before its own
        // start.
        if (end > at && content[end - 1] == '\r') --end;
        lines.emplace_back(content, at, end - at);
        at = next;
    }
    // A minimum only; extra lines are returned as well.
    if (needed && lines.size() < *needed) {
        throw platform::RunError(platform::kInputPastEnd, fileLocation(slot::kText, kTextReadOp),
                                 {},
                                 requested + ": only " + std::to_string(lines.size()) + " lines");
    }
    return lines;
}

void DataFiles::writeLines(std::string_view name, std::span<const std::string> lines) {
    const std::string requested = fullName(name);
    errors_.recordedFile = requested;
    close(slot::kText);
    std::string content;
    for (const auto& line : lines) {
        const std::size_t start = content.size();
        content += line;
        // Inside a line, a newline would split it and an end-of-file mark would cut off the rest
        // when readLines() reads the file back, so both become blanks.
        std::replace_if(
            content.begin() + static_cast<std::ptrdiff_t>(start), content.end(),
            [](char c) { return c == '\n' || c == kDosEndOfFile; }, kBlank);
        content += "\r\n";
    }
    const std::string path = fileSystem_.resolveCase(requested);
    ++writes_;
    attempt(slot::kText, kTextWriteOp, requested, [&] { fileSystem_.replaceWhole(path, content); });
}

void DataFiles::waitForLock(platform::OpenFile& file, long long start, long long length,
                            LockKind kind) {
    const bool shared = kind == LockKind::kShared;
    const auto take = [&] {
        return shared ? file.tryLockShared(start, length) : file.tryLock(start, length);
    };
    // A free lock is taken at once, without troubling the waiter.
    if (take()) return;
    if (lockWaiter_ != nullptr) {
        // The flag is true while no write has been counted since the innermost GiveUpPoint was
        // made.
        lockWaiter_->waitFor(take, givingUpUntilWrite_ == writes_);
    } else if (shared) {
        file.lockShared(start, length);
    } else {
        file.lock(start, length);
    }
}

// Marks the present write count and keeps the previous mark, so points can nest. Made at count 7,
// it matches until the next write makes the count 8. Nested points must end in reverse order,
// since each puts back the mark it found.
GiveUpPoint::GiveUpPoint(DataFiles& files)
    : files_(files), outer_(std::exchange(files.givingUpUntilWrite_, files.writes_)) {}

GiveUpPoint::~GiveUpPoint() {
    files_.givingUpUntilWrite_ = outer_;
}

std::unique_ptr<platform::OpenFile> DataFiles::lockByte(int slotNumber, long long byte,
                                                        ByteLock kind) {
    const Handle& h = openHandle(slotNumber);
    noteUse(h);
    return attempt(slotNumber, kWriteOp, h.recorded, [&]() -> std::unique_ptr<platform::OpenFile> {
        // The lock is taken through a duplicate handed to the caller, so it does not depend on the
        // slot staying open.
        std::unique_ptr<platform::OpenFile> holder = h.file->duplicate();
        if (kind == ByteLock::kShared) {
            // A shared lock is waited for; the other kind is tried once, and nullptr means
            // somebody else has the byte. Network mode is not consulted here.
            waitForLock(*holder, byte, 1, LockKind::kShared);
        } else if (!holder->tryLock(byte, 1)) {
            return nullptr;
        }
        return holder;
    });
}

RecordLock::RecordLock(DataFiles& files, int slotNumber, long number) {
    // Outside network mode files_ stays unset, which tells the destructor there is nothing to
    // release.
    if (!files.networkMode()) return;
    if (badRecordNumber(number))
        throw platform::RunError(kBadRecordNumber, fileLocation(slotNumber, kWriteOp));
    const DataFiles::Handle& h = files.openHandle(slotNumber);
    files.noteUse(h);
    length_ = static_cast<long long>(h.recordLength);
    const long long offset = recordOffset(number, h.recordLength);
    files.attempt(slotNumber, kWriteOp, h.recorded, [&] {
        // The key is the file's identity and the offset, not the slot, so the same record reached
        // through two slots is one lock.
        key_ = {h.file->identity(), offset};
        if (auto held = files.locks_.find(key_); held != files.locks_.end()) {
            // A nested lock only raises the count; without it, the first holder to finish would
            // unlock the record under the others.
            ++held->second.holders;
            return;
        }
        // A duplicate shares the open file, and with it the lock, but stays
        // valid when the slot is closed or re-opened while the lock is held.
        std::unique_ptr<platform::OpenFile> duplicate = h.file->duplicate();
        files.waitForLock(*duplicate, offset, length_, DataFiles::LockKind::kExclusive);
        // Entered only after the lock is held, so a wait that throws leaves no entry behind.
        files.locks_.emplace(key_, DataFiles::HeldLock{std::move(duplicate), 1});
    });
    // Reached for a nested lock too, since the return above leaves only the lambda; its destructor
    // must lower the count. The DataFiles object has to outlive the lock.
    files_ = &files;
}

namespace {

// The lock file of a text file: its name with the extension .LCK.
std::string lockFileName(std::string_view name) {
    // Cuts at the last dot, so LIST.TXT gives LIST.LCK; a name without a dot is kept whole and
    // gets the extension added.
    const std::size_t dot = name.rfind('.');
    return std::string(name.substr(0, dot)) + ".LCK";
}

// Long enough for any workstation's name, so that a shorter name written
// over a longer one leaves nothing of it behind.
constexpr std::size_t kHolderWidth = 40;

}  // namespace

FileClaim::FileClaim(DataFiles& files, std::string_view name)
    : files_(files), path_(files.fullName(lockFileName(name))) {}

FileClaim::~FileClaim() {
    // Unlocks only a claim that was really taken; the holder's name stays in the lock file.
    if (held_) lockFile_->unlock(0, 1);
}

template <typename Action>
auto FileClaim::onLockFile(Action action) {
    files_.errors_.recordedFile = path_;
    return files_.attempt(slot::kText, kTextWriteOp, path_, [&] {
        // Opened on first use and kept, because the claim lives on this open file. The text slot
        // number passed above only gives errors a location; the slot itself is not touched.
        if (!lockFile_) lockFile_ = files_.fileSystem_.open(path_, OpenMode::kCreate);
        return action(*lockFile_);
    });
}

bool FileClaim::tryTake(std::string_view holder) {
    // Outside network mode the claim is granted without creating a lock file; a claim already held
    // is granted again without rewriting the name.
    if (!files_.networkMode() || held_) return true;
    return onLockFile([&](platform::OpenFile& file) {
        if (!file.tryLock(0, 1)) return false;
        // Set before the name is written, so the destructor still unlocks if that write fails.
        held_ = true;
        std::string text(holder.substr(0, kHolderWidth));
        text.resize(kHolderWidth, kBlank);
        file.writeAt(0, text);
        file.flush();
        return true;
    });
}

// Reads the name without taking the lock. As releasing does not erase it, the name may be that of
// the last holder and not a present one.
std::string FileClaim::holder() {
    return onLockFile([](platform::OpenFile& file) {
        std::string text(kHolderWidth, kBlank);
        text.resize(file.readAt(0, text));
        // Strips the padding. For an all-blank or empty text the search gives npos, and npos + 1
        // wraps to 0, so the result is empty.
        return text.substr(0, text.find_last_not_of(kBlank) + 1);
    });
}

RecordLock::~RecordLock() {
    if (files_ == nullptr) return;
    const auto held = files_->locks_.find(key_);
    // Only the last holder goes on to unlock; with two holders, the first to end lowers the count
    // to 1 and returns.
    if (held == files_->locks_.end() || --held->second.holders > 0) return;
    // Unlocked explicitly before the entry goes, because the slot's own handle may still share the
    // open file and would keep the lock alive.
    held->second.file->unlock(std::get<1>(key_), length_);
    files_->locks_.erase(held);
}

}  // namespace reelkeep::data
