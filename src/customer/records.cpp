#include "customer/records.h"

#include <algorithm>
#include <optional>

#include "common/fixed_text.h"
#include "customer/add_remove.h"
#include "customer/index_upkeep.h"
#include "customer/program.h"
#include "data/customers.h"
#include "data/number_text.h"
#include "data/store_counters.h"

namespace reelkeep::customer {

namespace {

template <typename Record, typename Texts>
void copyTexts(const Record& record, Texts& texts) {
    for (int number = 1; number <= static_cast<int>(Texts::kCount); ++number)
        texts.at(number) = std::string(record.text(number));
}

template <typename Texts, typename Record>
void putTexts(const Texts& texts, Record& record) {
    for (int number = 1; number <= static_cast<int>(Texts::kCount); ++number)
        record.setText(number, texts.at(number));
}

// Locks the new customer's cell in customer file A and makes sure it is
// still empty; a cell another workstation filled since it was offered is
// given up for the first empty cell after the scan start. The lock is held
// until the customer is written, so no two workstations ever write one cell.
void claimEmptyCell(CustomerProgram& program, std::optional<data::RecordLock>& claim) {
    auto customers = program.storeFiles();
    long cell = program.state.customerNumber;
    data::CustomerRecordA stored;
    for (;;) {
        customers.readA(cell, stored);  // opens the file for the lock
        claim.emplace(program.files, data::slot::kCustomerA, cell);
        customers.readA(cell, stored);
        if (!data::isLive(stored)) break;
        claim.reset();
        cell = takeFirstEmptyCell(program);
    }
    program.state.customerNumber = cell;
}

}  // namespace

bool holdsNoCustomer(const TextsA& a) {
    data::CustomerRecordA record;
    putTexts(a, record);
    return holdsNoCustomer(record);
}

bool holdsNoCustomer(const data::CustomerRecordA& record) {
    return holdsNoCustomer(data::CustomerViewA(record.bytes()));
}

bool holdsNoCustomer(const data::CustomerViewA& record) {
    const auto bytes = record.bytes();
    return record.text(data::CustomerA::kCity) == kEmptyCity ||
           std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' '; });
}

const TextsA& readCustomerA(CustomerProgram& program, long number) {
    auto customers = program.storeFiles();
    data::CustomerRecordA record;
    customers.readA(number, record);
    return keepRecordA(program, record);
}

const TextsA& keepRecordA(CustomerProgram& program, const data::CustomerRecordA& record) {
    copyTexts(record, program.lastRecordA);
    return program.lastRecordA;
}

std::optional<long> nextFiledCell(data::CustomerFiles& customers, long from, int direction,
                                  long last, data::CustomerRecordA& found,
                                  const std::function<bool()>& goOn) {
    // Runs of cells are read in the direction of the step, so a long
    // stretch of removed customers costs a few large reads.
    data::CellScan<data::CustomerRecordA> scan(customers, direction);
    long number = from;
    for (long step = 1; step <= last; ++step) {
        if (direction < 0) {
            number = number <= 1 ? last : number - 1;
        } else {
            number = number >= last ? 1 : number + 1;
        }
        if (!holdsNoCustomer(scan.at(number))) break;
        if (step % kCellsBetweenLooks == 0 && !goOn()) return std::nullopt;
    }
    scan.read(number, found);
    return number;
}

void loadRecordB(CustomerProgram& program, long number) {
    auto customers = program.storeFiles();
    data::CustomerRecordB record;
    customers.readB(number, record);
    copyTexts(record, program.work.b);
    const std::string& itemsOut = program.work.b[data::CustomerB::kItemsOut];
    program.work.moviesOut = data::readNumber(itemsOut.substr(0, 3));
    program.work.playersOut = data::readNumber(itemsOut.substr(3, 3));
}

void loadCustomer(CustomerProgram& program, long number) {
    program.work.a = readCustomerA(program, number);
    loadRecordB(program, number);
}

bool loadFiledCustomer(CustomerProgram& program, long number) {
    if (holdsNoCustomer(readCustomerA(program, number))) return false;
    program.work.a = program.lastRecordA;
    loadRecordB(program, number);
    return true;
}

void writeRecordA(CustomerProgram& program) {
    auto customers = program.storeFiles();
    data::CustomerRecordA record;
    putTexts(program.work.a, record);
    customers.openA();
    customers.writeA(program.state.customerNumber, record);
    customers.openA();
    // The written record is what the file's record buffer holds now: the
    // exit to the rentals program must see the new customer, not the empty
    // cell the free cell search read last.
    copyTexts(record, program.lastRecordA);
}

void writeRecordB(CustomerProgram& program) {
    auto& work = program.work;
    auto customers = program.storeFiles();
    data::CustomerRecordB record;
    putTexts(work.b, record);
    data::setItemsOut(record, work.moviesOut, work.playersOut);
    customers.openB();
    customers.writeB(program.state.customerNumber, record);
    customers.openB();
}

void saveCustomerFromPage1(CustomerProgram& program) {
    auto& state = program.state;
    const bool first = state.adding && !state.newCustomerStored;
    std::optional<data::RecordLock> claim;
    if (first) {
        claimEmptyCell(program, claim);
        // The counters are locked before anything is written: a wait for
        // another workstation that holds them may then be given up with
        // nothing written. (Their update takes the lock once more.)
        const data::RecordLock counting(program.files, data::slot::kKeys,
                                        data::storeCountersRecord(state.storeNumber));
        writeRecordB(program);
        state.newCustomerStored = true;
        const auto counters =
            data::recordFirstSave(program.files, state.storeNumber, state.customerNumber);
        program.files.reopen(data::slot::kKeys);
        state.highestNumber = counters.highestNumber;
    }
    writeRecordA(program);
    // The records go first: an index too full to take the new entry ends
    // the run at the re-index, which files the customer from its records,
    // so nothing the user typed is lost. (An entry is deleted by its
    // customer number, not by what the record holds, so the record may
    // already hold the new name.)
    moveIndexEntries(program, program.editor.oldLastName, program.editor.oldHomePhone,
                     program.work.a[data::CustomerA::kLastName],
                     program.work.a[data::CustomerA::kHomePhone]);
}

}  // namespace reelkeep::customer
