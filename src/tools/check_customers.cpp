/*
 * Checks the stores' customer files, their counters in KEYS.FIL and their name and phone indexes
 * against one another. startStoreCheck takes the stores whose counters are sound, and checkStore
 * reads the cells of each into a Store, which the counter and index checks then use instead of the
 * files. The last invoices need the day files, so their bytes are set aside together with the
 * number of findings made before them. finishStoreCheck judges them later and weaves the results
 * in at those places, so the report reads as if it had been made in one pass. checkStores does
 * both halves in a row for a caller that already has the day files.
 */
#include "tools/check_customers.h"

#include <algorithm>
#include <vector>

#include "data/customers.h"
#include "data/indexes.h"
#include "data/invoices.h"
#include "data/number_text.h"
#include "data/stock.h"
#include "data/store_counters.h"
#include "tools/cell_state.h"
#include "tools/check_part.h"

namespace reelkeep::tools {

namespace {

using data::CustomerA;
using data::CustomerB;
using data::IndexKind;

// What the later checks need of a cell, so that record A is read once. The name and phone are
// filled for live cells and stay empty in the others.
struct Cell {
    CellState state = CellState::kBlank;
    std::string lastName;
    std::string homePhone;
};

// One store as its checks share it. The cells are sized from file A and filled by readCells; the
// counter and index checks after that only read them.
struct Store {
    int number;
    std::string text;  // "1"-"4"
    std::string fileA;
    std::string fileB;
    std::vector<Cell> cells;  // cell k at k - 1
};

// Words the fault of a half-empty cell, naming the fields on both sides. It is called for
// kHalfEmpty alone, where at least one mark is set and one is not, so neither list is empty. With
// the last name and city marked it says "the last name and city marked empty ("X"), the main card
// holder not".
std::string halfEmptyText(const data::CustomerRecordA& a) {
    std::vector<std::string> marked, unmarked;
    auto sort = [&](bool set, const char* field) { (set ? marked : unmarked).push_back(field); };
    sort(data::lastNameMarksEmpty(a), "last name");
    sort(data::cardHolderMarksEmpty(a), "main card holder");
    sort(data::cityMarksEmpty(a), "city");
    auto join = [](const std::vector<std::string>& names) {
        std::string text;
        // Puts " and " before the last name and ", " before earlier ones: one name stands alone,
        // two give "last name and city".
        for (std::size_t i = 0; i < names.size(); ++i)
            text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
        return text;
    };
    return "the cell is half empty: the " + join(marked) + " marked empty (\"X\"), the " +
           join(unmarked) + " not";
}

void checkRecordA(FieldCheck& check, const data::CustomerRecordA& a) {
    // The order of the table is the order of the findings, and the value of each enumerator serves
    // as the field number in them.
    static constexpr std::pair<CustomerA, std::string_view> kDates[] = {
        {CustomerA::kCardHolderBirthDate, "birth date (A)"},
        {CustomerA::kSpouseBirthDate, "birth date (B)"},
        {CustomerA::kPersonCBirthDate, "birth date (C)"},
        {CustomerA::kPersonDBirthDate, "birth date (D)"},
        {CustomerA::kPersonEBirthDate, "birth date (E)"},
        {CustomerA::kAnniversaryDate, "special anniversary"},
        {CustomerA::kBankCardExpiration, "bank card expiration"},
    };
    for (const auto& [field, label] : kDates)
        check.date(static_cast<int>(field), label, a.text(field));
    check.code(static_cast<int>(CustomerA::kCity), "city", a.text(CustomerA::kCity), 0, 25);
    check.code(static_cast<int>(CustomerA::kBankCardType), "bank card type",
               a.text(CustomerA::kBankCardType), 0, 25);
}

// Checks the slots one by one, so a bad slot does not hide the next. The range test needs the
// number of titles in context.stock, which has to be filled before the stores are checked.
void checkLastTitles(CheckContext& context, FieldCheck& check, const data::CustomerRecordB& b) {
    const auto field = static_cast<int>(CustomerB::kLastTitles);
    for (int slot = 1; slot <= data::kLastTitleSlots; ++slot) {
        const std::string_view text = data::lastTitleText(b, slot);
        const NumberField read = readNumberField(text);
        if (!read.numberOrBlank) {
            check.fieldFault(
                field, "last titles",
                "slot " + std::to_string(slot) + " " + quoted(text) + " is no title number");
            // A text that is no number has no title to compare, so the slot gets one finding and
            // not two. For numbers, 0 passes along with the titles on file: with 500 titles, 500
            // is accepted, while 501 and -1 are reported.
            continue;
        }
        // The value the programs read from the slot.
        if (const auto title = static_cast<long>(read.whole);
            title < 0 || title > context.stock.titleRecords) {
            check.fieldFault(field, "last titles",
                             "slot " + std::to_string(slot) + " names title " +
                                 std::to_string(title) + ", beyond the " +
                                 std::to_string(context.stock.titleRecords) +
                                 " titles in TITLES.FIL");
        }
    }
}

// The customer's last three invoices must be on file, in their day file,
// for this customer, most recent first.
void checkLastInvoices(CheckContext& context, FieldCheck& check, const data::CustomerRecordB& b,
                       int store, long cell, const DayFiles& days) {
    static constexpr std::string_view kLabels[] = {"last invoice 1", "last invoice 2",
                                                   "last invoice 3"};
    static constexpr std::string_view kNumberLabels[] = {
        "last invoice 1 number", "last invoice 2 number", "last invoice 3 number"};
    // The labels are picked by slot, so a change to the number of slots needs new labels.
    // kNumberLabels needs an entry per slot too.
    static_assert(std::size(kLabels) == data::kLastInvoiceSlots);
    double previous = 0;
    bool inOrder = true;
    for (int i = 0; i < data::kLastInvoiceSlots; ++i) {
        const auto dateField = data::lastInvoiceDateField(i + 1);
        const auto numberField = data::lastInvoiceNumberField(i + 1);
        const std::string_view date = b.text(dateField);
        const std::string_view label = kLabels[i];
        // Done before the date is looked at, so a damaged number is reported even where the date
        // is blank and the slot is otherwise skipped.
        check.number(static_cast<int>(numberField), kNumberLabels[i], b.text(numberField));
        if (data::field_text::trimmed(date).empty()) continue;
        // The date has to be sound before it is turned into a day number and a file name below. A
        // bad one ends the slot here and leaves `previous` as it was.
        if (!context.calendar.isDate(date)) {
            check.fieldFault(static_cast<int>(dateField), label, quoted(date) + " is no date");
            continue;
        }
        const double day = context.calendar.dayNumber(date);
        // Compares with the nearest earlier slot that had a usable date, so a blank second slot
        // still leaves the third compared with the first. Equal days are in order; days 200, 203,
        // 201 are not, because of the 203. Once false, the flag stays false.
        if (i > 0 && previous != 0 && day > previous) inOrder = false;
        previous = day;

        const std::string file = *data::files::invoiceFile(date);
        const long number = static_cast<long>(b.whole(numberField));
        const auto found = days.find(file);
        std::string fault;
        if (found == days.end()) {
            fault = file + " is not in the data directory";
        } else if (!found->second.holdsInvoices) {
            // The tests run from the file to the entry: the day must be known, hold invoices and
            // have that number before the invoice itself is looked up. With 12 invoices on file, 0
            // and 13 are reported, and 12 is read at index 11.
            fault = file + " holds no invoices";
        } else if (number < 1 || number > static_cast<long>(found->second.invoices.size())) {
            fault = "invoice " + std::to_string(number) + " is not among the " +
                    std::to_string(found->second.invoices.size()) + " invoices of " + file;
        } else {
            const DayInvoice& invoice =
                found->second.invoices[static_cast<std::size_t>(number - 1)];
            // Invoice numbers are counted per day file, and the file serves several stores, so
            // both the store and the customer have to match.
            if (invoice.store != store || invoice.customer != cell) {
                fault = "invoice " + std::to_string(number) + " of " + file +
                        " belongs to customer " + std::to_string(invoice.customer) + " of store " +
                        std::to_string(invoice.store);
            }
        }
        // The finding is placed on the date field even when the number or the owner is what
        // disagrees.
        if (!fault.empty()) check.fieldFault(static_cast<int>(dateField), label, fault);
    }
    // The order concerns the slots together, so it is one finding on the record, after those of
    // the single slots.
    if (!inOrder) check.fault("the last three invoices are not in order, most recent first");
}

// Sets a customer's last invoice fields aside for finishStoreCheck. The raw bytes are copied, not
// the parsed values, so that checkLastInvoices can later judge the texts as they stand in the
// file.
void keepLastInvoices(CheckContext& context, const data::CustomerRecordB& b, int store, long cell,
                      std::vector<LastInvoicesToCheck>& lastInvoices) {
    LastInvoicesToCheck& kept = lastInvoices.emplace_back();
    // The count marks where this customer's invoice findings belong in the report. Here it counts
    // the findings of the current run; readCells shifts it to the report of the whole store check.
    kept.findingsBefore = context.report.findings().size();
    kept.store = store;
    kept.cell = cell;
    std::copy_n(b.raw().begin() + LastInvoicesToCheck::kFrom, LastInvoicesToCheck::kLength,
                kept.fields.begin());
}

// Checks a live customer's record B, apart from the last invoices, which are kept for later.
// keepLastInvoices must stay the final step: its count of findings has to include what the checks
// above it reported, or the invoice findings would land in the middle of them.
void checkRecordB(CheckContext& context, FieldCheck& check, const data::CustomerRecordB& b,
                  const Store& store, long cell, std::vector<LastInvoicesToCheck>& lastInvoices) {
    const std::string_view vcr = b.text(CustomerB::kOwnsVcr);
    // A blank answer is accepted as well as Y and N.
    if (vcr != "Y" && vcr != "N" && vcr != " ")
        check.fieldFault(1, "owns a VCR", quoted(vcr) + " is neither Y nor N");
    static constexpr std::pair<CustomerB, std::string_view> kDates[] = {
        {CustomerB::kFirstVisitDate, "first visit"},
        {CustomerB::kLastVisitDate, "last visit"},
        {CustomerB::kMembershipStartDate, "membership start"},
        {CustomerB::kMembershipExpirationDate, "membership expiration"},
        {CustomerB::kLastCreditDate, "last credit"},
    };
    for (const auto& [field, label] : kDates)
        check.date(static_cast<int>(field), label, b.text(field));
    check.code(6, "membership type", b.text(CustomerB::kMembershipType), 0, 3);
    // The first value is the field number, used both to fetch the text and to place the finding.
    // Field 17 is absent because it packs two counts into one text and is split below.
    static constexpr std::pair<int, std::string_view> kNumbers[] = {
        {9, "late invoices"},     {10, "late hours"},       {11, "check-in fees"},
        {12, "membership fees"},  {13, "movie credits"},    {14, "check-out balance"},
        {15, "check-in balance"}, {16, "deposit"},          {18, "movie rentals A"},
        {19, "movie rentals B"},  {20, "movie rentals C"},  {21, "player rentals A"},
        {22, "player rentals B"}, {23, "player rentals C"}, {24, "dollars spent A"},
        {25, "dollars spent B"},  {26, "dollars spent C"},
    };
    for (const auto& [field, label] : kNumbers) check.number(field, label, b.text(field));
    const std::string_view out = b.text(CustomerB::kItemsOut);
    // Three characters for the movies, then three for the players: "002001" is checked as "002"
    // and "001". Checked whole, a fault could not be laid to one of the two counts.
    check.number(17, "movies out", out.substr(0, 3));
    check.number(17, "players out", out.substr(3, 3));
    check.code(36, "warning beeps", b.text(CustomerB::kWarningBeeps), 0, 9);
    checkLastTitles(context, check, b);
    keepLastInvoices(context, b, store.number, cell, lastInvoices);
}

// Opens both record files in their fixed slots of `files`. Every caller pairs it with
// closeCustomerFiles, so that the slots are free for the next store.
void openCustomerFiles(data::DataFiles& files, const Store& store) {
    files.open(data::slot::kCustomerA, store.fileA, data::CustomerRecordA::kLength,
               data::OpenMode::kReadOnly);
    files.open(data::slot::kCustomerB, store.fileB, data::CustomerRecordB::kLength,
               data::OpenMode::kReadOnly);
}

void closeCustomerFiles(data::DataFiles& files) {
    files.close(data::slot::kCustomerA);
    files.close(data::slot::kCustomerB);
}

// Cells first-last of the store; record B of the cells past `cellsB` is
// missing.
std::vector<LastInvoicesToCheck> checkCells(CheckContext& context, Store& store, long first,
                                            long last, long cellsB) {
    std::vector<LastInvoicesToCheck> lastInvoices;
    // A cell adds at most one entry, so the number of cells in the run is enough room.
    lastInvoices.reserve(static_cast<std::size_t>(last - first + 1));
    openCustomerFiles(context.files, store);
    data::CustomerFiles customers(context.files, store.text);
    data::CellScan<data::CustomerRecordA> scanA(customers);
    data::CellScan<data::CustomerRecordB> scanB(customers);
    data::CustomerRecordA a;
    data::CustomerRecordB b;
    for (long k = first; k <= last; ++k) {
        scanA.read(k, a);
        // The run writes to elements first - 1 to last - 1 only. Other runs fill their own
        // elements of the same vector at the same time, so it must have its full size before they
        // start and must not grow here.
        Cell& cell = store.cells[static_cast<std::size_t>(k - 1)];
        cell.state = stateOf(a);
        FieldCheck checkA(context, store.fileA, k);
        // File B may be the shorter one. Past its end `b` still holds the record of an earlier
        // cell, so nothing below may use it without asking hasB.
        const bool hasB = k <= cellsB;
        if (hasB) scanB.read(k, b);
        FieldCheck checkB(context, store.fileB, k);
        switch (cell.state) {
            case CellState::kLive:
                // Kept for the index checks, which derive the search keys from them, and for the
                // wording of findings.
                cell.lastName = a.text(CustomerA::kLastName);
                cell.homePhone = a.text(CustomerA::kHomePhone);
                checkRecordA(checkA, a);
                if (k > data::kHighestCustomerNumber)
                    checkA.fault("holds a customer, but customer numbers end at 9999");
                // No finding for the missing record B: readCells has already reported the
                // differing cell counts once for the file.
                if (!hasB) break;
                // One finding says that B is marked empty. Checking its fields would add a fault
                // for field after field, and its last invoices are not kept for judging either.
                if (allEmptyMarks(b)) {
                    checkB.fault("marked empty, but " + store.fileA + " record " +
                                 std::to_string(k) + " holds the customer " +
                                 quoted(cell.lastName));
                } else {
                    checkRecordB(context, checkB, b, store, k, lastInvoices);
                }
                break;
            case CellState::kEmpty:
                if (hasB && !allEmptyMarks(b))
                    checkB.fault("holds data, but the cell is empty in " + store.fileA);
                break;
            // For a blank or half-empty record A it is open whether the cell has a customer, so
            // record B is not compared with it.
            case CellState::kBlank:
                checkA.fault("the record is blank: neither a customer nor an empty cell (\"X\")");
                break;
            case CellState::kHalfEmpty:
                checkA.fault(halfEmptyText(a));
                break;
        }
    }
    closeCustomerFiles(context.files);
    return lastInvoices;
}

// The cells are checked in runs at once, each run filling its own cells of
// the store.
void readCells(CheckContext& context, Store& store,
               std::vector<LastInvoicesToCheck>& lastInvoices) {
    // The files are opened here just to measure them. They are closed again before the runs start,
    // since checkCells opens them itself through the context it is given.
    data::DataFiles& files = context.files;
    openCustomerFiles(files, store);
    checkWholeRecords(context, data::slot::kCustomerA, store.fileA, data::CustomerRecordA::kLength);
    checkWholeRecords(context, data::slot::kCustomerB, store.fileB, data::CustomerRecordB::kLength);
    const long cellsA = files.recordCount(data::slot::kCustomerA);
    const long cellsB = files.recordCount(data::slot::kCustomerB);
    closeCustomerFiles(files);
    if (cellsA != cellsB) {
        context.report.note(store.fileB, "",
                            "holds " + std::to_string(cellsB) + " cells, but " + store.fileA +
                                " holds " + std::to_string(cellsA) +
                                " (the two files hold the same cells)");
    }

    // File A decides how many cells the store has. With 500 cells in A and 480 in B, cells 481-500
    // are checked by record A alone; surplus cells of B are not looked at.
    store.cells.resize(static_cast<std::size_t>(cellsA));
    // A run reads at least one block of cells.
    CheckRuns<std::vector<LastInvoicesToCheck>> runs(
        context, store.cells.size(), data::RecordScan<data::CustomerRecordA>::kLongestRun,
        [&store, cellsB](CheckContext& run, std::size_t from, std::size_t to) {
            // Runs count from 0 with the end left out, cells from 1 with the end included: from 0
            // to 100 becomes cells 1-100.
            return checkCells(run, store, static_cast<long>(from) + 1, static_cast<long>(to),
                              cellsB);
        });
    lastInvoices.reserve(lastInvoices.size() + store.cells.size());
    runs.finish(context.report,
                [&lastInvoices](std::vector<LastInvoicesToCheck> kept, std::size_t before) {
                    for (LastInvoicesToCheck& invoices : kept) {
                        // Turns a count within the run into one within the joined report: 2
                        // findings in the run, with 4 before it, become 6. The counts must not
                        // fall along the list, because judgeLastInvoices copies the stretch
                        // between one and the next.
                        invoices.findingsBefore += before;
                        lastInvoices.push_back(invoices);
                    }
                });
}

std::string number(double value) {
    return data::numberText(value);
}

// Recounts from the cells what the store's counters claim and reports each disagreement. The
// counters must have passed counterFieldsSound, as they are turned into whole numbers here without
// a further test.
void checkCounters(CheckContext& context, const Store& store, const data::StoreCounters& counters) {
    FieldCheck check(context, data::files::kKeys, data::storeCountersRecord(store.number));
    const std::string prefix = "store " + store.text + " ";
    const auto cellsOnFile = static_cast<long>(store.cells.size());
    const auto highest = static_cast<long>(counters.highestNumber);
    long highestLive = 0;
    long empty = 0;
    long firstFree = 0;
    // The two tallies differ. `empty` takes in every cell up to the highest number without a live
    // customer, blank and half-empty ones too; `firstFree` is the first properly marked cell,
    // wherever it lies. For live, empty, blank, live, half empty and a highest number of 5,
    // `empty` is 3 and `firstFree` is 2. With a highest number of 8, the three cells beyond the
    // file make `empty` 6.
    for (long k = 1; k <= cellsOnFile; ++k) {
        const CellState state = store.cells[static_cast<std::size_t>(k - 1)].state;
        if (state == CellState::kLive) highestLive = k;
        if (state != CellState::kLive && k <= highest) ++empty;
        if (state == CellState::kEmpty && firstFree == 0) firstFree = k;
    }
    // Cells past the end of the file are no customers either.
    if (highest > cellsOnFile) empty += highest - cellsOnFile;

    // Cells are met in rising order, so highestLive is the last customer in the file; one above
    // the counter lies outside the range the counter claims.
    if (highestLive > highest) {
        check.fault(prefix + "highest number is " + number(counters.highestNumber) + ", but cell " +
                    std::to_string(highestLive) + " holds a customer");
    }
    if (highest > cellsOnFile) {
        check.fault(prefix + "highest number " + number(counters.highestNumber) +
                    " lies beyond the " + std::to_string(cellsOnFile) + " cells of " + store.fileA);
    }
    if (static_cast<double>(empty) != counters.emptyCells) {
        check.fault(prefix + "empty cells is " + number(counters.emptyCells) + ", but " +
                    std::to_string(empty) + " of the cells up to the highest number " +
                    number(counters.highestNumber) + " are empty");
    }
    if (counters.customersOnFile() > counters.capacity) {
        check.fault(prefix + "capacity " + number(counters.capacity) + " is below the " +
                    number(counters.customersOnFile()) + " customers on file");
    }
    if (counters.capacity > static_cast<double>(cellsOnFile)) {
        check.fault(prefix + "capacity is " + number(counters.capacity) + ", but " + store.fileA +
                    " holds only " + std::to_string(cellsOnFile) + " cells");
    }
    // No free cell means nothing can be passed over. With cell 7 the first empty one, a scan that
    // starts at 12 is reported and one that starts at 7 or lower is not.
    if (firstFree != 0 && static_cast<double>(firstFree) < counters.firstCellToScan()) {
        check.fault(prefix + "scan start " + number(counters.scanStart) +
                    " passes over the empty cell " + std::to_string(firstFree) +
                    ", which the free cell search would never offer");
    }
}

std::string keyText(IndexKind kind, const Cell& cell) {
    return data::indexKey(kind, kind == IndexKind::kName ? cell.lastName : cell.homePhone);
}

std::string describe(IndexKind kind, const Cell& cell) {
    return kind == IndexKind::kName ? quoted(cell.lastName)
                                    : "the home phone " + quoted(cell.homePhone);
}

// The hash of the key every customer is filed under, by customer number
// (0: no customer in the cell, or one without a key, such as no home phone).
std::vector<long> keyHashes(const Store& store, IndexKind kind) {
    // One element more than there are cells, so that customer k stands at k. Element 0 stays 0,
    // the value for "no key".
    std::vector<long> hashOf(store.cells.size() + 1, 0);
    for (std::size_t k = 1; k < hashOf.size(); ++k) {
        const Cell& cell = store.cells[k - 1];
        if (cell.state != CellState::kLive) continue;
        const std::string key = keyText(kind, cell);
        // slotsAlongOwnSequence uses the hash as an index, so it must lie between 1 and
        // kIndexSlots. As 0 stands for "no key", a hash of 0 would make the customer look unfiled.
        if (!key.empty()) hashOf[k] = data::indexHash(key);
    }
    return hashOf;
}

// An index file in memory. The text always has the full length of an index, even if the file is
// shorter, so each slot number can be looked up without asking for the file's size.
struct IndexSlots {
    std::string whole;  // every slot's text, one after another; past the end of the file blank
    long onFile = 0;
    // The customer each slot names (slot p at p), 0 for none: read once,
    // for the walks of every probe sequence meet most slots again.
    std::vector<long> customers;

    // Slot 1 ... kIndexSlots.
    std::string_view text(long slot) const {
        // Slots count from 1: with 4 bytes to a slot, slot 3 is the text at bytes 8-11.
        const std::size_t width = data::IndexSlot::kLength;
        return std::string_view(whole).substr(static_cast<std::size_t>(slot - 1) * width, width);
    }
};

// For every customer, the slots that hold it along the probe sequence of
// its own key, as a search for that key meets them (empty: the search
// never comes to it). A sequence depends only on the hash of the key, so
// it is walked once per hash value, however many keys share it, and each
// walk keeps only the customers filed under that hash.
std::vector<std::vector<long>> slotsAlongOwnSequence(const IndexSlots& slots,
                                                     const std::vector<long>& hashOf) {
    const auto cells = static_cast<long>(hashOf.size()) - 1;
    std::vector<bool> walked(static_cast<std::size_t>(data::kIndexSlots + 1), false);
    // Marks the hash values that have at least one customer; the others are not walked. Customers
    // without a key write false to element 0.
    for (const long hash : hashOf) walked[static_cast<std::size_t>(hash)] = hash != 0;

    std::vector<std::vector<long>> along(hashOf.size());
    // The hash whose walk last met a slot: a sequence that comes round to a
    // slot again meets the same entry, which counts once.
    std::vector<long> metBy(static_cast<std::size_t>(data::kIndexSlots + 1), 0);
    for (long hash = 1; hash <= data::kIndexSlots; ++hash) {
        if (!walked[static_cast<std::size_t>(hash)]) continue;
        data::ProbeSequence probes(hash);
        // The limit ends the walk in an index without an unused slot on the path, where nothing
        // else would.
        while (probes.probes() < data::kProbePeriod) {
            const long slot = probes.next();
            const std::string_view text = slots.text(slot);
            // An unused slot is where a search gives up, so an entry behind it counts as not
            // found. A deleted slot does not stop the walk.
            if (text == data::kUnusedSlot) break;
            long& met = metBy[static_cast<std::size_t>(slot)];
            // The mark holds the hash itself, so metBy need not be cleared between walks: a mark
            // left by hash 5 means nothing to hash 6.
            if (met == hash) continue;
            met = hash;
            const long customer = slots.customers[static_cast<std::size_t>(slot)];
            // The number comes from the file and may lie beyond the cells, so it is tested before
            // it serves as an index. A customer with another hash is left out, since this is not
            // the path a search for that key takes. If 3 and 8 share hash 5, one walk fills the
            // lists of both.
            if (customer >= 1 && customer <= cells &&
                hashOf[static_cast<std::size_t>(customer)] == hash)
                along[static_cast<std::size_t>(customer)].push_back(slot);
        }
    }
    return along;
}

// Reads the whole index at once. A file of the wrong length is reported but still read, so that
// the slots it does have can be checked.
IndexSlots readSlots(CheckContext& context, const std::string& name) {
    data::DataFiles& files = context.files;
    files.open(data::slot::kIndex, name, data::IndexSlot::kLength, data::OpenMode::kReadOnly);
    const long long expected = data::kIndexSlots * static_cast<long long>(data::IndexSlot::kLength);
    if (files.byteSize(data::slot::kIndex) != expected) {
        context.report.note(name, "",
                            "holds " + std::to_string(files.byteSize(data::slot::kIndex)) +
                                " bytes; an index is " + std::to_string(data::kIndexSlots) +
                                " slots of 4 bytes (" + std::to_string(expected) + " bytes)");
    }
    IndexSlots slots;
    slots.onFile = files.recordCount(data::slot::kIndex);
    // Filled with blanks first, so that slots beyond a short file have a text that is neither
    // unused nor deleted; checkIndex tells them apart by `onFile`.
    slots.whole.assign(static_cast<std::size_t>(expected), ' ');
    files.readRecords(data::slot::kIndex, 1, slots.whole);
    files.close(data::slot::kIndex);
    slots.customers.resize(static_cast<std::size_t>(data::kIndexSlots + 1), 0);
    for (long p = 1; p <= data::kIndexSlots; ++p)
        slots.customers[static_cast<std::size_t>(p)] = data::slotCustomer(slots.text(p));
    return slots;
}

// Checks the index from both sides. The first loop goes from the slots to the customers and finds
// entries that point wrongly; the second goes from the customers to the slots and finds those
// missing or filed twice. Neither loop covers the other: a lost entry leaves no slot to object to.
void checkIndex(CheckContext& context, const Store& store, IndexKind kind) {
    const std::string name = data::indexFile(kind, store.text);
    if (!requireFile(context, name)) return;
    const IndexSlots slots = readSlots(context, name);
    const auto cells = static_cast<long>(store.cells.size());

    const std::vector<long> hashOf = keyHashes(store, kind);
    const std::vector<std::vector<long>> reached = slotsAlongOwnSequence(slots, hashOf);
    // Null stands for a customer whom a search does not find.
    auto reachable = [&](long customer) -> const std::vector<long>* {
        const std::vector<long>& slotsOf = reached[static_cast<std::size_t>(customer)];
        return slotsOf.empty() ? nullptr : &slotsOf;
    };
    auto hasKey = [&](long customer) { return hashOf[static_cast<std::size_t>(customer)] != 0; };

    for (long p = 1; p <= data::kIndexSlots; ++p) {
        const std::string_view text = slots.text(p);
        if (text == data::kUnusedSlot || text == data::kDeletedSlot) continue;
        const long customer = slots.customers[static_cast<std::size_t>(p)];
        std::string fault;
        // Turning the number back into slot text catches a slot that reads as a number but is not
        // written the way the index writes it.
        if (customer == 0 || text != data::slotText(customer)) {
            if (p > slots.onFile) continue;  // the file's length is reported already
            fault = quoted(text) + " is neither a customer number nor \"XXXX\" (unused) or " +
                    "\"****\" (deleted)";
        } else if (customer > cells) {
            // This test comes before the cell is looked up, because the number would point past
            // the end of the cells. The order of the branches also gives a slot the most basic of
            // its faults and no second one.
            fault = "points to customer " + std::to_string(customer) + ", beyond the " +
                    std::to_string(cells) + " cells of " + store.fileA;
        } else if (store.cells[static_cast<std::size_t>(customer - 1)].state != CellState::kLive) {
            fault = "points to customer " + std::to_string(customer) + ", an empty cell";
        } else {
            const Cell& cell = store.cells[static_cast<std::size_t>(customer - 1)];
            const std::vector<long>* along = reachable(customer);
            // Asked before the search path, since a customer without a key has no path and would
            // otherwise be reported as unreachable.
            if (!hasKey(customer)) {
                fault =
                    "points to customer " + std::to_string(customer) + ", who has no home phone";
            } else if (!along || std::find(along->begin(), along->end(), p) == along->end()) {
                fault = "points to customer " + std::to_string(customer) + ", but a search for " +
                        describe(kind, cell) + " never reaches this slot";
            }
        }
        if (!fault.empty()) context.report.note(name, slotPlace(p), fault);
    }

    // Stops at the highest customer number: a customer in a cell above it has been reported by
    // checkCells and is not expected in the index.
    for (long k = 1; k <= std::min(cells, data::kHighestCustomerNumber); ++k) {
        if (!hasKey(k)) continue;
        const Cell& cell = store.cells[static_cast<std::size_t>(k - 1)];
        const std::vector<long>* along = reachable(k);
        const std::string what = kind == IndexKind::kName ? "name" : "phone";
        if (!along) {
            // Reported against the customer's record and not the index, as a missing entry has no
            // slot to name.
            context.report.note(
                store.fileA, recordPlace(k),
                describe(kind, cell) + " is missing from the " + what + " index " + name);
        } else if (along->size() > 1) {
            // More than one slot on the customer's own path. An entry off the path is not in this
            // list; the first loop has reported it.
            std::string list;
            for (long slot : *along) list += (list.empty() ? "" : ", ") + std::to_string(slot);
            context.report.note(store.fileA, recordPlace(k),
                                describe(kind, cell) + " is filed " +
                                    std::to_string(along->size()) + " times in " + name +
                                    " (slots " + list + ")");
        }
    }
}

// Reports every counter of the store's KEYS.FIL record that is no whole
// number in its range; the counters are only compared with the cells when
// all of them are sound.
bool counterFieldsSound(CheckContext& context, int store) {
    // Expects KEYS.FIL to be open. startStoreCheck reads the counters as numbers only if this
    // returns true, and otherwise leaves the store out, its cells and indexes included.
    const long record = data::storeCountersRecord(store);
    data::KeyRecord keys;
    data::kKeyFile.read(context.files, record, keys);
    FieldCheck check(context, data::files::kKeys, record);
    const auto damaged = damagedCounterFields(keys);
    for (const CounterFieldFault& fault : damaged)
        check.fieldFault(fault.field, fault.label, fault.problem());
    return damaged.empty();
}

void checkStore(CheckContext& context, int number, const data::StoreCounters& counters,
                std::vector<LastInvoicesToCheck>& lastInvoices) {
    Store store{number, std::to_string(number), {}, {}, {}};
    store.fileA = data::files::customerFileA(store.text);
    store.fileB = data::files::customerFileB(store.text);
    // Both files are asked for before giving up, so that one missing file does not keep the other
    // from being looked for.
    const bool haveA = requireFile(context, store.fileA);
    const bool haveB = requireFile(context, store.fileB);
    if (!haveA || !haveB) return;
    bool read = false;
    checkGuarded(context, store.fileA, [&] {
        readCells(context, store, lastInvoices);
        // Reached only when the cells were read to the end. Without it the counters and indexes
        // would be compared with a partly filled store and give findings that are not real.
        read = true;
    });
    if (!read) return;
    checkGuarded(context, data::files::kKeys, [&] {
        data::kKeyFile.open(context.files, data::OpenMode::kReadOnly);
        checkCounters(context, store, counters);
        context.files.close(data::slot::kKeys);
    });
    // The two indexes at once.
    static constexpr IndexKind kKinds[] = {IndexKind::kName, IndexKind::kPhone};
    CheckRuns<void> indexes(context, std::size(kKinds), 1,
                            [&store](CheckContext& run, std::size_t from, std::size_t to) {
                                // Both runs read the same Store, which is complete by now and is
                                // not changed again.
                                for (std::size_t i = from; i < to; ++i) {
                                    const std::string name = data::indexFile(kKinds[i], store.text);
                                    checkGuarded(run, name,
                                                 [&] { checkIndex(run, store, kKinds[i]); });
                                }
                            });
    indexes.finish(context.report);
}

}  // namespace

std::vector<LastInvoicesToCheck> startStoreCheck(CheckContext& context) {
    std::vector<LastInvoicesToCheck> lastInvoices;
    if (!requireFile(context, data::files::kKeys)) return lastInvoices;
    // The counters are gathered for all stores first and KEYS.FIL is closed again, because
    // checkStore opens it anew.
    std::vector<std::pair<int, data::StoreCounters>> open;
    checkGuarded(context, data::files::kKeys, [&] {
        data::kKeyFile.open(context.files, data::OpenMode::kReadOnly);
        checkWholeRecords(context, data::slot::kKeys, data::files::kKeys, data::KeyRecord::kLength);
        for (int store = 1; store <= data::kStores; ++store) {
            if (!counterFieldsSound(context, store)) continue;
            const data::StoreCounters counters = data::readStoreCounters(context.files, store);
            // A store closed by its capacity whose customer file is still
            // there is checked all the same: its customers must fit.
            if (!counters.closed() ||
                context.files.exists(data::files::customerFileA(std::to_string(store))))
                open.emplace_back(store, counters);
        }
        context.files.close(data::slot::kKeys);
    });
    // One store after another, in order of number, which keeps the last invoices grouped by store
    // and their counts of findings rising.
    for (const auto& [store, counters] : open) checkStore(context, store, counters, lastInvoices);
    return lastInvoices;
}

namespace {

// The store findings up to the last invoices `from` and those of `from`-
// `to` (not included) with the findings between them; the findings before
// `from` and after the last of them are another's.
void judgeLastInvoices(CheckContext& context, std::span<const std::string> found,
                       std::span<const LastInvoicesToCheck> lastInvoices, std::size_t from,
                       std::size_t to, const DayFiles& days) {
    // The run before has already copied the findings up to its last customer, so this one goes on
    // from there and nothing is copied twice or left out.
    std::size_t added = from == 0 ? 0 : lastInvoices[from - 1].findingsBefore;
    int store = 0;
    std::string fileB;
    data::CustomerRecordB b;
    for (const LastInvoicesToCheck& kept : lastInvoices.subspan(from, to - from)) {
        context.report.append(found.subspan(added, kept.findingsBefore - added));
        added = kept.findingsBefore;
        // The customers come store by store, so the file name is built once for each store in the
        // run. Stores start at 1, so the 0 forces it for the first customer.
        if (kept.store != store) {
            store = kept.store;
            fileB = data::files::customerFileB(std::to_string(store));
        }
        // Only the last invoice bytes are put into `b`; the rest of the record is not the
        // customer's. checkLastInvoices must therefore read no other field.
        std::copy(kept.fields.begin(), kept.fields.end(),
                  b.raw().begin() + LastInvoicesToCheck::kFrom);
        FieldCheck check(context, fileB, kept.cell);
        checkLastInvoices(context, check, b, store, kept.cell, days);
    }
}

}  // namespace

// Merges the kept findings with those on the last invoices. With 10 findings and two customers
// kept at counts 3 and 7, the report gets findings 1-3, the first customer's invoices, 4-7, the
// second customer's, and at the end 8-10.
void finishStoreCheck(CheckContext& context, const CheckReport& found,
                      const std::vector<LastInvoicesToCheck>& lastInvoices, const DayFiles& days) {
    // A thread costs about what a few hundred customers' last invoices do.
    constexpr std::size_t kLeastCustomersPerRun = 1000;
    const std::span<const std::string> findings = found.findings();
    CheckRuns<void> runs(context, lastInvoices.size(), kLeastCustomersPerRun,
                         [&](CheckContext& run, std::size_t from, std::size_t to) {
                             judgeLastInvoices(run, findings, lastInvoices, from, to, days);
                         });
    runs.finish(context.report);
    // The runs stop at the last customer's count. What follows it, such as counter and index
    // findings, is added here; with no customers kept, that is the whole report.
    const std::size_t added = lastInvoices.empty() ? 0 : lastInvoices.back().findingsBefore;
    context.report.append(findings.subspan(added));
}

// The store findings go to a report of their own first, since finishStoreCheck has to copy them
// into the caller's report piece by piece.
void checkStores(CheckContext& context, const DayFiles& days) {
    CheckReport found;
    CheckContext storeContext{context.files, found, context.calendar, context.stock};
    const std::vector<LastInvoicesToCheck> lastInvoices = startStoreCheck(storeContext);
    finishStoreCheck(context, found, lastInvoices, days);
}

}  // namespace reelkeep::tools
