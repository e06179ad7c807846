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

using common::blank;

long currentCell(const CustomerProgram& program) {
    return static_cast<long>(program.state.customerNumber);
}

template <typename Record, std::size_t N>
void copyTexts(const Record& record, std::array<std::string, N>& texts) {
    for (std::size_t i = 1; i < N; ++i) texts[i] = std::string(record.text(static_cast<int>(i)));
}

template <typename Record, std::size_t N>
void putTexts(const std::array<std::string, N>& texts, Record& record) {
    for (std::size_t i = 1; i < N; ++i) record.setText(static_cast<int>(i), texts[i]);
}

// Locks the new customer's cell in customer file A and makes sure it is
// still empty; a cell another workstation filled since it was offered is
// given up for the first empty cell after the scan start. The lock is held
// until the customer is written, so no two workstations ever write one cell.
void claimEmptyCell(CustomerProgram& program, std::optional<data::RecordLock>& claim) {
    auto customers = program.storeFiles();
    long cell = currentCell(program);
    data::CustomerRecordA stored;
    for (;;) {
        customers.readA(cell, stored);  // opens the file for the lock
        claim.emplace(program.files, data::slot::kCustomerA, cell);
        customers.readA(cell, stored);
        if (!data::isLive(stored)) break;
        claim.reset();
        cell = takeFirstEmptyCell(program);
    }
    program.state.customerNumber = static_cast<double>(cell);
}

}  // namespace

bool holdsNoCustomer(const RecordTexts<kRecordAFields>& a) {
    if (a[static_cast<int>(data::CustomerA::kCity)] == kEmptyCity) return true;
    return std::all_of(a.begin() + 1, a.end(), [](const std::string& text) { return blank(text); });
}

const RecordTexts<kRecordAFields>& readCustomerA(CustomerProgram& program, int number) {
    auto customers = program.storeFiles();
    data::CustomerRecordA record;
    customers.readA(number, record);
    copyTexts(record, program.lastRecordA);
    return program.lastRecordA;
}

void loadRecordB(CustomerProgram& program, int number) {
    auto customers = program.storeFiles();
    customers.openB();
    data::CustomerRecordB record;
    customers.readB(number, record);
    copyTexts(record, program.work.b);
    program.work.moviesOut = data::readNumber(program.work.b[17].substr(0, 3));
    program.work.playersOut = data::readNumber(program.work.b[17].substr(3, 3));
}

void loadCustomer(CustomerProgram& program, int number) {
    program.storeFiles().openA();
    program.work.a = readCustomerA(program, number);
    loadRecordB(program, number);
}

bool loadFiledCustomer(CustomerProgram& program, int number) {
    program.storeFiles().openA();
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
    customers.writeA(currentCell(program), record);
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
    customers.writeB(currentCell(program), record);
    customers.openB();
}

void saveCustomerFromPage1(CustomerProgram& program) {
    auto& state = program.state;
    const bool first = state.adding && !state.newCustomerStored;
    std::optional<data::RecordLock> claim;
    if (first) {
        claimEmptyCell(program, claim);
        writeRecordB(program);
        state.newCustomerStored = true;
        const auto counters =
            data::recordFirstSave(program.files, state.storeNumber, currentCell(program));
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
                     program.work.a[1], program.work.a[17]);
}

}  // namespace reelkeep::customer
