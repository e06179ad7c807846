#include "customer/add_remove.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/ask.h"
#include "common/fixed_text.h"
#include "common/screen.h"
#include "customer/index_upkeep.h"
#include "customer/program.h"
#include "data/company_file.h"
#include "data/customers.h"
#include "data/number_text.h"
#include "data/options.h"
#include "data/store_counters.h"
#include "platform/glyphs.h"

namespace reelkeep::customer {

using common::FieldKind;

namespace {

using common::leftIn;

namespace glyph = platform::glyph;

using common::pair::kCursor;
using common::pair::kNormal;
using data::CustomerA;
using data::CustomerB;

constexpr int kNumberRow = 5;
constexpr int kNumberColumn = 66;

std::string text(double value) {
    return data::numberText(value);
}

bool lastNameFree(const TextsA& record) {
    return record[CustomerA::kLastName] == kEmptyLastName;
}

// Where a search for an empty cell begins. A damaged scan start below 1
// names no cell; the search then begins at the first one.
long scanStartOf(const data::StoreCounters& counters) {
    return std::max(1L, static_cast<long>(counters.firstCellToScan()));
}

// Moves the scan start under the counter lock, so that the other counters
// another workstation changed since they were read here are kept. (The
// write takes the same record lock once more; nested locks share it, so the
// record stays locked until this one ends.)
void moveScanStart(CustomerProgram& program, double scanStart) {
    const int store = program.state.storeNumber;
    {
        data::RecordLock lock(program.files, data::slot::kKeys, data::storeCountersRecord(store));
        auto counters = data::readStoreCounters(program.files, store);
        counters.scanStart = scanStart;
        data::writeStoreCounters(program.files, store, counters);
    }
    program.files.reopen(data::slot::kKeys);
}

}  // namespace

FreeCellFound findFreeCell(data::CustomerFiles& customers, long scanStart, double terminal,
                           data::CustomerRecordA& last) {
    // Runs of cells are read at a time: a nearly full file is passed over
    // in a few large reads.
    data::CellScan<data::CustomerRecordA> scan(customers);
    double freeSeen = 1;
    double scanned = 0;
    FreeCellFound found;
    long k = scanStart;
    for (; k <= data::kHighestCustomerNumber; ++k) {
        ++scanned;
        const data::CustomerViewA cell = scan.at(k);
        if (scanned > 2 * terminal + 20 && found.firstFree != 0) {
            found.suggestion = found.firstFree;
            break;
        }
        if (!data::lastNameMarksEmpty(cell)) continue;
        if (4 * terminal - 3 <= freeSeen) {
            found.suggestion = k;
            break;
        }
        if (found.firstFree == 0) found.firstFree = k;
        ++freeSeen;
    }
    if (scanned > 0) scan.read(std::min(k, data::kHighestCustomerNumber), last);
    return found;
}

long freeCellSearch(CustomerProgram& program) {
    program.put(kNumberRow, 1, "PLEASE WAIT...", common::attr::kCursor);
    const double terminal = program.state.terminalNumber;
    auto customers = program.storeFiles();
    // The counters stay locked from their reading to the scan start's move:
    // a removal on another workstation, which lowers the scan start to the
    // cell it empties, would otherwise be undone by the move of a search
    // that began before it, and later searches would pass over that cell.
    // (A removal holds the same lock while it empties its cell.)
    const data::RecordLock counting(program.files, data::slot::kKeys,
                                    data::storeCountersRecord(program.state.storeNumber));
    const auto counters = data::readStoreCounters(program.files, program.state.storeNumber);
    const long scanStart = scanStartOf(counters);

    data::CustomerRecordA last;
    const FreeCellFound found = findFreeCell(customers, scanStart, terminal, last);
    if (scanStart <= data::kHighestCustomerNumber) keepRecordA(program, last);

    if (terminal == 1 && found.suggestion != scanStart) {
        moveScanStart(program, static_cast<double>(found.suggestion));
    } else if (terminal != 1 && found.firstFree != 0 && found.firstFree != scanStart) {
        moveScanStart(program, static_cast<double>(found.firstFree));
    }
    return found.suggestion;
}

void numberPrompt(CustomerProgram& program, long suggestion) {
    auto& state = program.state;
    for (;;) {
        const auto counters = data::readStoreCounters(program.files, state.storeNumber);
        if (suggestion == 0 || static_cast<double>(suggestion) + 10 > counters.capacity)
            fileFullScreen(program, counters.capacity);
        program.write(kNumberRow, 1,
                      "Enter the NUMBER you wish to assign to the new customer (1-" +
                          text(counters.capacity) + "):              ",
                      kNormal);
        const auto answer = common::askField(
            program.fieldEditor, {FieldKind::WholeNumber, kNumberRow, kNumberColumn, 5, 1,
                                  counters.capacity, text(suggestion)});
        if (!answer) goTo(Place::AddStorePrompt);
        const std::string shown = answer->empty() ? text(suggestion) : *answer;
        program.write(kNumberRow, kNumberColumn, " " + leftIn(shown, 5), common::pair::kValue);
        if (answer->empty()) {
            state.customerNumber = suggestion;
            return;
        }
        // A whole number within the capacity: the field takes no other.
        const auto typed = static_cast<long>(data::readNumber(*answer));
        if (readCustomerA(program, typed)[CustomerA::kCardHolderName] == kEmptyCardHolder) {
            state.customerNumber = typed;
            return;
        }
        program.beep();
        program.write(kNumberRow, kNumberColumn, " CELL IN USE!", kCursor);
        program.pauseForMessage();
    }
}

long takeFirstEmptyCell(CustomerProgram& program) {
    const auto counters = data::readStoreCounters(program.files, program.state.storeNumber);
    for (long k = scanStartOf(counters); k <= counters.capacity; ++k) {
        if (lastNameFree(readCustomerA(program, k))) return k;
    }
    fileFullScreen(program, counters.capacity);
}

void fileFullScreen(CustomerProgram& program, double capacity) {
    program.beep();
    common::titleFrame(program.frame, "FILE FULL", common::line::kDouble);
    const char* lines[] = {
        "",
        "If you desire to add customers, you must first either enlarge your customer",
        "file (see Appendix 12), or you must remove some existing customers.",
        "",
        "",
    };
    program.write(3, 1, "Your customer file is full (" + text(capacity) + " customers).", kNormal);
    int row = 4;
    for (const char* line : lines) program.write(row++, 1, line, kNormal);
    program.write(row, 1, "Press [ENTER] to reset...", kNormal);
    program.write(row, 26, std::string(1, glyph::kFullBlock), kCursor);
    program.state.customerNumber = 0;
    common::waitForKey(program.frame, {platform::kEnter, platform::kEsc});
    goTo(Place::MenuEntry);
}

void newCustomerDefaults(CustomerProgram& program) {
    auto& work = program.work;
    program.state.adding = true;
    work.moviesOut = 0;
    work.playersOut = 0;
    work.a.fill("");
    work.b.fill("");
    const std::string& defaultState = program.block().companySettings[data::company::kDefaultState];
    work.a[CustomerA::kCity] = "0";
    work.a[CustomerA::kState] = defaultState;
    work.a[CustomerA::kLicenseState] = defaultState;
    work.a[CustomerA::kBankCardType] = "0";
    work.b[CustomerB::kOwnsVcr] = "Y";
    for (CustomerB field : {CustomerB::kFirstVisitDate, CustomerB::kLastVisitDate,
                            CustomerB::kMembershipStartDate, CustomerB::kMembershipExpirationDate})
        work.b[field] = program.frame.todayText;
    work.b[CustomerB::kMembershipType] = "0";
    // The counts and amounts from the late invoices to the dollars spent.
    for (int field = fieldNumber(CustomerB::kLateInvoices);
         field <= fieldNumber(CustomerB::kDollarsSpentC); ++field)
        work.b.at(field) = "0";
    work.b[CustomerB::kUnused] = std::string(15, 'X');
    work.b[CustomerB::kWarningBeeps] = "0";
}

void customerSummary(CustomerProgram& program) {
    const auto& a = program.work.a;
    const double city = data::readNumber(a[CustomerA::kCity]);
    const auto& cities = program.block().options[data::options::kCities];
    const std::string cityName = city >= 0 && city < static_cast<double>(cities.size())
                                     ? cities[static_cast<std::size_t>(city)]
                                     : std::string();
    // Written cell by cell: a record's texts may hold any byte, and none of
    // them may act as a control code on the screen.
    program.put(6, 1, std::string(75, ' '), common::attr::kNormal);
    program.put(8, 1, "CUSTOMER NUMBER:  " + text(program.state.customerNumber) + " ",
                common::attr::kNormal);
    const std::pair<int, std::string> rows[] = {
        {10, "      LAST NAME: " + a[CustomerA::kLastName]},
        {11, "    CARD HOLDER: " + a[CustomerA::kCardHolderName]},
        {12, "         STREET: " + a[CustomerA::kStreetAddress]},
        {13, "           CITY: " + cityName},
        {14, "          STATE: " + a[CustomerA::kState]},
        {15, "     HOME PHONE: " + a[CustomerA::kHomePhone]},
    };
    for (const auto& [row, line] : rows) program.put(row, 1, line, common::attr::kNormal);
}

void confirmRemoval(CustomerProgram& program) {
    program.write(17, 1, std::string(75, ' '), kNormal);
    const std::string question = "Do you wish to remove the above customer from your files (Y/N)? ";
    program.write(18, 1, question, kNormal);
    program.write(18, static_cast<int>(question.size()) + 1, std::string(1, glyph::kFullBlock),
                  kCursor);
    using platform::character;
    const platform::Key key = common::waitForKey(
        program.frame,
        {character('N'), character('2'), platform::kEsc, character('Y'), character('1')});
    if (key == character('Y') || key == character('1'))
        program.ranUnlessGivenUp([&] { removeCustomer(program, program.state.customerNumber); });
}

void removeCustomer(CustomerProgram& program, long number) {
    auto& state = program.state;
    auto customers = program.storeFiles();
    customers.openA();
    // The cell stays locked until both records are empty, so no other
    // workstation gives it to a new customer while it is half removed. The
    // counters are locked before anything is written too: a wait for
    // another workstation that holds them may then be given up with nothing
    // removed. (Their update takes the lock once more.)
    const data::RecordLock claim(program.files, data::slot::kCustomerA, number);
    const data::RecordLock counting(program.files, data::slot::kKeys,
                                    data::storeCountersRecord(state.storeNumber));
    const auto& stored = readCustomerA(program, number);
    // Another workstation may have removed the customer while this one
    // asked for the confirmation: the cell must not be counted empty twice.
    if (holdsNoCustomer(stored)) return;
    deleteIndexEntry(program, number, data::IndexKind::kName, stored[CustomerA::kLastName]);
    deleteIndexEntry(program, number, data::IndexKind::kPhone, stored[CustomerA::kHomePhone]);

    data::CustomerRecordA a;
    data::CustomerRecordB b;
    data::makeEmptyCell(a, b);
    customers.writeA(number, a);
    customers.openA();
    data::recordRemoval(program.files, state.storeNumber, number);
    program.files.reopen(data::slot::kKeys);
    customers.openB();
    customers.writeB(number, b);
    customers.openB();
}

}  // namespace reelkeep::customer
