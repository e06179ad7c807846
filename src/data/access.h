#pragma once
// Access to the data directory: file names, the numbered handle slots a
// program keeps its files in, and whole-record reads and writes. The files
// themselves are reached through a platform::FileSystem: the machine's own
// unless another one is given (a test's, which can fail a chosen operation).
//
// Every failure (missing file or directory, no space, no permission, a
// read-only disk, an I/O error) is thrown as a platform::RunError with the
// code for its errno and the full file name; nothing here handles its own
// failure, so the program's error trap names the file on the error screen.
// Before every open, read and write the full name of the file is put into the
// ErrorContext, so the error screen names the file last opened or used.
//
// Sharing. In network mode (the hand-off's network keyword is exactly
// "NETBIOS") several workstations use one data directory at once. Every
// file is opened for reading and writing with no exclusive lock of any kind,
// so all workstations can read and write every file together (POSIX opens
// are shared unless a lock says otherwise; single-user mode opens the same
// way, with nobody else expected). A written record must reach the disk
// before the program goes on, so that another workstation reading it next
// sees it: in network mode every record write is followed by a flush of
// the file (fdatasync), which is the flush the suite otherwise gets by closing and
// re-opening a file after each write. reopen() is kept for the places where
// the programs re-open a file after a write; it costs a close and an open.
// Records are never cached here: every read goes to the file, so a record
// changed by another workstation is seen at the next read.
//
// Read-change-write sequences on shared records (the store counters, index
// slots) are serialised between workstations with RecordLock; in
// single-user mode a RecordLock does nothing.
//
// Waiting for a lock. A lock another workstation holds is waited for
// through the DataFiles' LockWaiter, which a program with a screen gives
// (common/lock_wait.h), so the user hears of a long wait and may give up an
// operation that has written nothing yet (GiveUpPoint); without one, the
// wait blocks until the lock comes.
//
// Location numbers on the error screen: a failure here reports
// 1000 + 10 x slot + the operation (1 open, 2 read, 3 write, 4 flush, 5 text
// read, 6 text write), so "ON LINE NUMBER 1073" is a write to slot 7.

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/file_system.h"
#include "platform/posix_file_system.h"
#include "platform/run_error.h"

namespace reelkeep::data {

// The handle slots: the same file always lives in the same slot, and the
// name index and the phone index share slot 9, so whichever of the two was
// opened last is the one index operations work on.
namespace slot {
inline constexpr int kMovies = 1;
inline constexpr int kTitles = 2;
inline constexpr int kPlayers = 4;
inline constexpr int kMisc = 5;
inline constexpr int kMerch = 6;
inline constexpr int kCustomerA = 7;
inline constexpr int kCustomerB = 8;
inline constexpr int kIndex = 9;
inline constexpr int kText = 10;
inline constexpr int kKeys = 14;
inline constexpr int kInvoices = 15;  // also the sort work file of the statistics program
inline constexpr int kHighest = 20;
}  // namespace slot

// File names within the data directory.
namespace files {
inline constexpr std::string_view kMovies = "MOVIES.FIL";
inline constexpr std::string_view kTitles = "TITLES.FIL";
inline constexpr std::string_view kPlayers = "PLAYERS.FIL";
inline constexpr std::string_view kMisc = "MISC.FIL";
inline constexpr std::string_view kMerch = "MERCH.FIL";
inline constexpr std::string_view kKeys = "KEYS.FIL";
inline constexpr std::string_view kOptions = "OPTIONS.DTA";
inline constexpr std::string_view kSkip = "SKIP.DTA";
inline constexpr std::string_view kCompany = "COMPANY.DTA";
inline constexpr std::string_view kDaily = "DAILY.DTA";
inline constexpr std::string_view kSortWork = "ARRANGE.HLD";

// Per-store files: the store text ("1"-"4") after a dash. The store text
// can arrive from another program in the hand-off, so a path separator in
// it is left out: the name always stays a file of the data directory.
std::string customerFileA(std::string_view storeText);  // PATRA-n.FIL
std::string customerFileB(std::string_view storeText);  // PATRB-n.FIL
std::string nameIndex(std::string_view storeText);      // PATR-n.NDX
std::string phoneIndex(std::string_view storeText);     // PHN-n.NDX

// The day invoice file of a date text MM-DD-YYYY: 12-21-1988 gives
// 12-21-88.INV. The date text comes from a customer record, so only a text
// of exactly that form (digits and dashes in their places) names a file;
// anything else gives nothing, meaning "no invoices on file", and can never
// name a file outside the data directory.
std::optional<std::string> invoiceFile(std::string_view dateText);
}  // namespace files

// A missing file opened kExisting or kReadOnly is error 53.
using platform::OpenMode;

// The operation part of a location number, and the location number of an
// operation on the file in a slot.
enum LocationOperation : int {
    kOpenOp = 1,
    kReadOp = 2,
    kWriteOp = 3,
    kFlushOp = 4,
    kTextReadOp = 5,
    kTextWriteOp = 6
};
constexpr int fileLocation(int slot, int operation) {
    return 1000 + 10 * slot + operation;
}

// How a program waits for a lock that another open file holds.
class LockWaiter {
  public:
    virtual ~LockWaiter() = default;
    // Runs once `take` has found the lock held: tries `take` again until it
    // gives true. With `mayGiveUp` the operation that waits has written
    // nothing yet, and the waiter may end the wait by throwing instead, for
    // that operation to catch.
    virtual void waitFor(const std::function<bool()>& take, bool mayGiveUp) = 0;
};

class DataFiles {
  public:
    // `directory` is put directly in front of every file name (nothing is
    // inserted between them); empty means the current directory. Without a
    // file system given, the machine's own files are used; a given one must
    // outlive this DataFiles.
    DataFiles(std::string directory, bool networkMode, platform::ErrorContext& errors);
    DataFiles(platform::FileSystem& fileSystem, std::string directory, bool networkMode,
              platform::ErrorContext& errors);
    ~DataFiles();
    DataFiles(const DataFiles&) = delete;
    DataFiles& operator=(const DataFiles&) = delete;

    platform::FileSystem& fileSystem() const { return fileSystem_; }
    // What every lock taken through these files waits through from now on
    // (it must outlive them); null: a wait blocks until the lock comes.
    void setLockWaiter(LockWaiter* waiter) { lockWaiter_ = waiter; }
    const std::string& directory() const { return directory_; }
    bool networkMode() const { return network_; }
    std::string fullName(std::string_view name) const;

    // Opens a fixed-record file in a slot, closing what the slot held first.
    // A name that is missing in exactly this case is looked up without
    // regard to case, so a data directory copied from a DOS disk with
    // lower-case names still opens. A directory of the name is no record
    // file: opening it fails at once (code 72), not at its first read.
    void open(int slot, std::string_view name, std::size_t recordLength,
              OpenMode mode = OpenMode::kExisting);
    // Runs the slot's open again (the suite's way of flushing a file). A
    // slot opened to replace its file re-opens the file as it now is: the
    // records written since are kept.
    void reopen(int slot);
    // Closing a slot that is not open is no error.
    void close(int slot);
    void closeAll();

    bool isOpen(int slot) const;
    // True when the slot is open on the file `name`.
    bool holds(int slot, std::string_view name) const;
    // True when the file exists in the data directory (in any letter case).
    bool exists(std::string_view name) const;
    // The file name (as given to open) and record length of an open slot.
    const std::string& name(int slot) const;
    std::size_t recordLength(int slot) const;
    // Whole records in the file (a partial record at the end counts).
    long recordCount(int slot) const;
    // The file's length in bytes, for tools that check it holds whole records.
    long long byteSize(int slot) const;

    // Record numbers start at 1 (a number outside 1 to 2147483647 is the
    // runtime's bad record number failure, code 63). `record` must be the
    // slot's record length.
    // A record at or past the end of the file reads as blanks (the part of
    // a partial last record that is missing reads as blanks too).
    void read(int slot, long number, std::span<char> record);
    // Several whole records at once from record `first` on, in one read of
    // the file (for scans); `records` is a multiple of the record length,
    // and what lies past the end of the file reads as blanks.
    void readRecords(int slot, long first, std::span<char> records);
    // Writing past the end grows the file; records in the gap are blanks.
    // In network mode the record is on disk when this returns, and writes
    // that grow a file take turns with the other workstations, so the blank
    // gap of one never covers a record another has just appended.
    void write(int slot, long number, std::span<const char> record);
    // Several whole records at once from record `first` on (for building
    // files); `records` is a multiple of the record length.
    void writeRecords(int slot, long first, std::span<const char> records);

    // Sequential text files (OPTIONS.DTA, SKIP.DTA, ...), read and written
    // whole through the text slot. readLines gives the lines without their
    // line ends (CR LF or LF) and stops at a DOS end-of-file mark (code 26);
    // with `needed` set, a file of fewer lines is the runtime's input past
    // end failure (code 62). writeLines replaces the file with the lines,
    // each ended with CR LF; it writes a new file beside the old one and
    // renames it into place, so a failure never leaves a half-written file
    // and a workstation reading it meanwhile reads the old file or the new
    // one whole. The new file keeps the old one's permissions.
    // A line feed or an end-of-file mark inside a line is written as a
    // blank: either would split or end the file there, moving every later
    // item of a file that is read item by item onto the wrong entry.
    // A lock on one byte of a slot's file that lasts while the slot is
    // closed or re-opened: taken on the slot's open file once more, which
    // is given back to hold it (the lock ends with it). kShared waits while
    // another open file holds the byte exclusively; kExclusiveIfFree never
    // waits and gives nothing back when another open file holds the byte.
    enum class ByteLock { kShared, kExclusiveIfFree };
    std::unique_ptr<platform::OpenFile> lockByte(int slot, long long byte, ByteLock kind);

    std::vector<std::string> readLines(std::string_view name,
                                       std::optional<std::size_t> needed = std::nullopt);
    void writeLines(std::string_view name, std::span<const std::string> lines);

  private:
    friend class RecordLock;
    friend class FileClaim;
    friend class GiveUpPoint;

    struct Handle {
        std::unique_ptr<platform::OpenFile> file;
        std::string name;      // as given to open
        std::string recorded;  // the full name shown on the error screen
        std::size_t recordLength = 0;
        OpenMode mode = OpenMode::kExisting;
    };

    Handle& handle(int slot);
    const Handle& handle(int slot) const;
    const Handle& openHandle(int slot) const;
    void noteUse(const Handle& h);
    [[noreturn]] void fail(int slot, int operation, const std::string& path, int error) const;
    // Takes an exclusive (or shared) lock on a byte range of `file`,
    // waiting while another open file stands in its way.
    enum class LockKind { kExclusive, kShared };
    void waitForLock(platform::OpenFile& file, long long start, long long length, LockKind kind);
    // Runs a file operation; its failure is the run-time error of the slot
    // and operation, naming the file.
    template <typename Action>
    auto attempt(int slot, int operation, const std::string& name, Action action) const;

    platform::PosixFileSystem machineFiles_;
    platform::FileSystem& fileSystem_;
    std::string directory_;
    bool network_;
    platform::ErrorContext& errors_;
    std::array<Handle, slot::kHighest + 1> handles_{};
    // The record locks held through this DataFiles, by file and byte range,
    // with how many RecordLocks share each (see RecordLock).
    struct HeldLock {
        std::unique_ptr<platform::OpenFile> file;
        int holders;
    };
    using LockKey = std::tuple<platform::FileIdentity, long long>;
    std::map<LockKey, HeldLock> locks_;
    LockWaiter* lockWaiter_ = nullptr;
    // Writes begun through these files, and their number when the
    // innermost GiveUpPoint began (none: nothing may be given up).
    long writes_ = 0;
    std::optional<long> givingUpUntilWrite_;
};

// An operation (a save, a removal, choosing a store) that the user may give
// up while it waits for a lock, for as long as it has written nothing: a
// wait after its first write goes on until the lock comes, so nothing is
// ever left half written. Points nest; the innermost one counts.
class GiveUpPoint {
  public:
    explicit GiveUpPoint(DataFiles& files);
    ~GiveUpPoint();
    GiveUpPoint(const GiveUpPoint&) = delete;
    GiveUpPoint& operator=(const GiveUpPoint&) = delete;

  private:
    DataFiles& files_;
    std::optional<long> outer_;
};

// Every workstation that grows a shared file holds a lock on this byte of
// it while it does: one byte far beyond any record, so the turn never
// touches the record locks on the same open file.
inline constexpr long long kGrowthTurnByte = 1LL << 62;

// An exclusive lock on one record of a slot's file, held for its lifetime,
// so that two workstations changing the same record (a store counter, an
// index slot) one after the other do not lose each other's change. Waits
// while another workstation holds it. Only taken in network mode; in
// single-user mode it is a no-op. The lock belongs to the open file, not
// to the process (open file description locks), so it survives the slot
// being re-opened while it is held and also separates two DataFiles of one
// process.
//
// Locks nest: a RecordLock on a record that the same DataFiles already
// holds locked (a read-change-write inside a longer claim of the record)
// shares that lock, and the record stays locked until the last of them
// ends, even when the slot was re-opened in between. A RecordLock must end
// before its DataFiles.
class RecordLock {
  public:
    RecordLock(DataFiles& files, int slot, long number);
    ~RecordLock();
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

  private:
    DataFiles* files_ = nullptr;  // null in single-user mode
    DataFiles::LockKey key_{};
    long long length_ = 0;
};

// A workstation's claim on a text file that it reads, changes and writes
// back whole (OPTIONS.DTA): the file is replaced as a whole, so two
// workstations changing it at the same time would each write back their own
// copy, and the change saved first would be lost. The claim is an exclusive
// lock on a small file beside it (OPTIONS.LCK for OPTIONS.DTA), which also
// holds the name of the workstation that has the claim, so that another one
// can say who it waits for. The lock belongs to the open lock file: a
// workstation that stops without giving the claim back (a crash, a lost
// connection) loses it with its files. Only taken in network mode; in
// single-user mode the claim is always given.
class FileClaim {
  public:
    FileClaim(DataFiles& files, std::string_view name);
    ~FileClaim();
    FileClaim(const FileClaim&) = delete;
    FileClaim& operator=(const FileClaim&) = delete;

    // Takes the claim for `holder` unless another workstation has it (then
    // false). A lock file that cannot be made or written is the run-time
    // error of the text slot, naming it.
    bool tryTake(std::string_view holder);
    // The holder's name as written into the lock file by the workstation
    // that has the claim.
    std::string holder();

  private:
    template <typename Action>
    auto onLockFile(Action action);

    DataFiles& files_;
    std::string path_;
    std::unique_ptr<platform::OpenFile> lockFile_;
    bool held_ = false;
};

}  // namespace reelkeep::data
