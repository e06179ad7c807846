/*
 * Exercises DataFiles on real files in a scratch directory: a test writes raw bytes, acts through
 * a slot, then compares the bytes left on disk or the RunError thrown. A slot must be opened
 * before it is read, written or locked. The ErrorContext handed to DataFiles is shared state
 * naming the file last used, so it is checked right after the call of interest. Other workstations
 * are played by further DataFiles objects or raw descriptors in the same process, which works
 * because the locks belong to open files. Waits are observed through the kernel's lock table or
 * through a waiter that frees the lock itself.
 */
#include "data/access.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "scratch_dir.h"

namespace reelkeep::data {
namespace {

using testing::ScratchDir;

// Short enough to spell whole files as literals. Record n covers the bytes from (n - 1) * 8, so
// record 2 is bytes 8 to 15; the index slot test uses length 4 instead.
constexpr std::size_t kLength = 8;

// Pads with blanks to the record length and cuts longer text off: "one" becomes "one" and five
// blanks.
std::array<char, kLength> recordOf(std::string_view text) {
    std::array<char, kLength> record{};
    // The braces above leave zero bytes, which would not compare equal to the blanks that the
    // files are padded with.
    record.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), kLength), record.begin());
    return record;
}

// Keeps the padding, so expected texts must spell out their trailing blanks.
std::string textOf(std::span<const char> record) {
    return std::string(record.begin(), record.end());
}

// Runs `action` and returns the RunError it throws.
template <typename Action>
platform::RunError runError(Action action) {
    // Only a RunError is caught; another exception type goes on to the test framework and fails
    // the test there.
    try {
        action();
    } catch (const platform::RunError& e) {
        return e;
    }
    // ADD_FAILURE records the failure and carries on. The fatal macros return without a value,
    // which a function with a result cannot do, so an error with code 0 is returned instead.
    ADD_FAILURE() << "no run-time error";
    return platform::RunError(0, 0);
}

class DataFilesTest : public ::testing::Test {
  protected:
    // Members are constructed in this order. `files` is built from the prefix and the error
    // context, so both must stay declared above it, and it is destroyed before them. Its `false`
    // means single-user mode; tests of sharing build their own objects with `true`.
    ScratchDir dir;
    platform::ErrorContext errors;
    DataFiles files{dir.prefix(), false, errors};
};

TEST(DataFileNames, PerStoreAndInvoiceNames) {
    EXPECT_EQ(files::customerFileA("1"), "PATRA-1.FIL");
    EXPECT_EQ(files::customerFileB("4"), "PATRB-4.FIL");
    EXPECT_EQ(files::nameIndex("2"), "PATR-2.NDX");
    EXPECT_EQ(files::phoneIndex("3"), "PHN-3.NDX");
    // A store text from a damaged hand-off never reaches outside the directory.
    EXPECT_EQ(files::customerFileA("1/../../x"), "PATRA-1....x.FIL");
    EXPECT_EQ(files::nameIndex("\\..\\2"), "PATR-..2.NDX");
    // The length is given explicitly because a plain literal would end at its zero byte, and the
    // character to be dropped would never reach the function.
    EXPECT_EQ(files::phoneIndex(std::string_view("4\0/", 3)), "PHN-4.NDX");

    // A usable date has ten characters, digits with dashes at the third and sixth place, and the
    // name drops the century: "12-21-1988" gives "12-21-88.INV". Anything else gives no name at
    // all. "../../etc/" is also ten characters long, so the length alone would not turn it away.
    struct Case {
        const char* date;
        std::optional<std::string> name;
    };
    for (const Case& c : {
             Case{"12-21-1988", "12-21-88.INV"},
             Case{"01-02-2026", "01-02-26.INV"},
             Case{"12/21/1988", std::nullopt},
             Case{"12-21-88", std::nullopt},
             Case{"12-21-1988 ", std::nullopt},
             Case{"          ", std::nullopt},
             Case{"", std::nullopt},
             Case{"../../etc/", std::nullopt},
             Case{"1a-21-1988", std::nullopt},
             Case{"12-21-19/8", std::nullopt},
         }) {
        EXPECT_EQ(files::invoiceFile(c.date), c.name) << '"' << c.date << '"';
    }
}

TEST_F(DataFilesTest, PrefixGoesDirectlyInFrontOfTheName) {
    // No separator is put between prefix and name: with "x" at its end the prefix turns KEYS.FIL
    // into xKEYS.FIL. A prefix that means a directory must therefore bring its own slash.
    DataFiles glued(dir.prefix() + "x", false, errors);
    dir.write("xKEYS.FIL", "12345678");
    glued.open(slot::kKeys, files::kKeys, kLength);
    std::array<char, kLength> record{};
    glued.read(slot::kKeys, 1, record);
    EXPECT_EQ(textOf(record), "12345678");
    EXPECT_EQ(errors.recordedFile, dir.prefix() + "xKEYS.FIL");
}

TEST_F(DataFilesTest, EmptyPrefixMeansTheCurrentDirectory) {
    dir.write("KEYS.FIL", "ABCDEFGH");
    // The current directory belongs to the whole process, so it is remembered here and put back at
    // the end for the tests that follow.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        DataFiles here("", false, errors);
        here.open(slot::kKeys, files::kKeys, kLength);
        std::array<char, kLength> record{};
        here.read(slot::kKeys, 1, record);
        EXPECT_EQ(textOf(record), "ABCDEFGH");
        EXPECT_EQ(errors.recordedFile, "KEYS.FIL");
    }
    std::filesystem::current_path(before);
}

TEST_F(DataFilesTest, RecordsAreNumberedFromOneAndReadWhole) {
    // Records follow each other without separators, so these 24 bytes are three records.
    dir.write("T.FIL", "first   second  third   ");
    files.open(3, "T.FIL", kLength);
    EXPECT_EQ(files.recordCount(3), 3);
    std::array<char, kLength> record{};
    files.read(3, 2, record);
    EXPECT_EQ(textOf(record), "second  ");
    // Replaces bytes 0 to 7 only; the comparison below covers the whole file to show that the
    // neighbours are untouched.
    files.write(3, 1, recordOf("FIRST"));
    EXPECT_EQ(dir.read("T.FIL"), "FIRST   second  third   ");
}

TEST_F(DataFilesTest, ReadingPastTheEndGivesBlanks) {
    dir.write("T.FIL", "one     tw");  // the last record is cut short
    files.open(3, "T.FIL", kLength);
    // A partial record counts as one: 10 bytes are one full record of 8 and 2 bytes more, which
    // gives 2.
    EXPECT_EQ(files.recordCount(3), 2);
    EXPECT_EQ(files.byteSize(3), 10);  // what shows the partial record
    std::array<char, kLength> record{};
    files.read(3, 2, record);
    EXPECT_EQ(textOf(record), "tw      ");
    // Record 50 lies wholly beyond the end. It reads as blanks too, and the buffer's earlier "tw"
    // must be overwritten rather than left standing.
    files.read(3, 50, record);
    EXPECT_EQ(textOf(record), std::string(kLength, ' '));
    EXPECT_EQ(dir.read("T.FIL"), "one     tw");  // reading changes nothing
}

TEST_F(DataFilesTest, WritingBeyondTheEndGrowsTheFileWithBlankRecords) {
    dir.write("T.FIL", "one     ");
    files.open(3, "T.FIL", kLength);
    // The file holds one record, so records 2 and 3 are a gap of 16 bytes. They must be filled
    // with blanks, since a plain seek and write would leave zero bytes there.
    files.write(3, 4, recordOf("four"));
    EXPECT_EQ(dir.read("T.FIL"), "one     " + std::string(2 * kLength, ' ') + "four    ");
    EXPECT_EQ(files.recordCount(3), 4);
}

TEST_F(DataFilesTest, OpeningASlotClosesWhatItHeld) {
    dir.write("PATR-1.NDX", "NAME");
    dir.write("PHN-1.NDX", "FONE");
    files.open(slot::kIndex, "PATR-1.NDX", 4);
    // The name and phone indexes take turns in this one slot, so code that needs a particular
    // index has to ask holds() rather than isOpen().
    files.open(slot::kIndex, "PHN-1.NDX", 4);
    EXPECT_TRUE(files.holds(slot::kIndex, "PHN-1.NDX"));
    EXPECT_FALSE(files.holds(slot::kIndex, "PATR-1.NDX"));
    std::array<char, 4> record{};
    files.read(slot::kIndex, 1, record);
    EXPECT_EQ(textOf(record), "FONE");

    files.close(slot::kIndex);
    files.close(slot::kIndex);  // closing a closed slot is no error
    EXPECT_FALSE(files.isOpen(slot::kIndex));
}

TEST_F(DataFilesTest, ErrorScreenNamesTheFileLastOpenedOrUsed) {
    dir.write("A.FIL", "aaaaaaaa");
    dir.write("B.FIL", "bbbbbbbb");
    files.open(1, "A.FIL", kLength);
    files.open(2, "B.FIL", kLength);
    EXPECT_EQ(errors.recordedFile, dir.prefix() + "B.FIL");
    std::array<char, kLength> record{};
    // B was opened last, so the name can only change to A if reading records it as well as
    // opening.
    files.read(1, 1, record);
    EXPECT_EQ(errors.recordedFile, dir.prefix() + "A.FIL");
    files.write(2, 1, record);
    EXPECT_EQ(errors.recordedFile, dir.prefix() + "B.FIL");
}

TEST_F(DataFilesTest, FailuresCarryTheirCodeAndTheFileName) {
    struct Case {
        const char* what;
        std::string prefix;
        const char* name;
        int code;
    };
    for (const Case& c : {
             Case{"missing file", dir.prefix(), "NONE.FIL", platform::kFileNotFound},
             Case{"missing directory", dir.prefix() + "nowhere/", "KEYS.FIL",
                  platform::kFileNotFound},
         }) {
        DataFiles failing(c.prefix, false, errors);
        const auto error = runError([&] { failing.open(slot::kKeys, c.name, kLength); });
        EXPECT_EQ(error.code(), c.code) << c.what;
        // The location is 1000 plus ten times the slot plus a digit for the operation: 1 for the
        // open here, 3 for the write further down. An open in slot 3 would give 1031.
        EXPECT_EQ(error.location(), 1000 + 10 * slot::kKeys + 1) << c.what;
        EXPECT_EQ(errors.recordedFile, c.prefix + c.name) << c.what;
        // A failed open leaves the slot closed, so later code cannot mistake it for a usable file.
        EXPECT_FALSE(failing.isOpen(slot::kKeys)) << c.what;
    }

    // A device that is always full takes the open but not the write.
    DataFiles full("/dev/", false, errors);
    full.open(slot::kKeys, "full", kLength);
    const auto error = runError([&] { full.write(slot::kKeys, 1, recordOf("x")); });
    EXPECT_EQ(error.code(), platform::kDiskFull);
    EXPECT_EQ(error.location(), 1000 + 10 * slot::kKeys + 3);
    EXPECT_EQ(errors.recordedFile, "/dev/full");

    std::filesystem::create_directory(dir.path() / "DIR.FIL");
    const auto notAFile = runError([&] { files.open(3, "DIR.FIL", kLength); });
    // For a directory opened in the default mode any non-zero code will do, but the message has to
    // carry the file name.
    EXPECT_NE(notAFile.code(), 0);
    EXPECT_NE(std::string(notAFile.what()).find("DIR.FIL"), std::string::npos);
}

TEST_F(DataFilesTest, ReadOnlyFilesAndDirectoriesFailAtTheirOpen) {
    // A file this process may only read: one made read-only here, or, for
    // the superuser, whom file permissions do not bind, a kernel file.
    std::string folder = dir.prefix();
    std::string readOnly = "RO.FIL";
    dir.write(readOnly, "readonly");
    std::filesystem::permissions(dir.path() / readOnly, std::filesystem::perms::owner_read);
    if (::geteuid() == 0) {
        folder = "/sys/kernel/";
        readOnly = "notes";
        if (!std::filesystem::exists(folder + readOnly)) GTEST_SKIP() << "no read-only file";
    }
    DataFiles there(folder, false, errors);
    std::filesystem::create_directory(dir.path() / "DIR.FIL");
    struct Case {
        // A reference, so one table can cover both directories. The const of the loop variable
        // does not reach through it, which is why open() can still be called.
        DataFiles& files;
        std::string name;
        OpenMode mode;
        int code;
    };
    for (const Case& c : {
             Case{there, readOnly, OpenMode::kExisting, platform::kDiskWriteProtect},
             Case{there, readOnly, OpenMode::kReplace, platform::kDiskWriteProtect},
             Case{files, "DIR.FIL", OpenMode::kReadOnly, platform::kDiskMediaError},
             Case{files, "DIR.FIL", OpenMode::kCreate, platform::kDiskMediaError},
         }) {
        // The error has to come from the open itself and not from a first write later, when an
        // operation might already be half done.
        const auto error = runError([&] { c.files.open(3, c.name, kLength, c.mode); });
        EXPECT_EQ(error.code(), c.code) << c.name << ' ' << static_cast<int>(c.mode);
        EXPECT_EQ(error.location(), 1000 + 10 * 3 + 1) << c.name;
        EXPECT_EQ(errors.recordedFile, c.files.fullName(c.name));
        EXPECT_FALSE(c.files.isOpen(3)) << c.name;
    }
    // A file that is only read opens.
    there.open(3, readOnly, kLength, OpenMode::kReadOnly);
    std::array<char, kLength> record{};
    there.read(3, 1, record);
    // The known content also shows that the refused kReplace above did not empty the file. The
    // superuser's kernel file has content of its own, so it is only read and not compared.
    if (::geteuid() != 0) {
        EXPECT_EQ(textOf(record), "readonly");
    }
}

TEST_F(DataFilesTest, RecordNumbersOutsideTheFileRangeAreRunErrors) {
    dir.write("T.FIL", "");
    files.open(3, "T.FIL", kLength);
    std::array<char, kLength> record{};
    // Numbering starts at 1, so 0 and negative numbers are refused.
    EXPECT_EQ(runError([&] { files.read(3, 0, record); }).code(), 63);
    EXPECT_EQ(runError([&] { files.write(3, -1, record); }).code(), 63);
    // At 8 bytes a record this would start at byte 2^43, which a 64-bit offset could still hold;
    // the number is refused for its range and not because the arithmetic overflows.
    EXPECT_EQ(runError([&] { files.write(3, 1L << 40, record); }).code(), 63);
    // The refusal comes before any growing, otherwise the gap in front of the record would have
    // been filled with blanks.
    EXPECT_EQ(dir.read("T.FIL"), "");
}

TEST_F(DataFilesTest, CreateAndReplaceModes) {
    files.open(3, "NEW.FIL", kLength, OpenMode::kCreate);
    files.write(3, 1, recordOf("made"));
    files.open(3, "NEW.FIL", kLength, OpenMode::kCreate);  // an existing file is kept
    EXPECT_EQ(dir.read("NEW.FIL"), "made    ");
    // The file is emptied by the open alone, without waiting for a first write.
    files.open(3, "NEW.FIL", kLength, OpenMode::kReplace);
    EXPECT_EQ(dir.read("NEW.FIL"), "");
}

TEST_F(DataFilesTest, NamesDifferingOnlyInCaseAreFound) {
    dir.write("movies.fil", "lower   ");
    files.open(slot::kMovies, files::kMovies, kLength);
    // The write must land in the file that was found under its lower-case name. Creating
    // MOVIES.FIL beside it would split the data over two files on a case-sensitive file system.
    files.write(slot::kMovies, 1, recordOf("UPPER"));
    EXPECT_EQ(dir.read("movies.fil"), "UPPER   ");
    EXPECT_FALSE(dir.exists("MOVIES.FIL"));
    EXPECT_TRUE(files.exists(files::kMovies));
}

TEST_F(DataFilesTest, ReopenRunsTheOpenAgain) {
    dir.write("T.FIL", "one     ");
    files.open(3, "T.FIL", kLength);
    files.write(3, 2, recordOf("two"));
    // Takes only the slot: name and record length are those of the earlier open, and the record
    // written before must still be there.
    files.reopen(3);
    EXPECT_TRUE(files.holds(3, "T.FIL"));
    std::array<char, kLength> record{};
    files.read(3, 2, record);
    EXPECT_EQ(textOf(record), "two     ");
}

TEST_F(DataFilesTest, ReopenKeepsWhatWasWrittenToAReplacedOrCreatedFile) {
    for (OpenMode mode : {OpenMode::kReplace, OpenMode::kCreate}) {
        dir.write("T.FIL", "old     old     ");
        files.open(3, "T.FIL", kLength, mode);
        files.write(3, 1, recordOf("new"));
        // Repeating the open in its own mode would empty a kReplace file again and lose the record
        // just written. The second call checks that the first did not leave that mode behind in
        // the slot.
        files.reopen(3);
        files.reopen(3);
        // kReplace dropped both old records at the first open, so only "new" remains; kCreate kept
        // them, so record 2 is still "old".
        const std::string kept = mode == OpenMode::kReplace ? "new     " : "new     old     ";
        EXPECT_EQ(dir.read("T.FIL"), kept) << static_cast<int>(mode);
    }
}

TEST_F(DataFilesTest, NetworkWritesAreSeenByAnotherWorkstation) {
    dir.write("T.FIL", "");
    platform::ErrorContext otherErrors;
    DataFiles first(dir.prefix(), true, errors);
    DataFiles second(dir.prefix(), true, otherErrors);
    first.open(3, "T.FIL", kLength);
    second.open(3, "T.FIL", kLength);
    std::array<char, kLength> record{};
    second.read(3, 1, record);  // nothing is kept from this read
    // Neither side closes or re-opens the file between this write and the other's read, so the
    // record must go out at once. A kept copy of the empty file would still give blanks.
    first.write(3, 1, recordOf("shared"));
    second.read(3, 1, record);
    EXPECT_EQ(textOf(record), "shared  ");
    second.write(3, 2, recordOf("back"));
    first.read(3, 2, record);
    EXPECT_EQ(textOf(record), "back    ");
}

TEST_F(DataFilesTest, TextFilesAreReadAsLines) {
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> lines;
    };
    // A carriage return before the line feed is dropped, an empty line in the middle counts, and a
    // last line needs no line end. Byte 0x1a ends the text, so "junk" behind it is never seen.
    for (const Case& c : {
             Case{"dos line ends", "one\r\n two, three\r\n\r\n", {"one", " two, three", ""}},
             Case{"unix line ends", "one\ntwo", {"one", "two"}},
             Case{"end-of-file mark", "one\r\ntwo\r\n\x1ajunk\r\n", {"one", "two"}},
             Case{"empty", "", {}},
         }) {
        dir.write("T.DTA", c.content);
        EXPECT_EQ(files.readLines("T.DTA"), c.lines) << c.what;
    }
    dir.write("T.DTA", "one\r\ntwo\r\n");
    // The second argument is the number of lines the caller needs. The file has two, so asking for
    // three fails instead of returning a short list.
    const auto shortFile = runError([&] { files.readLines("T.DTA", 3); });
    EXPECT_EQ(shortFile.code(), platform::kInputPastEnd);
    EXPECT_EQ(errors.recordedFile, dir.prefix() + "T.DTA");
    EXPECT_EQ(runError([&] { files.readLines("NONE.DTA"); }).code(), platform::kFileNotFound);
}

TEST_F(DataFilesTest, TextFilesAreReplacedWhole) {
    // The old text is longer than the new one, so overwriting in place would leave some of its
    // lines at the end.
    dir.write("T.DTA", "old\r\nold\r\nold\r\nold\r\n");
    const std::vector<std::string> lines{"new", "", " x,y "};
    files.writeLines("T.DTA", lines);
    EXPECT_EQ(dir.read("T.DTA"), "new\r\n\r\n x,y \r\n");

    // Every line stays one line, whatever it holds.
    const std::vector<std::string> awkward{"two\nlines", "cut\x1ashort", "cr\r", "last"};
    files.writeLines("T.DTA", awkward);
    // A line feed or 0x1a inside a line is written as a blank, because either would cut the line
    // when read. The carriage return may stay: the file then holds two of them before the line
    // feed, and reading removes just one.
    EXPECT_EQ(files.readLines("T.DTA"),
              (std::vector<std::string>{"two lines", "cut short", "cr\r", "last"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}),
              1);  // nothing left beside it

    DataFiles missing(dir.prefix() + "nowhere/", false, errors);
    EXPECT_EQ(runError([&] { missing.writeLines("T.DTA", lines); }).code(),
              platform::kFileNotFound);
}

TEST_F(DataFilesTest, ATextFileSavedWhileAnotherWorkstationSavesItKeepsItsAccess) {
    namespace fs = std::filesystem;
    dir.write("T.DTA", "old\r\n");
    // Group write is set on purpose: a newly created file often does not get it, so a save that
    // puts a new file in place has to carry the old permissions over.
    fs::permissions(dir.path() / "T.DTA", fs::perms::owner_read | fs::perms::owner_write |
                                              fs::perms::group_read | fs::perms::group_write);
    // Copies other workstations are writing at this moment, under the
    // names a shared data directory might hold.
    for (const char* copy : {"T.DTA.~new", "T.DTA.~", "T.DTA.~other-1"}) dir.write(copy, "theirs");

    files.writeLines("T.DTA", std::vector<std::string>{"mine"});
    EXPECT_EQ(dir.read("T.DTA"), "mine\r\n");
    EXPECT_EQ(fs::status(dir.path() / "T.DTA").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::group_write);
    // A save must neither write into nor clean up a copy with a name it did not make itself, or
    // two workstations saving at once would destroy each other's text.
    for (const char* copy : {"T.DTA.~new", "T.DTA.~", "T.DTA.~other-1"})
        EXPECT_EQ(dir.read(copy), "theirs") << copy;
}

// Whether another open file sees a lock on record `number`.
bool lockedForOthers(const std::filesystem::path& path, long number) {
    // A descriptor of its own makes the probe a different lock owner, even though it runs in the
    // same process as the lock's holder.
    const int fd = ::open(path.c_str(), O_RDWR);
    struct flock probe {};
    // Asking for a write lock finds shared and exclusive locks alike, since it conflicts with
    // both.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = static_cast<off_t>((number - 1) * kLength);
    probe.l_len = kLength;
    ::fcntl(fd, F_OFD_GETLK, &probe);
    ::close(fd);
    // The query places no lock. It sets the type to F_UNLCK if the range was free and otherwise
    // describes the lock in the way.
    return probe.l_type != F_UNLCK;
}

TEST_F(DataFilesTest, RecordLocksHoldInNetworkModeOnly) {
    dir.write("T.FIL", std::string(3 * kLength, ' '));
    const auto path = dir.path() / "T.FIL";
    DataFiles network(dir.prefix(), true, errors);
    network.open(3, "T.FIL", kLength);
    {
        RecordLock lock(network, 3, 2);
        EXPECT_TRUE(lockedForOthers(path, 2));
        EXPECT_FALSE(lockedForOthers(path, 1));
        EXPECT_FALSE(lockedForOthers(path, 3));
        network.reopen(3);  // the lock outlives a re-open of the slot
        EXPECT_TRUE(lockedForOthers(path, 2));
    }
    EXPECT_FALSE(lockedForOthers(path, 2));

    files.open(3, "T.FIL", kLength);
    // In single-user mode the same object can be used, but it leaves no lock on the file.
    RecordLock singleUser(files, 3, 2);
    EXPECT_FALSE(lockedForOthers(path, 2));
}

// Whether a lock request on the file waits, as /proc/locks shows it.
bool someoneWaitsOn(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // The table gives the inode as the last part of a colon-separated number followed by a blank.
    // Searching with both keeps inode 12 from matching 112 or 123.
    const std::string inode = ":" + std::to_string(info.st_ino) + " ";
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        // An arrow marks a request that is blocked, as opposed to a lock that is held.
        if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos)
            return true;
    }
    return false;
}

TEST_F(DataFilesTest, WritesThatGrowASharedFileTakeTurns) {
    if (!std::filesystem::exists("/proc/locks")) GTEST_SKIP() << "no lock table to watch";
    dir.write("T.FIL", "one     ");
    const auto path = dir.path() / "T.FIL";
    // Another workstation is growing the file: it has the turn.
    const int other = ::open(path.c_str(), O_RDWR);
    struct flock turn {};
    turn.l_type = F_WRLCK;
    turn.l_whence = SEEK_SET;
    turn.l_start = static_cast<off_t>(kGrowthTurnByte);
    turn.l_len = 1;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &turn), 0);

    DataFiles network(dir.prefix(), true, errors);
    network.open(3, "T.FIL", kLength);
    std::atomic<bool> done{false};
    // Record 4 lies beyond the single record on disk, so this write has to grow the file and needs
    // the turn. It runs in its own thread because it blocks until the turn is given back below.
    std::thread grower([&] {
        network.write(3, 4, recordOf("four"));
        done = true;
    });
    while (!done && !someoneWaitsOn(path)) std::this_thread::yield();
    // Not a fatal check: leaving the test here would destroy a thread that has not been joined,
    // which ends the whole program.
    EXPECT_FALSE(done) << "a write that grows a shared file did not wait for its turn";
    // The other workstation appends record 2, then ends its turn: the gap
    // filled afterwards starts behind it.
    EXPECT_EQ(::pwrite(other, "two     ", kLength, kLength), static_cast<ssize_t>(kLength));
    turn.l_type = F_UNLCK;
    ::fcntl(other, F_OFD_SETLK, &turn);
    grower.join();
    ::close(other);
    // The file grew from 8 to 16 bytes during the wait, so only record 3 is filled. An end
    // measured before the wait would have put blanks over "two".
    EXPECT_EQ(dir.read("T.FIL"), "one     two     " + std::string(kLength, ' ') + "four    ");
}

TEST_F(DataFilesTest, NestedRecordLocksHoldUntilTheOutermostEnds) {
    dir.write("T.FIL", std::string(3 * kLength, ' '));
    const auto path = dir.path() / "T.FIL";
    DataFiles network(dir.prefix(), true, errors);
    network.open(3, "T.FIL", kLength);
    {
        RecordLock claim(network, 3, 2);
        {
            // Its end must not unlock the record, because the outer claim still counts on it.
            RecordLock change(network, 3, 2);  // on the same open file
        }
        EXPECT_TRUE(lockedForOthers(path, 2));
        network.reopen(3);
        {
            // On the re-opened file: without sharing the claim, this waits
            // for ever on the lock this very program holds.
            RecordLock change(network, 3, 2);
            // A lock on a different record is not part of the claim, so it ends with this block
            // while record 2 stays locked.
            RecordLock other(network, 3, 3);
            EXPECT_TRUE(lockedForOthers(path, 3));
        }
        EXPECT_TRUE(lockedForOthers(path, 2));
        EXPECT_FALSE(lockedForOthers(path, 3));
    }
    EXPECT_FALSE(lockedForOthers(path, 2));
}

TEST_F(DataFilesTest, ALockNamesItsFileForTheErrorScreen) {
    dir.write("T.FIL", std::string(kLength, ' '));
    dir.write("U.FIL", std::string(kLength, ' '));
    DataFiles network(dir.prefix(), true, errors);
    network.open(3, "T.FIL", kLength);
    network.open(4, "U.FIL", kLength);
    // U.FIL was opened last, so T.FIL can only be recorded by the lock itself; a long wait or a
    // failure then names the right file.
    RecordLock lock(network, 3, 1);
    EXPECT_EQ(errors.recordedFile, dir.prefix() + "T.FIL");
    EXPECT_EQ(runError([&] { RecordLock bad(network, 3, 0); }).code(), 63);
}

// Stands for a program's screen: notes whether the operation that waits
// could be given up, and has the other workstation give the lock back.
class NotingWaiter final : public LockWaiter {
  public:
    // `take` tries for the lock once and tells whether it was got. Releasing between two tries
    // plays the whole wait on one thread, so no timing is involved. `release` must be set before
    // anything waits, since calling an empty function throws.
    void waitFor(const std::function<bool()>& take, bool mayGiveUp) override {
        offers.push_back(mayGiveUp);
        EXPECT_FALSE(take()) << "taken while the other still holds it";
        release();
        EXPECT_TRUE(take());
    }
    std::function<void()> release;
    std::vector<bool> offers;
};

// Another workstation holds record 2 of T.FIL; this one writes (or not)
// and then locks the record inside give-up points (or not).
TEST_F(DataFilesTest, AWaitMayBeGivenUpOnlyBeforeTheFirstWriteOfItsOperation) {
    struct Case {
        const char* what;
        bool point;
        bool writeFirst;
        bool innerPoint;  // begun after the write
        bool offered;
    };
    for (const Case& c : {
             Case{"no operation to give up", false, false, false, false},
             Case{"nothing written yet", true, false, false, true},
             Case{"a record written first", true, true, false, false},
             Case{"an operation begun after the write", true, true, true, true},
         }) {
        dir.write("T.FIL", std::string(3 * kLength, ' '));
        DataFiles other(dir.prefix(), true, errors);
        other.open(3, "T.FIL", kLength);
        // Kept in an optional so that the waiter can end this lock in the middle of the other
        // side's wait, by resetting it.
        std::optional<RecordLock> held(std::in_place, other, 3, 2);
        DataFiles network(dir.prefix(), true, errors);
        NotingWaiter waiter;
        waiter.release = [&] { held.reset(); };
        network.setLockWaiter(&waiter);
        network.open(3, "T.FIL", kLength);
        {
            // Optionals let each case choose its points while those points still last to the end
            // of the block, past the lock.
            std::optional<GiveUpPoint> outer;
            if (c.point) outer.emplace(network);
            // Record 1 lies inside the three-record file, so this write does not grow it and needs
            // no turn. The record lock below stays the only wait.
            if (c.writeFirst) network.write(3, 1, recordOf("first"));
            std::optional<GiveUpPoint> inner;
            if (c.innerPoint) inner.emplace(network);
            RecordLock lock(network, 3, 2);
            EXPECT_TRUE(lockedForOthers(dir.path() / "T.FIL", 2)) << c.what;
        }
        // Exactly one wait is expected. After a write giving up would leave its operation half
        // done, so the offer is false; a point begun after that write has nothing written of its
        // own yet, so the offer is true again.
        EXPECT_EQ(waiter.offers, std::vector<bool>{c.offered}) << c.what;
    }
}

// The record locks, a workstation's hold on a store and the turn to grow
// a file all wait through the waiter, so none can wait without a word.
TEST_F(DataFilesTest, EveryLockThatWaitsWaitsThroughTheWaiter) {
    struct Case {
        const char* what;
        long long byte;
        std::function<void(DataFiles&)> take;
    };
    for (const Case& c : {
             Case{"record lock", 0, [](DataFiles& f) { RecordLock lock(f, 3, 1); }},
             Case{"hold on a byte, shared", kGrowthTurnByte + 1,
                  [](DataFiles& f) {
                      f.lockByte(3, kGrowthTurnByte + 1, DataFiles::ByteLock::kShared);
                  }},
             Case{"turn to grow the file", kGrowthTurnByte,
                  [](DataFiles& f) { f.write(3, 5, recordOf("five")); }},
         }) {
        dir.write("T.FIL", std::string(kLength, ' '));
        const auto path = dir.path() / "T.FIL";
        const int holder = ::open(path.c_str(), O_RDWR);
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        range.l_start = static_cast<off_t>(c.byte);
        // Byte 0 stands for record 1 here and is locked over the record's 8 bytes; the other two
        // cases are locks on a single byte far behind the data.
        range.l_len = c.byte == 0 ? static_cast<off_t>(kLength) : 1;
        ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &range), 0) << c.what;
        DataFiles network(dir.prefix(), true, errors);
        NotingWaiter waiter;
        // This is the only descriptor of that open file, so closing it drops the lock.
        waiter.release = [&] { ::close(holder); };
        network.setLockWaiter(&waiter);
        network.open(3, "T.FIL", kLength);
        c.take(network);
        EXPECT_EQ(waiter.offers.size(), 1u) << c.what;
    }
}

}  // namespace
}  // namespace reelkeep::data
