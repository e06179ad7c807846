#include "tools/demo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

#include "data/invoices.h"
#include "data/items.h"
#include "tool_fixture.h"

namespace reelkeep::tools {
namespace {

using data::CopyField;
using testing::runTool;
using testing::ScratchDir;

class Demo : public ::testing::Test {
  protected:
    void SetUp() override {
        const testing::ToolRun run = runTool({"demo", dir.path().string()});
        ASSERT_EQ(run.status, exit_status::kDone) << run.err;
        EXPECT_TRUE(run.out.starts_with("A demo data directory in ")) << run.out;
    }

    // Every live customer of a store, in cell order.
    std::vector<std::pair<long, data::CustomerRecordA>> liveCustomers(int store) {
        data::CustomerFiles customers(files, std::to_string(store));
        std::vector<std::pair<long, data::CustomerRecordA>> live;
        const long cells = customers.cellsOnFile();
        for (long k = 1; k <= cells; ++k) {
            data::CustomerRecordA a;
            customers.readA(k, a);
            if (data::isLive(a)) live.emplace_back(k, a);
        }
        return live;
    }

    ScratchDir dir;
    platform::ErrorContext errors;
    data::DataFiles files{dir.prefix(), false, errors};
};

TEST_F(Demo, IsConsistent) {
    const testing::ToolRun run = runTool({"check", dir.path().string()});
    EXPECT_EQ(run.status, exit_status::kDone);
    EXPECT_EQ(run.out, dir.path().string() + ": consistent.\n");
}

TEST_F(Demo, EveryRunWritesTheSameBytes) {
    ScratchDir again;
    ASSERT_EQ(runTool({"demo", again.path().string()}).status, exit_status::kDone);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    std::set<std::string> namesAgain;
    for (const auto& entry : std::filesystem::directory_iterator(again.path()))
        namesAgain.insert(entry.path().filename().string());
    EXPECT_EQ(names, namesAgain);
    for (const std::string& name : names) EXPECT_TRUE(dir.read(name) == again.read(name)) << name;
}

TEST_F(Demo, AfterReindexEveryLiveCustomerIsFoundByNameAndPhone) {
    const testing::ToolRun run = runTool({"reindex", dir.path().string()});
    ASSERT_EQ(run.status, exit_status::kDone) << run.err;
    for (int store : {1, 2}) {
        data::CustomerFiles customers(files, std::to_string(store));
        data::StoreIndexes indexes(customers);
        auto finds = [&](data::IndexKind kind, std::string_view text, long cell) {
            data::IndexSearch search(kind, std::string(data::field_text::trimmed(text)));
            for (data::IndexMatch m = indexes.first(search); m; m = indexes.next(search))
                if (m.customer == cell) return true;
            return false;
        };
        const auto live = liveCustomers(store);
        EXPECT_GT(live.size(), 100u) << store;
        for (const auto& [cell, a] : live) {
            EXPECT_TRUE(finds(data::IndexKind::kName, a.text(data::CustomerA::kLastName), cell))
                << store << "/" << cell;
            const std::string_view phone = a.trimmed(data::CustomerA::kHomePhone);
            if (!phone.empty()) {
                EXPECT_TRUE(finds(data::IndexKind::kPhone, phone, cell)) << store << "/" << cell;
            }
        }
    }
    EXPECT_EQ(runTool({"check", dir.path().string()}).status, exit_status::kDone);
}

TEST_F(Demo, TwoOpenStoresOfCustomersWithTheirHistory) {
    data::kKeyFile.open(files);
    for (int store : {1, 2}) EXPECT_FALSE(data::readStoreCounters(files, store).closed());
    for (int store : {3, 4}) EXPECT_TRUE(data::readStoreCounters(files, store).closed());
    const auto live = liveCustomers(1);
    const auto liveTwo = liveCustomers(2);
    EXPECT_GE(live.size() + liveTwo.size(), 300u);
    const data::StoreCounters counters = data::readStoreCounters(files, 1);
    EXPECT_GT(counters.emptyCells, 0);  // cells freed by removals
    EXPECT_EQ(counters.customersOnFile(), static_cast<double>(live.size()));

    std::set<std::string> memberships;
    std::set<std::string> names;
    int withInvoices = 0, owing = 0, out = 0, withLastTitles = 0;
    data::CustomerFiles customers(files, "1");
    for (const auto& [cell, a] : live) {
        names.insert(std::string(a.trimmed(data::CustomerA::kLastName)));
        data::CustomerRecordB b;
        customers.readB(cell, b);
        memberships.insert(std::string(b.trimmed(data::CustomerB::kMembershipType)));
        withInvoices += !b.trimmed(data::CustomerB::kInvoiceDate3).empty();
        owing += b.number(data::CustomerB::kCheckOutBalance) < 0;
        out += data::moviesOut(b) > 0;
        withLastTitles += data::lastTitle(b, 20) != 0;
    }
    EXPECT_EQ(memberships, (std::set<std::string>{"0", "1", "2", "3"}));
    EXPECT_TRUE(names.contains("SMITH") && names.contains("SMITHSON"));
    EXPECT_GT(withInvoices, 10);  // all three last invoices on file
    EXPECT_GT(owing, 5);
    EXPECT_GT(out, 5);
    EXPECT_GT(withLastTitles, 10);
}

TEST_F(Demo, StockInEveryStatusMediaTypeAndPriceCode) {
    data::kKeyFile.open(files);
    data::kCopyFile.open(files);
    data::kTitleFile.open(files);
    EXPECT_GE(data::titleCount(files), 300);
    std::set<char> statuses, prices, saleTypes;
    std::set<long> media;
    bool deleted = false, neverRented = false;
    for (long r = 1; r <= data::highestMovieNumber(files) - 1000; ++r) {
        data::CopyRecord copy;
        data::kCopyFile.read(files, r, copy);
        if (data::isDeleted(copy)) {
            deleted = true;
            continue;
        }
        statuses.insert(copy.text(CopyField::kStatus)[0]);
        prices.insert(copy.text(CopyField::kPriceCode)[0]);
        saleTypes.insert(copy.text(CopyField::kSaleType)[0]);
        media.insert(static_cast<long>(copy.whole(CopyField::kMediaType)));
        neverRented = neverRented || copy.trimmed(CopyField::kLastRented).empty();
        for (data::Period period : data::kPeriods)
            EXPECT_GE(copy.whole(data::rentalsField(period)), 0);
        EXPECT_LE(copy.whole(CopyField::kRentalsA), copy.whole(CopyField::kRentalsB));
        EXPECT_LE(copy.whole(CopyField::kRentalsB), copy.whole(CopyField::kRentalsC));
    }
    EXPECT_EQ(statuses, (std::set<char>{'I', 'O', 'S', 'D', '2'}));
    EXPECT_EQ(prices, (std::set<char>{'A', 'B', 'C', 'F'}));
    EXPECT_EQ(saleTypes, (std::set<char>{'1', '2', '3', '4'}));
    EXPECT_EQ(media, (std::set<long>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(neverRented);

    data::openItemFiles(files);
    EXPECT_EQ(data::describeItem(files, 1).kind, "PLR");
    EXPECT_EQ(data::field_text::trimmed(data::describeItem(files, 1).description), "VHS PLAYER 1");
    EXPECT_FALSE(data::field_text::trimmed(data::describeItem(files, 501).description).empty());
    EXPECT_FALSE(data::field_text::trimmed(data::describeItem(files, 18001).description).empty());
}

TEST_F(Demo, DayFilesHoldEveryKindOfLine) {
    std::set<char> units, itemStatuses;
    std::set<std::string> invoiceStatuses;
    std::set<std::string_view> kinds;
    bool fees = false, otherCharge = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".INV")) continue;
        files.open(data::slot::kInvoices, name, data::InvoiceRecord::kLength,
                   data::OpenMode::kReadOnly);
        data::InvoiceRecord record;
        data::readInvoiceHeader(files, record);
        ASSERT_TRUE(data::holdsInvoices(record)) << name;
        const long count = data::invoiceCount(record);
        for (long k = 1; k <= count; ++k) {
            data::readInvoice(files, k, record);
            invoiceStatuses.insert(std::string(record.trimmed(data::InvoiceField::kStatus)));
            fees = fees || record.number(data::feeField(2)) + record.number(data::feeField(3)) > 0;
            otherCharge = otherCharge || !record.trimmed(data::otherChargeNameField(1)).empty() ||
                          !record.trimmed(data::otherChargeNameField(2)).empty();
            for (int line = 1; line <= data::linesUsed(record); ++line) {
                const data::SalesLine sales = data::salesLine(std::as_const(record), line);
                units.insert(sales.text(data::SalesLineField::kUnit)[0]);
                itemStatuses.insert(sales.text(data::SalesLineField::kItemStatus)[0]);
                const auto item = data::locateItem(sales.whole(data::SalesLineField::kItemNumber));
                ASSERT_TRUE(item);
                kinds.insert(data::kindText(item->kind));
            }
        }
    }
    EXPECT_EQ(units, (std::set<char>{'R', 'S', 'C', '2'}));
    EXPECT_EQ(itemStatuses, (std::set<char>{'I', 'O', 'i', 'o'}));
    EXPECT_EQ(invoiceStatuses, (std::set<std::string>{"I", "S", "V", ""}));
    EXPECT_EQ(kinds, (std::set<std::string_view>{"PLR", "MISC", "MOV", "MERCH"}));
    EXPECT_TRUE(fees);
    EXPECT_TRUE(otherCharge);
}

TEST(DemoDirectory, AnExistingDataDirectoryIsKeptUnlessForced) {
    ScratchDir dir;
    ASSERT_EQ(runTool({"init", dir.path().string()}).status, exit_status::kDone);
    const std::string before = dir.read("PATRA-1.FIL");
    const testing::ToolRun refused = runTool({"demo", dir.path().string()});
    EXPECT_EQ(refused.status, exit_status::kCannotRun);
    EXPECT_NE(refused.err.find("give --force"), std::string::npos);
    EXPECT_EQ(dir.read("PATRA-1.FIL"), before);
    EXPECT_EQ(runTool({"demo", dir.path().string(), "--force"}).status, exit_status::kDone);
    EXPECT_NE(dir.read("PATRA-1.FIL"), before);
}

}  // namespace
}  // namespace reelkeep::tools
