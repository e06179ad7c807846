/*
 * Makes a whole demo store in memory and only then writes it out. The makers fill one DemoWorld in
 * turn and draw from one random generator with a fixed seed. The writers then put stock, items,
 * customers and invoices into a freshly written data directory, numbering records from 1 in the
 * order of the vectors. The indexes come last, as they are built from the customer files, and the
 * directory is marked to be kept only when nothing has thrown.
 */
#include "tools/demo.h"

#include <map>

#include "common/settings.h"
#include "data/company_file.h"
#include "data/store_counters.h"
#include "platform/posix_file_system.h"
#include "tools/demo_customers.h"
#include "tools/demo_invoices.h"
#include "tools/demo_model.h"
#include "tools/demo_stock.h"
#include "tools/init.h"
#include "tools/reindex.h"
#include "tools/tool_error.h"

namespace reelkeep::tools {

namespace {

// A fixed seed makes the draws the same in each run; the dates depend on the day passed in.
constexpr std::uint64_t kSeed = 19890401;
constexpr std::string_view kCompanyName = "MAIN STREET VIDEO";

void setUpStarter(DemoWorld& world) {
    const DemoDays& days = world.days;
    world.starter = starterFiles(days.text(days.today));
    data::CompanySettings& company = world.starter.company;
    company[data::company::kName] = kCompanyName;
    // Period C counts from the day the store opened, while A and B have closing days of their own.
    const std::pair<data::Period, double> closed[] = {{data::Period::kA, days.periodA},
                                                      {data::Period::kB, days.periodB},
                                                      {data::Period::kC, days.opened}};
    for (const auto& [period, day] : closed)
        company[static_cast<std::size_t>(data::company::periodClosedEntry(period))] =
            days.text(day);
    // The store's clerks pass over the third to fifth authorized persons
    // and the tax exempt number.
    for (int item = 8; item <= 11; ++item)
        data::skipMark(world.starter.skipTable, 0, item) = data::skip::kSkipped;
    data::skipMark(world.starter.skipTable, 1, 2) = data::skip::kSkipped;
}

void writeStock(data::DataFiles& files, const DemoWorld& world) {
    // A title's place in the vector fixes its record number: titles[0] becomes record 1. Copies
    // are numbered likewise, so the links between the two hold only if neither vector is reordered
    // after they are set.
    data::kTitleFile.open(files);
    for (std::size_t t = 0; t < world.titles.size(); ++t)
        data::kTitleFile.write(files, static_cast<long>(t + 1), world.titles[t].record);
    data::kCopyFile.open(files);
    for (std::size_t c = 0; c < world.copies.size(); ++c)
        data::kCopyFile.write(files, static_cast<long>(c + 1), world.copies[c].record);
    data::kKeyFile.open(files);
    // These counts have to equal the records written, since checkStock compares the two.
    data::setCopiesInUse(files, static_cast<long>(world.copies.size()));
    data::setTitlesInUse(files, static_cast<long>(world.titles.size()));
    files.closeAll();
}

// Players and miscellaneous items keep, in their fields shaped like a
// copy's, the status, the last rental and the rentals and takings of the
// three periods, as the rentals program keeps them.
template <typename Rec>
void writeRentalItems(data::DataFiles& files, const DemoWorld& world, DemoRandom& random,
                      const std::vector<DemoItem>& items, const data::RecordFile<Rec>& file) {
    // Each of the last two is the first of three fields in a row, one for each period: rentals in
    // 32 to 34, takings in 35 to 37.
    constexpr int kStatus = 22;
    constexpr int kLastRented = 28;
    constexpr int kFirstRentals = 32;
    constexpr int kFirstTakings = 35;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DemoItem& item = items[i];
        Rec record;
        record.setText(data::kDescriptionField, item.description);
        record.setText(kStatus, item.out ? "O" : "I");
        // A day of 0 stands for no last rental, and the date field is then left as the new record
        // has it.
        if (item.lastRented != 0) record.setText(kLastRented, world.days.text(item.lastRented));
        long rentals = random.between(300, 900);
        // Goes from the last period back to the first, so each earlier one gets a smaller share of
        // the same rentals. With 600 rentals and a draw of 25, the next count is 600 * 25 / 100 =
        // 150. Multiplying first matters: in whole numbers 25 / 100 would be 0.
        for (int p = 2; p >= 0; --p) {
            record.setNumber(kFirstRentals + p, static_cast<double>(rentals));
            record.setText(kFirstTakings + p, money(rentals * item.price));
            rentals = rentals * random.between(10, 40) / 100;
        }
        file.write(files, static_cast<long>(i + 1), record);
    }
}

void writeItems(data::DataFiles& files, const DemoWorld& world, DemoRandom& random) {
    data::kPlayerFile.open(files);
    writeRentalItems(files, world, random, world.players, data::kPlayerFile);
    data::kMiscFile.open(files);
    writeRentalItems(files, world, random, world.misc, data::kMiscFile);
    data::kMerchFile.open(files);
    for (std::size_t i = 0; i < world.merch.size(); ++i) {
        data::MerchRecord record;
        record.setText(data::kDescriptionField, world.merch[i].description);
        data::kMerchFile.write(files, static_cast<long>(i + 1), record);
    }
    files.closeAll();
}

void writeCustomers(data::DataFiles& files, const DemoStore& store) {
    data::CustomerFiles customers(files, std::to_string(store.number));
    for (const DemoCustomer& c : store.customers) {
        customers.writeA(c.cell, c.a);
        customers.writeB(c.cell, c.b);
    }
    data::StoreCounters counters;
    counters.capacity = static_cast<double>(store.capacity);
    counters.highestNumber = static_cast<double>(store.highest);
    counters.emptyCells = static_cast<double>(store.emptyCells.size());
    // With no empty cell the scan starts just past the highest number: a highest of 250 gives 251.
    // Otherwise it starts at the first cell in the list.
    counters.scanStart = static_cast<double>(store.emptyCells.empty() ? store.highest + 1
                                                                      : store.emptyCells.front());
    data::kKeyFile.open(files);
    data::writeStoreCounters(files, store.number, counters);
    files.closeAll();
}

// Returns the number of day files.
std::size_t writeInvoices(data::DataFiles& files, const DemoWorld& world) {
    // Groups the invoices by day, keeping their order within a day. The key is compared exactly,
    // so invoices of one day must carry the very same value. The pointers stay good because the
    // world is not changed here.
    std::map<double, std::vector<const DemoInvoice*>> byDay;
    for (const DemoInvoice& invoice : world.invoices) byDay[invoice.day].push_back(&invoice);
    for (const auto& [day, invoices] : byDay) {
        data::openDayInvoices(files, world.days.text(day), data::OpenMode::kReplace);
        data::InvoiceRecord header;
        // The header holds the number of invoices, which is why they are grouped before the first
        // file is written. The invoices follow as records 1, 2 and so on.
        data::markHeader(header, static_cast<long>(invoices.size()));
        data::writeInvoiceHeader(files, header);
        for (std::size_t k = 0; k < invoices.size(); ++k)
            data::writeInvoice(files, static_cast<long>(k + 1), invoices[k]->record);
    }
    files.closeAll();
    return byDay.size();
}

void requireSensibleStock(const DemoStock& stock) {
    // Without a number of copies there is nothing to test, and the titles are not looked at.
    if (!stock.copies) return;
    const long titles = stock.titles;
    const long copies = *stock.copies;
    const auto most = static_cast<long>(data::kMaxTitleCopies);
    // With nine copies at most to a title, 100 titles allow 100 to 900 copies; 99 and 901 are both
    // refused.
    if (titles < 1 || copies < titles || copies > most * titles || copies > kMostDemoCopies) {
        throw ToolError(std::to_string(copies) + " copies cannot be spread over " +
                        std::to_string(titles) + " titles: each title has one to " +
                        std::to_string(most) + " copies, and there are at most " +
                        std::to_string(kMostDemoCopies) + " copies");
    }
}

}  // namespace

std::string makeDemoDataDirectory(const std::string& directory, bool force,
                                  platform::CivilDate today, const DemoStock& stock,
                                  std::optional<long> storeOneCustomers) {
    // Tested before the directory is prepared, so sizes that do not fit leave the disk untouched.
    requireSensibleStock(stock);
    platform::PosixFileSystem fileSystem;
    DataDirectoryUnderway underway(fileSystem, directory,
                                   prepareDataDirectory(fileSystem, directory, force));
    DemoWorld world(DemoDays{today});
    setUpStarter(world);
    // One generator is passed through all the steps, so adding, dropping or moving a draw can
    // change everything that is drawn after it, including the rentals in writeItems.
    DemoRandom random(kSeed);
    makeStock(world, random, stock);
    makeItems(world);
    makeCustomers(world, random, storeOneCustomers);
    makeInvoices(world, random);
    finishStock(world, random);
    finishCustomers(world, random);

    platform::ErrorContext errors;
    data::DataFiles files(fileSystem, common::directoryText(directory), false, errors);
    // Store n has index n - 1. A store that is not in the demo world keeps a capacity of 0.
    StoreCapacities capacities{};
    for (const DemoStore& store : world.stores)
        capacities[static_cast<std::size_t>(store.number - 1)] = store.capacity;
    writeFreshDataDirectory(files, capacities, world.starter);
    writeStock(files, world);
    writeItems(files, world, random);
    std::size_t customers = 0;
    for (const DemoStore& store : world.stores) {
        writeCustomers(files, store);
        customers += store.customers.size();
    }
    const std::size_t dayFiles = writeInvoices(files, world);
    // Runs after the customers of every store are on disk. An incomplete rebuild is thrown as an
    // error, so the directory is not marked as kept.
    for (const DemoStore& store : world.stores) {
        const IndexRebuild rebuild = rebuildStoreIndexes(files, store.number);
        if (!rebuild.complete)
            throw ToolError("store " + std::to_string(store.number) + ": " + rebuild.problem);
    }
    files.closeAll();
    // Must stay after the last step that can fail in writing: an exception before this point
    // passes it by and destroys underway without the mark.
    underway.keep();
    return "A demo data directory in " + directory + ": " + std::to_string(customers) +
           " customers in " + std::to_string(world.stores.size()) + " stores, " +
           std::to_string(world.titles.size()) + " titles with " +
           std::to_string(world.copies.size()) + " copies, " +
           std::to_string(world.invoices.size()) + " invoices in " + std::to_string(dayFiles) +
           " day files.";
}

}  // namespace reelkeep::tools
