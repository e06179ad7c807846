/*
 * Damages or removes a store's two index files, has them rebuilt from the customer records, and
 * checks the result by searching the indexes and by comparing bytes. A rebuild ends in one of two
 * ways: both indexes are new, or both old files are still there byte for byte, and in either case
 * no work folder remains. One store's trouble, such as damaged counters or a hold by a
 * workstation, is reported without keeping the other stores from their turn. Tests that need an
 * injected disk fault or the progress calls use rebuildStoreIndexes directly; the others run the
 * command.
 */
#include "tools/reindex.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <tuple>
#include <vector>

#include "data/store_hold.h"
#include "platform/fault_injecting_file_system.h"
#include "platform/posix_file_system.h"
#include "tool_fixture.h"
#include "tools/tool_error.h"

namespace reelkeep::tools {
namespace {

using testing::DataDirectory;
using testing::runTool;

// Whether a search for `text` in the store's index of `kind` comes to
// customer `cell`, going on from match to match as the lookup does.
bool finds(data::DataFiles& files, int store, data::IndexKind kind, const std::string& text,
           long cell) {
    // The walk over the matches is needed because customers share keys: SMITH and SMITHSON are
    // both filed under SMIT, so the first match for cell 2 may well be cell 1. The files stay open
    // on `files` afterwards; d.check() closes them before it runs the tool.
    data::CustomerFiles customers(files, std::to_string(store));
    data::StoreIndexes indexes(customers);
    data::IndexSearch search(kind, text);
    for (data::IndexMatch m = indexes.first(search); m; m = indexes.next(search))
        if (m.customer == cell) return true;
    return false;
}

// Goes by the start of the name alone, so a folder such as .reindex-notes would count too. The
// test of stale work folders therefore asks for each name separately.
bool workFolderLeft(const DataDirectory& d) {
    for (const auto& entry : std::filesystem::directory_iterator(d.dir().path()))
        if (entry.path().filename().string().starts_with(".reindex")) return true;
    return false;
}

// Three of the names share the key SMIT, two customers have the same phone, and LEE has none, so a
// full rebuild files five names but four phones. Cells 4 and 6 stay empty, which gives the rebuild
// gaps to pass over.
const std::vector<testing::NewCustomer> kCustomers{{1, "SMITH", "209-555-1234"},
                                                   {2, "SMITHSON", "209-555-1234"},
                                                   {3, "LEE", ""},
                                                   {5, "O BRIEN", "4321"},
                                                   {7, "SMITH", "209-555-7777"}};

TEST(Reindex, RebuildsDamagedIndexesSoEveryCustomerIsFoundAgain) {
    DataDirectory d;
    d.init(2, 20);
    for (const auto& c : kCustomers) d.add(1, c);
    d.dir().write("PATR-1.NDX", std::string(14999 * 4, '*'));  // every slot deleted
    // One index is there but useless, the other is missing altogether; the rebuild has to cope
    // with both, as it takes its entries from the customer records.
    std::filesystem::remove(d.dir().path() / "PHN-1.NDX");

    const testing::ToolRun run = runTool({"reindex", d.path(), "--store", "1"});
    EXPECT_EQ(run.status, exit_status::kDone) << run.err;
    EXPECT_EQ(run.out, "Store 1: 5 customers filed in PATR-1.NDX, 4 in PHN-1.NDX.\n");
    EXPECT_FALSE(workFolderLeft(d));
    for (const auto& c : kCustomers) {
        EXPECT_TRUE(finds(d.files(), 1, data::IndexKind::kName, c.lastName, c.cell)) << c.lastName;
        if (!c.homePhone.empty()) {
            EXPECT_TRUE(finds(d.files(), 1, data::IndexKind::kPhone, c.homePhone, c.cell));
        }
    }
    // Filed in cell order along the probe sequence of SMIT: 11545, 11546, 11549.
    const std::string names = d.dir().read("PATR-1.NDX");
    // Slots count from 1 and hold the cell number padded to four bytes. Slot 11545 starts at byte
    // 11544 * 4 = 46176, and eight bytes from there cover slots 11545 and 11546, which hold cells
    // 1 and 2. Slot 11549 starts at byte 46192 and holds cell 7.
    EXPECT_EQ(names.substr((11545 - 1) * 4, 8), "1   2   ");
    EXPECT_EQ(names.substr((11549 - 1) * 4, 4), "7   ");
    EXPECT_EQ(d.check().status, exit_status::kDone);
}

TEST(Reindex, EveryOpenStoreUnlessOneIsNamed) {
    DataDirectory d;
    d.init(2, 20);
    d.add(2, {4, "NGUYEN", "209-555-0001"});
    const std::string storeOne = d.dir().read("PATR-1.NDX");
    // With every slot marked empty, NGUYEN cannot be found until store 2 is rebuilt.
    d.dir().write("PATR-2.NDX", std::string(14999 * 4, 'X'));

    testing::ToolRun run = runTool({"reindex", d.path(), "--store", "2"});
    EXPECT_EQ(run.out, "Store 2: 1 customers filed in PATR-2.NDX, 1 in PHN-2.NDX.\n");
    EXPECT_EQ(d.dir().read("PATR-1.NDX"), storeOne);
    EXPECT_TRUE(finds(d.files(), 2, data::IndexKind::kName, "NGUYEN", 4));

    run = runTool({"reindex", d.path()});
    EXPECT_EQ(run.status, exit_status::kDone);
    EXPECT_EQ(run.out,
              "Store 1: 0 customers filed in PATR-1.NDX, 0 in PHN-1.NDX.\n"
              "Store 2: 1 customers filed in PATR-2.NDX, 1 in PHN-2.NDX.\n");

    // A closed store is passed over silently when no store is named, as in the run above, but
    // asking for it by number is an error.
    run = runTool({"reindex", d.path(), "--store", "3"});
    EXPECT_EQ(run.status, exit_status::kCannotRun);
    EXPECT_NE(run.err.find("store 3 is closed"), std::string::npos) << run.err;
}

TEST(Reindex, AStoreWithDamagedCountersIsNamedAndLeftAsItIs) {
    DataDirectory d;
    d.init(2, 20);
    d.add(1, {1, "NGUYEN", "209-555-0001"});
    // Records of KEYS.FIL are 80 bytes long, so record 7 starts at byte 480. Its first ten bytes
    // hold the capacity of store 1, and the value is padded to ten so that the old digits are all
    // overwritten.
    d.patch("KEYS.FIL", 80, 7, 0, "abc       ");
    const std::string names = d.dir().read("PATR-1.NDX");

    testing::ToolRun run = runTool({"reindex", d.path()});
    EXPECT_EQ(run.status, exit_status::kProblems);
    EXPECT_EQ(run.err,
              "arrange: store 1: its capacity in KEYS.FIL \"abc\" is not a whole number 0-9999; "
              "the store is not re-indexed.\n");
    EXPECT_EQ(run.out, "Store 2: 0 customers filed in PATR-2.NDX, 0 in PHN-2.NDX.\n");
    EXPECT_EQ(d.dir().read("PATR-1.NDX"), names);

    run = runTool({"reindex", d.path(), "--store", "1"});
    // A damaged store named outright still gives kProblems, not the kCannotRun that a closed store
    // gives.
    EXPECT_EQ(run.status, exit_status::kProblems);
    EXPECT_NE(run.err.find("store 1: its capacity"), std::string::npos) << run.err;
}

TEST(Reindex, AnIndexThatCannotTakeEveryCustomerLeavesTheOldOneInPlace) {
    DataDirectory d;
    // More customers of one key than the 3834 slots its probe sequence
    // reaches can hold.
    d.init(1, 3900);
    // Writes records A and nothing else: no record B, no index entry, no counter. The rebuild
    // still gets as far as customer 3835, so it goes by the cells on file and not by the highest
    // number in KEYS.FIL, which is still 0.
    data::CustomerFiles customers(d.files(), "1");
    data::CustomerRecordA a;
    a.setText(data::CustomerA::kLastName, "SMITH");
    a.setText(data::CustomerA::kCardHolderName, "PAT");
    a.setText(data::CustomerA::kCity, "1");
    for (long cell = 1; cell <= 3900; ++cell) customers.writeA(cell, a);
    // Closed before the tool opens the same files for itself.
    d.files().closeAll();
    const std::string oldName = d.dir().read("PATR-1.NDX");
    const std::string oldPhone = d.dir().read("PHN-1.NDX");

    const testing::ToolRun run = runTool({"reindex", d.path()});
    EXPECT_EQ(run.status, exit_status::kProblems);
    // All 3900 customers share the key SMIT. The first 3834 take every slot the probe sequence
    // reaches, so customer 3835 is the first without a place.
    EXPECT_NE(run.err.find("arrange: store 1: PATR-1.NDX has no free slot along the probe "
                           "sequence for customer 3835 "),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("(SMITH); the old indexes are kept."), std::string::npos) << run.err;
    EXPECT_EQ(d.dir().read("PATR-1.NDX"), oldName);
    EXPECT_EQ(d.dir().read("PHN-1.NDX"), oldPhone);
    EXPECT_FALSE(workFolderLeft(d));
}

// The indexes built at once in memory are, byte for byte, those that filing
// every live customer in cell order, one entry after the other, into fresh
// index files gives: on a town's store of names sharing keys and probe
// sequences, with cells freed by removals and customers without a phone.
TEST(Reindex, BuildsTheIndexesThatFilingEachCustomerInTurnBuilds) {
    testing::ScratchDir demo;
    ASSERT_EQ(runTool({"demo", demo.path().string(), "--customers", "3000"}).status,
              exit_status::kDone);
    // Reindexes what demo made, so that the files compared at the end are the work of the rebuild
    // and not of the demo command.
    ASSERT_EQ(runTool({"reindex", demo.path().string(), "--store", "1"}).status,
              exit_status::kDone);

    testing::ScratchDir oneByOne;
    platform::ErrorContext errors;
    data::DataFiles demoFiles(demo.prefix(), false, errors);
    data::DataFiles builtFiles(oneByOne.prefix(), false, errors);
    data::createEmptyIndex(builtFiles, "PATR-1.NDX");
    data::createEmptyIndex(builtFiles, "PHN-1.NDX");
    data::CustomerFiles customers(demoFiles, "1");
    // The records are read from the demo directory. This second set only leads StoreIndexes to the
    // fresh index files, whose directory holds no customer records.
    data::CustomerFiles built(builtFiles, "1");
    data::StoreIndexes indexes(built);
    long filed = 0;
    // Runs over every cell on file, freed ones included, and in rising order: where keys collide,
    // the order of filing decides which slot a customer gets, and the bytes would differ in
    // another order.
    for (long cell = 1; cell <= customers.cellsOnFile(); ++cell) {
        data::CustomerRecordA a;
        customers.readA(cell, a);
        if (!data::isLive(a)) continue;
        ++filed;
        ASSERT_EQ(indexes.insert(data::IndexKind::kName, cell, a.text(data::CustomerA::kLastName)),
                  data::InsertResult::kFiled);
        const std::string_view phone = a.text(data::CustomerA::kHomePhone);
        // A phone of blanks gets no entry, which is the rule the rebuild has to follow too for the
        // files to match.
        if (!data::field_text::trimmed(phone).empty()) {
            ASSERT_EQ(indexes.insert(data::IndexKind::kPhone, cell, phone),
                      data::InsertResult::kFiled);
        }
    }
    // The entries have to be on disk before the files are read back as plain bytes.
    builtFiles.closeAll();
    EXPECT_EQ(filed, 3000);
    // Compared with == inside EXPECT_TRUE, so a mismatch names the index instead of printing two
    // strings of 59996 bytes.
    for (const char* index : {"PATR-1.NDX", "PHN-1.NDX"})
        EXPECT_TRUE(demo.read(index) == oneByOne.read(index)) << index;
}

TEST(Reindex, WorkFoldersLeftByAKilledRunAreRemovedByTheNext) {
    DataDirectory d;
    d.init(1, 20);
    const std::filesystem::path root = d.dir().path();
    // The names the tool takes for its own have six letters or digits after the dash, and each
    // folder holds a file, so removing it has to include its contents. Of the two that must stay,
    // .reindex-notes is a folder but has only five characters there, and .reindex-file12 has six
    // but is a file.
    for (const char* stale : {".reindex-Ab12Cd", ".reindex-zzzzzz"}) {
        std::filesystem::create_directory(root / stale);
        d.dir().write(std::string(stale) + "/PATR-1.NDX", "half an index");
    }
    // Only the tool's own folders go: nothing else that merely looks alike.
    std::filesystem::create_directory(root / ".reindex-notes");
    d.dir().write(".reindex-file12", "a file, not a work folder");

    const testing::ToolRun run = runTool({"reindex", d.path()});
    EXPECT_EQ(run.status, exit_status::kDone) << run.err;
    EXPECT_FALSE(std::filesystem::exists(root / ".reindex-Ab12Cd"));
    EXPECT_FALSE(std::filesystem::exists(root / ".reindex-zzzzzz"));
    EXPECT_TRUE(std::filesystem::is_directory(root / ".reindex-notes"));
    EXPECT_EQ(d.dir().read(".reindex-file12"), "a file, not a work folder");
}

TEST(Reindex, ADiskFailureWhilePuttingTheNewIndexesInPlaceKeepsTheOldOnes) {
    struct Case {
        platform::FileOperation kind;
        int nth;
        int error;
        const char* message;
    };
    // The first flush is that of PATR-1.NDX and the second that of PHN-1.NDX, both before a
    // rename, so a full disk shows up while the old files are still in place. The first rename is
    // the one that puts PATR-1.NDX there.
    for (const Case& c : {
             Case{platform::FileOperation::kFlush, 1, EIO,
                  "PATR-1.NDX to disk: Input/output error"},
             Case{platform::FileOperation::kFlush, 2, ENOSPC, "PHN-1.NDX to disk: No space left"},
             Case{platform::FileOperation::kRename, 1, EXDEV,
                  "cannot put the new PATR-1.NDX in place: Invalid cross-device link"},
         }) {
        DataDirectory d;
        d.init(1, 20);
        for (const auto& customer : kCustomers) d.add(1, customer);
        // Filled with deleted marks, the old name index differs from anything the rebuild would
        // write, so a replacement could not go unnoticed.
        d.dir().write("PATR-1.NDX", std::string(14999 * 4, '*'));
        const std::string oldName = d.dir().read("PATR-1.NDX");
        const std::string oldPhone = d.dir().read("PHN-1.NDX");

        platform::PosixFileSystem machine;
        platform::FaultInjectingFileSystem faulty(machine);
        platform::ErrorContext errors;
        data::DataFiles files(faulty, d.dir().prefix(), false, errors);
        faulty.failOperation(c.kind, c.nth, c.error);
        try {
            rebuildStoreIndexes(files, 1);
            // Reached only if the rebuild returns normally. An exception other than ToolError
            // passes the handler and fails the test as well.
            ADD_FAILURE() << c.message << ": no failure";
        } catch (const ToolError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(d.dir().read("PATR-1.NDX"), oldName) << c.message;
        EXPECT_EQ(d.dir().read("PHN-1.NDX"), oldPhone) << c.message;
        EXPECT_FALSE(workFolderLeft(d)) << c.message;
    }
}

// A workstation that works on the store in network mode holds it: the
// rebuild leaves its indexes alone and says why, and goes ahead once the
// workstation has let the store go.
TEST(Reindex, NotWhileAWorkstationHoldsTheStore) {
    DataDirectory d;
    d.init(2, 20);
    for (const auto& c : kCustomers) d.add(1, c);
    d.dir().write("PATR-1.NDX", std::string(14999 * 4, '*'));
    const std::string damaged = d.dir().read("PATR-1.NDX");
    platform::ErrorContext errors;
    data::DataFiles workstation(d.dir().prefix(), true, errors);
    // Kept in an optional so that the hold can be given up in the middle of the test by reset(),
    // while the workstation's files object lives on.
    std::optional<data::StoreHold> held(data::StoreHold::share(workstation, "1"));

    const testing::ToolRun refused = runTool({"reindex", d.path()});
    EXPECT_EQ(refused.status, exit_status::kProblems);
    EXPECT_EQ(refused.err,
              "arrange: store 1: the store is in use on another workstation; its indexes are "
              "kept.\n");
    // Only the held store is refused; store 2 is rebuilt in the same run.
    EXPECT_EQ(refused.out, "Store 2: 0 customers filed in PATR-2.NDX, 0 in PHN-2.NDX.\n");
    EXPECT_EQ(d.dir().read("PATR-1.NDX"), damaged);

    held.reset();
    EXPECT_EQ(runTool({"reindex", d.path(), "--store", "1"}).status, exit_status::kDone);
    EXPECT_EQ(d.check().status, exit_status::kDone);
}

// The progress of each index from none to every customer on file, the
// customers without a phone counted as they go by.
TEST(Reindex, TellsHowFarEachIndexHasCome) {
    DataDirectory d;
    d.init(1, 20);
    for (const auto& c : kCustomers) d.add(1, c);
    std::vector<std::tuple<data::IndexKind, long, long>> told;
    const IndexRebuild rebuild =
        rebuildStoreIndexes(d.files(), 1, [&](data::IndexKind kind, long filed, long customers) {
            told.emplace_back(kind, filed, customers);
        });
    ASSERT_TRUE(rebuild.complete) << rebuild.problem;
    EXPECT_EQ(rebuild.phonesFiled, 4);
    // Six calls for each index, with 0 to 5 customers done: told[0] to told[5] for the names,
    // told[6] to told[11] for the phones. The phone count also ends at 5, although phonesFiled is
    // 4, because it counts customers gone through and not entries made.
    ASSERT_EQ(told.size(), 12u);
    EXPECT_EQ(told.front(), std::tuple(data::IndexKind::kName, 0L, 5L));
    EXPECT_EQ(told[5], std::tuple(data::IndexKind::kName, 5L, 5L));
    EXPECT_EQ(told[6], std::tuple(data::IndexKind::kPhone, 0L, 5L));
    EXPECT_EQ(told.back(), std::tuple(data::IndexKind::kPhone, 5L, 5L));
}

}  // namespace
}  // namespace reelkeep::tools
