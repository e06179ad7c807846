/*
 * Makes demo data directories with the arrange tool and reads them back through the data layer, to
 * check that they are consistent, the same on every run and filled with a wide spread of
 * customers, stock, dates and invoices. Tests on the Demo fixture get a default demo written
 * before their body runs and read it through the fixture's files member. The DemoDirectory tests
 * make their own directories, since they vary the date, the sizes or what is already there. The
 * key, copy and title files are opened before their records are read, and readStock closes
 * everything again when it is done. Record and cell numbers start at 1, vector indexes at 0.
 */
#include "tools/demo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "data/company_file.h"
#include "data/invoices.h"
#include "data/items.h"
#include "data/options.h"
#include "data/store_counters.h"
#include "tool_fixture.h"
#include "tools/calendar.h"

namespace reelkeep::tools {
namespace {

using data::CopyField;
using data::TitleField;
using testing::runTool;
using testing::ScratchDir;

// Every record of both stock files, deleted ones too, in record order.
struct Stock {
    // Record r sits at index r - 1, and deleted records keep their place so that this holds
    // throughout.
    std::vector<data::CopyRecord> copies;
    std::vector<data::TitleRecord> titles;
};

// Opens the three files itself and ends with closeAll, so a caller that wants to go on reading
// through the same DataFiles must open its files again.
Stock readStock(data::DataFiles& files) {
    Stock stock;
    data::kKeyFile.open(files);
    data::kCopyFile.open(files);
    data::kTitleFile.open(files);
    // Movie numbers start above 1000, so the highest one less 1000 is the number of copy records:
    // 1250 would mean 250 records.
    stock.copies.resize(static_cast<std::size_t>(data::highestMovieNumber(files) - 1000));
    for (std::size_t r = 0; r < stock.copies.size(); ++r)
        data::kCopyFile.read(files, static_cast<long>(r + 1), stock.copies[r]);
    stock.titles.resize(static_cast<std::size_t>(data::titleCount(files)));
    for (std::size_t t = 0; t < stock.titles.size(); ++t)
        data::kTitleFile.read(files, static_cast<long>(t + 1), stock.titles[t]);
    files.closeAll();
    return stock;
}

// Gives the date as the text stored in the settings. The settings must have been filled by
// loadCompany first; a value-initialized company has no dates in it.
std::string closeDate(const data::CompanySettings& company, data::Period period) {
    return company[static_cast<std::size_t>(data::company::periodClosedEntry(period))];
}

// Compares the names first, as sets because a directory is listed in no fixed order, and then the
// bytes of each file. EXPECT_TRUE on the comparison keeps a failure down to the file's name, where
// EXPECT_EQ would print both contents.
void expectSameFiles(const ScratchDir& one, const ScratchDir& other) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(one.path()))
        names.insert(entry.path().filename().string());
    std::set<std::string> otherNames;
    for (const auto& entry : std::filesystem::directory_iterator(other.path()))
        otherNames.insert(entry.path().filename().string());
    EXPECT_EQ(names, otherNames);
    for (const std::string& name : names) EXPECT_TRUE(one.read(name) == other.read(name)) << name;
}

// googletest builds a new fixture for each test, so each one has its own directory and may change
// it, as the reindex test does.
class Demo : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so no test reads a demo that was
    // not made.
    void SetUp() override {
        const testing::ToolRun run = runTool({"demo", dir.path().string()});
        ASSERT_EQ(run.status, exit_status::kDone) << run.err;
        EXPECT_TRUE(run.out.starts_with("A demo data directory in ")) << run.out;
    }

    // Every live customer of a store, in cell order.
    std::vector<std::pair<long, data::CustomerRecordA>> liveCustomers(int store) {
        data::CustomerFiles customers(files, std::to_string(store));
        std::vector<std::pair<long, data::CustomerRecordA>> live;
        // Walks the cells from 1 and skips those not live. The cell number is kept beside the
        // record because the B record and the index matches are found by it, and the position in
        // the vector no longer tells it.
        const long cells = customers.cellsOnFile();
        for (long k = 1; k <= cells; ++k) {
            data::CustomerRecordA a;
            customers.readA(k, a);
            if (data::isLive(a)) live.emplace_back(k, a);
        }
        return live;
    }

    // The order of these members matters: files is built from dir and errors, so both must be
    // declared before it, and they outlive it on destruction.
    ScratchDir dir;
    platform::ErrorContext errors;
    // Built before SetUp has written the demo; the tests open the single files later, when they
    // exist.
    data::DataFiles files{dir.prefix(), false, errors};
};

TEST_F(Demo, IsConsistent) {
    const testing::ToolRun run = runTool({"check", dir.path().string()});
    EXPECT_EQ(run.status, exit_status::kDone);
    // The whole output is compared, so a warning beside the verdict would fail the test too.
    EXPECT_EQ(run.out, dir.path().string() + ": consistent.\n");
}

// The two runs differ in their directory, so a path that got into the data would show up here as a
// difference.
TEST_F(Demo, EveryRunWritesTheSameBytes) {
    ScratchDir again;
    ASSERT_EQ(runTool({"demo", again.path().string()}).status, exit_status::kDone);
    expectSameFiles(dir, again);
}

TEST_F(Demo, AfterReindexEveryLiveCustomerIsFoundByNameAndPhone) {
    const testing::ToolRun run = runTool({"reindex", dir.path().string()});
    ASSERT_EQ(run.status, exit_status::kDone) << run.err;
    for (int store : {1, 2}) {
        data::CustomerFiles customers(files, std::to_string(store));
        data::StoreIndexes indexes(customers);
        // Several customers can share a name or phone, so one match is not enough: the matches are
        // walked until the wanted cell turns up. first starts the search and next goes on with the
        // same search object; a match that tests false ends it. Record fields are padded, hence
        // the trimming.
        auto finds = [&](data::IndexKind kind, std::string_view text, long cell) {
            data::IndexSearch search(kind, std::string(data::field_text::trimmed(text)));
            for (data::IndexMatch m = indexes.first(search); m; m = indexes.next(search))
                if (m.customer == cell) return true;
            return false;
        };
        const auto live = liveCustomers(store);
        // Without a lower bound the loop below would also pass on an empty store.
        EXPECT_GT(live.size(), 100u) << store;
        for (const auto& [cell, a] : live) {
            EXPECT_TRUE(finds(data::IndexKind::kName, a.text(data::CustomerA::kLastName), cell))
                << store << "/" << cell;
            const std::string_view phone = a.trimmed(data::CustomerA::kHomePhone);
            // A customer without a home phone has nothing to look up, so only the name is checked.
            if (!phone.empty()) {
                EXPECT_TRUE(finds(data::IndexKind::kPhone, phone, cell)) << store << "/" << cell;
            }
        }
    }
    // Rebuilding the indexes must leave the directory as consistent as the demo made it.
    EXPECT_EQ(runTool({"check", dir.path().string()}).status, exit_status::kDone);
}

TEST_F(Demo, TwoOpenStoresOfCustomersWithTheirHistory) {
    // The store counters are read from the key file, so it has to be open before readStoreCounters
    // is called.
    data::kKeyFile.open(files);
    for (int store : {1, 2}) EXPECT_FALSE(data::readStoreCounters(files, store).closed());
    for (int store : {3, 4}) EXPECT_TRUE(data::readStoreCounters(files, store).closed());
    const auto live = liveCustomers(1);
    const auto liveTwo = liveCustomers(2);
    EXPECT_GE(live.size() + liveTwo.size(), 300u);
    const data::StoreCounters counters = data::readStoreCounters(files, 1);
    EXPECT_GT(counters.emptyCells, 0);  // cells freed by removals
    // The count kept in the key file must agree with the live cells actually counted.
    EXPECT_EQ(counters.customersOnFile(), static_cast<double>(live.size()));

    std::set<std::string> memberships;
    std::set<std::string> names;
    int withInvoices = 0, owing = 0, out = 0, withLastTitles = 0;
    data::CustomerFiles customers(files, "1");
    for (const auto& [cell, a] : live) {
        names.insert(std::string(a.trimmed(data::CustomerA::kLastName)));
        // A customer is split over an A and a B record, and both are read by the same cell number.
        data::CustomerRecordB b;
        customers.readB(cell, b);
        memberships.insert(std::string(b.trimmed(data::CustomerB::kMembershipType)));
        // Each comparison adds 1 when it holds. The third invoice date stands for all three being
        // filled, and a negative check-out balance counts as owing.
        withInvoices += !b.trimmed(data::CustomerB::kInvoiceDate3).empty();
        owing += b.number(data::CustomerB::kCheckOutBalance) < 0;
        out += data::moviesOut(b) > 0;
        withLastTitles += data::lastTitle(b, 20) != 0;
    }
    // Comparing whole sets works both ways: a type that does not occur fails, and so does one that
    // should not be there.
    EXPECT_EQ(memberships, (std::set<std::string>{"0", "1", "2", "3"}));
    // A name search also finds the longer names it begins (HALL: HALLEY).
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        // Names that begin with a given name sort directly behind it, so looking at the one next
        // name is enough. For HALL, upper_bound gives the first name after it, and HALLEY passes
        // starts_with.
        const auto longer = names.upper_bound(name);
        return longer != names.end() && longer->starts_with(name);
    }));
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
    // These collect the values found on live copies and are compared with the full expected sets
    // after the loop.
    std::set<char> statuses, prices, saleTypes;
    std::set<long> media;
    bool deleted = false, neverRented = false;
    for (long r = 1; r <= data::highestMovieNumber(files) - 1000; ++r) {
        data::CopyRecord copy;
        data::kCopyFile.read(files, r, copy);
        // A deleted copy only proves that deletions occur; its fields must not feed the sets
        // below.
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
        // The periods overlap: C reaches back furthest and A covers only the latest time. A rental
        // since A was closed counts in all three, so the counts can only grow from A to C.
        EXPECT_LE(copy.whole(CopyField::kRentalsA), copy.whole(CopyField::kRentalsB));
        EXPECT_LE(copy.whole(CopyField::kRentalsB), copy.whole(CopyField::kRentalsC));
    }
    EXPECT_EQ(statuses, (std::set<char>{'I', 'O', 'S', 'D', '2'}));
    EXPECT_EQ(prices, (std::set<char>{'A', 'B', 'C', 'F'}));
    EXPECT_EQ(saleTypes, (std::set<char>{'1', '2', '3', '4'}));
    EXPECT_EQ(media, (std::set<long>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(neverRented);

    // describeItem needs the item files open. Item 1 is pinned to its kind and text, while 501 and
    // 18001 just need some description.
    data::openItemFiles(files);
    EXPECT_EQ(data::describeItem(files, 1).kind, "PLR");
    EXPECT_EQ(data::field_text::trimmed(data::describeItem(files, 1).description), "VHS PLAYER 1");
    EXPECT_FALSE(data::field_text::trimmed(data::describeItem(files, 501).description).empty());
    EXPECT_FALSE(data::field_text::trimmed(data::describeItem(files, 18001).description).empty());
}

TEST_F(Demo, EveryPeriodHasItsCloseDateRentalsTakingsAndRatingCards) {
    data::CompanySettings company{};
    data::CompanyTable table{};
    data::loadCompany(files, company, table);
    const Calendar calendar;
    // Going through the date text turns the calendar date into a day number, which can be compared
    // and subtracted.
    const double today = calendar.dayNumber(calendar.dateText(testing::kToday));
    double later = today;  // C has counted longest, A is the latest
    // Listed in this order on purpose of the check: each close date must lie strictly before the
    // one looked at last. With 10-01-2026, 04-01-2026 and 07-01-2020 the value in later steps back
    // each time.
    for (data::Period period : {data::Period::kA, data::Period::kB, data::Period::kC}) {
        const std::string closed = closeDate(company, period);
        // dayNumber is only asked about text that has passed isDate.
        ASSERT_TRUE(calendar.isDate(closed)) << closed;
        EXPECT_LT(calendar.dayNumber(closed), later) << closed;
        later = calendar.dayNumber(closed);
    }
    const Stock stock = readStock(files);
    for (data::Period period : data::kPeriods) {
        long rentals = 0, cards = 0, points = 0;
        double takings = 0;
        for (const data::CopyRecord& copy : stock.copies) {
            if (data::isDeleted(copy)) continue;
            rentals += copy.whole(data::rentalsField(period));
            takings += copy.number(data::takingsField(period));
        }
        for (const data::TitleRecord& title : stock.titles) {
            if (data::isDeleted(title)) continue;
            cards += title.whole(data::cardsField(period));
            points += title.whole(data::pointsField(period));
        }
        const int p = static_cast<int>(period);
        EXPECT_GT(rentals, 1000) << p;
        // A rental costs from 99 cents to three dollars.
        EXPECT_GT(takings, 0.9 * static_cast<double>(rentals)) << p;
        // Together the bounds hold the average price: 1000 rentals must have taken more than 900
        // and less than 3000 dollars.
        EXPECT_LT(takings, 3.0 * static_cast<double>(rentals)) << p;
        EXPECT_GT(cards, 100) << p;
        EXPECT_GE(points, cards) << p;  // one to five points a card
        // The sums bound the average card: 100 cards must carry between 100 and 500 points.
        EXPECT_LE(points, 5 * cards) << p;
    }
}

TEST_F(Demo, EveryCategoryRatingAndAgeBandHasCopies) {
    data::OptionTable options{};
    data::loadOptions(files, options);
    const Calendar calendar;
    const double today = calendar.dayNumber(calendar.dateText(testing::kToday));
    const Stock stock = readStock(files);
    std::map<int, std::set<long>> codes;  // by option list, the codes with copies
    std::set<long> ageBands;  // of 60 days each; 25 also holds copies without a date added
    int withoutDate = 0, withoutCost = 0;
    for (const data::CopyRecord& copy : stock.copies) {
        if (data::isDeleted(copy)) continue;
        // titleOf gives a record number counted from 1, so title 1 is found at index 0. Category
        // and rating belong to the title, while dates and cost belong to the copy.
        const data::TitleRecord& title =
            stock.titles[static_cast<std::size_t>(*data::titleOf(copy) - 1)];
        codes[data::options::kCategories].insert(title.whole(TitleField::kCategory));
        codes[data::options::kRatings].insert(title.whole(TitleField::kRating));
        const std::string_view added = copy.trimmed(CopyField::kDateAdded);
        withoutDate += added.empty();
        withoutCost += copy.number(CopyField::kCost) == 0;
        // The cast drops the fraction and min caps the result: 59 days give band 0, 60 days band
        // 1, and 2000 days would give 33 but land in 25.
        const long band =
            added.empty()
                ? 25
                : std::min<long>(25, static_cast<long>((today - calendar.dayNumber(added)) / 60));
        ageBands.insert(band);
    }
    for (int list : {data::options::kCategories, data::options::kRatings}) {
        std::set<long> named;
        // Only codes with a text in the option list count as named. The comparison below then asks
        // that each named code has a copy and that no copy carries an unnamed one.
        for (long code = 0; code <= 25; ++code) {
            if (!options[static_cast<std::size_t>(list)][static_cast<std::size_t>(code)].empty())
                named.insert(code);
        }
        EXPECT_EQ(codes[list], named) << list;  // code 0 is "NONE ASSIGNED"
    }
    // No band is above 25, so 26 different bands starting at 0 mean that none is left out.
    EXPECT_EQ(ageBands.size(), 26u);
    EXPECT_EQ(*ageBands.begin(), 0);
    EXPECT_GT(withoutDate, 2);
    EXPECT_GT(withoutCost, 2);
}

TEST_F(Demo, SomeCopiesHaveNotGoneOutForMonths) {
    data::CompanySettings company{};
    data::CompanyTable table{};
    data::loadCompany(files, company, table);
    const Calendar calendar;
    const double closedA = calendar.dayNumber(closeDate(company, data::Period::kA));
    const double closedB = calendar.dayNumber(closeDate(company, data::Period::kB));
    int idleSinceA = 0, idleSinceB = 0, never = 0;
    // The loop binds to a member of the temporary Stock, which keeps the whole Stock alive until
    // the loop ends. Handing the vector out through a function that returns a reference would lose
    // that.
    for (const data::CopyRecord& copy : readStock(files).copies) {
        if (data::isDeleted(copy)) continue;
        const std::string_view last = copy.trimmed(CopyField::kLastRented);
        // A blank date must go with no rentals even in C, the longest period. There is no day to
        // compare, so the copy is left out of the idle counts.
        if (last.empty()) {
            ++never;
            EXPECT_EQ(copy.whole(CopyField::kRentalsC), 0);
            continue;
        }
        const double day = calendar.dayNumber(last);
        // The date and the counter must tell the same story. If A closed on 10-01-2026 and the
        // copy last went out on 09-15-2026, it cannot have a rental in A.
        if (day < closedA) {
            ++idleSinceA;
            EXPECT_EQ(copy.whole(CopyField::kRentalsA), 0) << last;
        }
        // B closed before A, so a copy idle since B has already been counted in idleSinceA as
        // well.
        idleSinceB += day < closedB;
    }
    EXPECT_GT(never, 1);
    EXPECT_GT(idleSinceA, 10);
    EXPECT_GT(idleSinceB, 5);
}

TEST_F(Demo, DayFilesHoldEveryKindOfLine) {
    std::set<char> units, itemStatuses;
    std::set<std::string> invoiceStatuses;
    // Holds views, so the text that kindText returns has to outlive the loops.
    std::set<std::string_view> kinds;
    bool fees = false, otherCharge = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".INV")) continue;
        // The name goes in without its directory, because files already carries the prefix of the
        // scratch directory. The day files take the same slot one after another.
        files.open(data::slot::kInvoices, name, data::InvoiceRecord::kLength,
                   data::OpenMode::kReadOnly);
        data::InvoiceRecord record;
        data::readInvoiceHeader(files, record);
        ASSERT_TRUE(data::holdsInvoices(record)) << name;
        // The count must be taken now: the same record is used for the invoices, and the first
        // readInvoice overwrites the header.
        const long count = data::invoiceCount(record);
        for (long k = 1; k <= count; ++k) {
            data::readInvoice(files, k, record);
            invoiceStatuses.insert(std::string(record.trimmed(data::InvoiceField::kStatus)));
            // Once true it stays true; a positive sum of the two fees on a single invoice is
            // enough.
            fees = fees || record.number(data::feeField(2)) + record.number(data::feeField(3)) > 0;
            otherCharge = otherCharge || !record.trimmed(data::otherChargeNameField(1)).empty() ||
                          !record.trimmed(data::otherChargeNameField(2)).empty();
            for (int line = 1; line <= data::linesUsed(record); ++line) {
                const data::SalesLine sales = data::salesLine(std::as_const(record), line);
                units.insert(sales.text(data::SalesLineField::kUnit)[0]);
                itemStatuses.insert(sales.text(data::SalesLineField::kItemStatus)[0]);
                // The item number alone tells the kind. The ASSERT comes before item is
                // dereferenced, so a number outside the known ranges ends the test.
                const auto item = data::locateItem(sales.whole(data::SalesLineField::kItemNumber));
                ASSERT_TRUE(item);
                kinds.insert(data::kindText(item->kind));
            }
        }
    }
    EXPECT_EQ(units, (std::set<char>{'R', 'S', 'C', '2'}));
    EXPECT_EQ(itemStatuses, (std::set<char>{'I', 'O', 'i', 'o'}));
    // The empty string is a status left blank, which has to occur like the others.
    EXPECT_EQ(invoiceStatuses, (std::set<std::string>{"I", "S", "V", ""}));
    EXPECT_EQ(kinds, (std::set<std::string_view>{"PLR", "MISC", "MOV", "MERCH"}));
    EXPECT_TRUE(fees);
    EXPECT_TRUE(otherCharge);
}

TEST(DemoDirectory, AnExistingDataDirectoryIsKeptUnlessForced) {
    ScratchDir dir;
    ASSERT_EQ(runTool({"init", dir.path().string()}).status, exit_status::kDone);
    // One file's bytes serve as the witness: unchanged after the refusal, different after the
    // forced run, which shows that --force really writes over it.
    const std::string before = dir.read("PATRA-1.FIL");
    const testing::ToolRun refused = runTool({"demo", dir.path().string()});
    EXPECT_EQ(refused.status, exit_status::kCannotRun);
    EXPECT_NE(refused.err.find("give --force"), std::string::npos);
    EXPECT_EQ(dir.read("PATRA-1.FIL"), before);
    EXPECT_EQ(runTool({"demo", dir.path().string(), "--force"}).status, exit_status::kDone);
    EXPECT_NE(dir.read("PATRA-1.FIL"), before);
}

TEST(DemoDirectory, PeriodsCountBackFromTheDayItIsMade) {
    struct Case {
        platform::CivilDate madeOn;
        const char* closedA;
        const char* closedB;
        const char* closedC;  // the store's opening
    };
    // The dates are the first of the month 2, 8 and 77 months before the month of madeOn. For
    // 12-24-2026 that is October, April and July 2020; the other rows carry the count over a new
    // year and start from a leap day.
    for (const Case& c : {
             Case{{2026, 12, 24}, "10-01-2026", "04-01-2026", "07-01-2020"},
             Case{{2027, 1, 15}, "11-01-2026", "05-01-2026", "08-01-2020"},
             Case{{2024, 2, 29}, "12-01-2023", "06-01-2023", "09-01-2017"},
         }) {
        ScratchDir dir;
        std::ostringstream out, err;
        const std::vector<std::string> arguments{"demo", dir.path().string()};
        // Calls runArrange directly because it takes the day as an argument.
        ASSERT_EQ(runArrange(arguments, out, err, c.madeOn), exit_status::kDone) << err.str();
        platform::ErrorContext errors;
        data::DataFiles files(dir.prefix(), false, errors);
        data::CompanySettings company{};
        data::CompanyTable table{};
        data::loadCompany(files, company, table);
        EXPECT_EQ(closeDate(company, data::Period::kA), c.closedA);
        EXPECT_EQ(closeDate(company, data::Period::kB), c.closedB);
        EXPECT_EQ(closeDate(company, data::Period::kC), c.closedC);
        data::DailyValues daily{};
        data::loadDaily(files, daily);
        const Calendar calendar;
        // Entry 1 of the daily values is the day the demo shows, and it must be the day passed in.
        EXPECT_EQ(daily[1], calendar.dateText(c.madeOn));
        // Nothing was bought or rented after the day the demo shows.
        const double today = calendar.dayNumber(daily[1]);
        for (const data::CopyRecord& copy : readStock(files).copies) {
            for (CopyField field : {CopyField::kDateAdded, CopyField::kLastRented}) {
                const std::string_view date = copy.trimmed(field);
                if (!date.empty()) {
                    EXPECT_LE(calendar.dayNumber(date), today) << date;
                }
            }
        }
    }
}

// The stock asked for, and nothing else of the demo changed in kind: still
// consistent, every title one to nine copies, every copy on its title's list.
void expectStockOfSize(long copies, long titles) {
    ScratchDir dir;
    const testing::ToolRun run =
        runTool({"demo", dir.path().string(), "--copies", std::to_string(copies), "--titles",
                 std::to_string(titles)});
    // ASSERT only leaves this helper, so after a failure the calling test still goes on to its
    // next size.
    ASSERT_EQ(run.status, exit_status::kDone) << run.err;
    EXPECT_NE(
        run.out.find(std::to_string(titles) + " titles with " + std::to_string(copies) + " copies"),
        std::string::npos)
        << run.out;
    const testing::ToolRun check = runTool({"check", dir.path().string()});
    EXPECT_EQ(check.status, exit_status::kDone) << check.out;

    platform::ErrorContext errors;
    data::DataFiles files(dir.prefix(), false, errors);
    const Stock stock = readStock(files);
    ASSERT_EQ(stock.copies.size(), static_cast<std::size_t>(copies));
    ASSERT_EQ(stock.titles.size(), static_cast<std::size_t>(titles));
    std::vector<long> copiesOfTitle(stock.titles.size());
    // Deleted copies count as well, since the one to nine copies are those a title was given at
    // the start.
    for (const data::CopyRecord& copy : stock.copies)
        ++copiesOfTitle[static_cast<std::size_t>(*data::titleOf(copy) - 1)];
    for (std::size_t t = 0; t < copiesOfTitle.size(); ++t) {
        EXPECT_GE(copiesOfTitle[t], 1) << t + 1;
        EXPECT_LE(copiesOfTitle[t], 9) << t + 1;
    }
    std::vector<int> listings(stock.copies.size());
    std::set<std::string> names;
    long liveTitles = 0;
    for (const data::TitleRecord& title : stock.titles) {
        // The lists of deleted titles are counted too, so this must stay ahead of the skip below;
        // otherwise their copies would seem to be on no list.
        for (long record : data::titleCopies(title))
            ++listings[static_cast<std::size_t>(record - 1)];
        if (data::isDeleted(title)) continue;
        ++liveTitles;
        names.insert(std::string(title.trimmed(TitleField::kTitle)));
    }
    // A worn-out copy taken off the shelf leaves its live title's list.
    for (std::size_t r = 0; r < listings.size(); ++r) {
        const data::CopyRecord& copy = stock.copies[r];
        // Expects 0 listings only for a deleted copy whose title is live. A copy deleted along
        // with its title stays on that title's list, and so does each live copy, exactly once.
        const bool leftTheList =
            data::isDeleted(copy) &&
            !data::isDeleted(stock.titles[static_cast<std::size_t>(*data::titleOf(copy) - 1)]);
        EXPECT_EQ(listings[r], leftTheList ? 0 : 1) << r + 1;
    }
    // The set drops repeated names, so the two numbers agree only if the live titles all differ.
    EXPECT_EQ(static_cast<long>(names.size()), liveTitles);  // no two titles alike
}

TEST(DemoDirectory, ALargeStockHasExactlyTheCopiesAndTitlesAskedFor) {
    // The sizes cover several copies a title (17000 over 5000 is 3.4 on average), one copy each,
    // the full nine on a single title and a very small stock.
    expectStockOfSize(17000, 5000);
    expectStockOfSize(17000, 17000);  // more titles than made-up names: sequels
    expectStockOfSize(9, 1);
    expectStockOfSize(3, 3);
}

TEST(DemoDirectory, ALargeStockIsTheSameOnEveryRun) {
    ScratchDir one, other;
    for (const ScratchDir* dir : {&one, &other}) {
        ASSERT_EQ(
            runTool({"demo", dir->path().string(), "--copies", "2000", "--titles", "700"}).status,
            exit_status::kDone);
    }
    expectSameFiles(one, other);
}

// Store 1 of `--customers N`: its live customers by last name, after the
// store has been checked consistent and its counters agree with the cells.
std::map<std::string, long> customersAskedFor(long customers, long cells) {
    ScratchDir dir;
    const testing::ToolRun run =
        runTool({"demo", dir.path().string(), "--customers", std::to_string(customers)});
    // EXPECT throughout, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(run.status, exit_status::kDone) << run.err;
    const testing::ToolRun check = runTool({"check", dir.path().string()});
    EXPECT_EQ(check.status, exit_status::kDone) << check.out;

    platform::ErrorContext errors;
    data::DataFiles files(dir.prefix(), false, errors);
    data::kKeyFile.open(files);
    const data::StoreCounters counters = data::readStoreCounters(files, 1);
    // cells is the highest customer number in use. It exceeds customers when cells have been
    // emptied: 5000 customers in 5200 cells leave 200 empty.
    EXPECT_EQ(counters.highestNumber, static_cast<double>(cells)) << customers;
    EXPECT_EQ(counters.customersOnFile(), static_cast<double>(customers));
    // The capacity must have room for the highest number in use without passing the highest number
    // a customer can have.
    EXPECT_GE(counters.capacity, counters.highestNumber);
    EXPECT_LE(counters.capacity, static_cast<double>(data::kHighestCustomerNumber));
    std::map<std::string, long> names;
    data::CustomerFiles store(files, "1");
    for (long k = 1; k <= cells; ++k) {
        data::CustomerRecordA a;
        store.readA(k, a);
        if (data::isLive(a)) ++names[std::string(a.trimmed(data::CustomerA::kLastName))];
    }
    // The counts per name must add up to the number asked for, which also shows that no live
    // customer was missed in the cells read.
    long live = 0;
    for (const auto& [name, count] : names) live += count;
    EXPECT_EQ(live, customers);
    return names;
}

TEST(DemoDirectory, StoreOneHoldsExactlyTheCustomersAskedFor) {
    EXPECT_EQ(customersAskedFor(1, 1).size(), 1u);
    customersAskedFor(9999, 9999);  // every customer number in use, no cell left empty
}

// A town's names: SMITH the most common at about one customer in 55, no
// first four letters (the index key) shared by more than a few in a hundred,
// and most names borne by a handful of families.
TEST(DemoDirectory, ALargeStoreHasTheLastNamesOfATown) {
    const std::map<std::string, long> names = customersAskedFor(5000, 5200);
    // The map is ordered by name, so the largest count has to be searched for.
    const auto most =
        std::max_element(names.begin(), names.end(),
                         [](const auto& x, const auto& y) { return x.second < y.second; });
    EXPECT_EQ(most->first, "SMITH");
    // For 5000 customers the bounds are 50 and 150; one in 55 would be about 91.
    EXPECT_GT(most->second, 5000 / 100);
    EXPECT_LT(most->second, 5000 * 3 / 100);
    std::map<std::string, long> keys;
    long rare = 0;
    for (const auto& [name, count] : names) {
        // Names with the same start are added together, HALL and HALLEY both under HALL; a shorter
        // name is its own key. The limit below comes to fewer than 200 customers a key.
        keys[name.substr(0, 4)] += count;
        if (count <= 10) ++rare;
    }
    for (const auto& [key, count] : keys) EXPECT_LT(count, 5000 * 4 / 100) << key;
    EXPECT_GT(names.size(), 500u);
    // With 600 different names, more than 450 must be borne by at most ten customers each.
    EXPECT_GT(rare, static_cast<long>(names.size()) * 3 / 4);
}

TEST(DemoDirectory, CopiesThatCannotBeSpreadOverTheTitlesAreRefused) {
    // Each number is within its option's own range, so only the pair is wrong: ten copies are one
    // too many for a single title, and four leave one of five titles without any.
    for (const auto& [copies, titles] : {std::pair{"10", "1"}, std::pair{"4", "5"}}) {
        ScratchDir dir;
        const testing::ToolRun run = runTool(
            {"demo", (dir.path() / "shop").string(), "--copies", copies, "--titles", titles});
        EXPECT_EQ(run.status, exit_status::kCannotRun) << copies << "/" << titles;
        EXPECT_NE(run.err.find(std::string(copies) + " copies cannot be spread over " + titles +
                               " titles"),
                  std::string::npos)
            << run.err;
        // The target is a subdirectory that does not exist yet, so its absence shows that the
        // refusal leaves nothing behind.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "shop"));
    }
}

}  // namespace
}  // namespace reelkeep::tools
