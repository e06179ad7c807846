#include "customer/records.h"

#include <optional>

#include "customer/add_remove.h"
#include "customer/index_upkeep.h"
#include "customer/program.h"
#include "data/customers.h"
#include "data/number_text.h"
#include "data/store_counters.h"

namespace reelkeep::customer {

namespace {

constexpr int kCountWidth = 3;

data::CustomerFiles storeFiles(CustomerProgram& program) {
    return data::CustomerFiles(program.files, program.state.storeText);
}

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

std::string countText(double count) {
    std::string text = data::numberText(count);
    text.resize(kCountWidth, ' ');
    return text;
}

}  // namespace

const RecordTexts<kRecordAFields>& readCustomerA(CustomerProgram& program, int number) {
    auto customers = storeFiles(program);
    data::CustomerRecordA record;
    customers.readA(number, record);
    copyTexts(record, program.lastRecordA);
    return program.lastRecordA;
}

void loadRecordB(CustomerProgram& program, int number) {
    auto customers = storeFiles(program);
    customers.openB();
    data::CustomerRecordB record;
    customers.readB(number, record);
    copyTexts(record, program.work.b);
    program.work.moviesOut = data::readNumber(program.work.b[17].substr(0, 3));
    program.work.playersOut = data::readNumber(program.work.b[17].substr(3, 3));
}

void loadCustomer(CustomerProgram& program, int number) {
    storeFiles(program).openA();
    program.work.a = readCustomerA(program, number);
    loadRecordB(program, number);
}

void writeRecordA(CustomerProgram& program) {
    auto customers = storeFiles(program);
    data::CustomerRecordA record;
    putTexts(program.work.a, record);
    customers.openA();
    customers.writeA(currentCell(program), record);
    customers.openA();
}

void writeRecordB(CustomerProgram& program) {
    auto& work = program.work;
    work.b[17] = countText(work.moviesOut) + countText(work.playersOut) + "  ";
    auto customers = storeFiles(program);
    data::CustomerRecordB record;
    putTexts(work.b, record);
    customers.openB();
    customers.writeB(currentCell(program), record);
    customers.openB();
}

void saveCustomerFromPage1(CustomerProgram& program) {
    auto& state = program.state;
    const bool first = state.adding && !state.newCustomerStored;
    {
        // KEYS.FIL is not re-opened while the claim is held: a new open of
        // the file would wait for the lock this workstation holds itself.
        std::optional<data::RecordLock> claim;
        if (first) {
            claim.emplace(program.files, data::slot::kKeys,
                          data::storeCountersRecord(state.storeNumber));
            data::CustomerRecordA stored;
            storeFiles(program).readA(currentCell(program), stored);
            if (data::isLive(stored)) state.customerNumber = takeFirstEmptyCell(program);
        }
        moveIndexEntries(program, program.editor.oldLastName, program.editor.oldHomePhone,
                         program.work.a[1], program.work.a[17]);
        if (first) {
            writeRecordB(program);
            state.newCustomerStored = true;
            const auto counters =
                data::recordFirstSave(program.files, state.storeNumber, currentCell(program));
            state.highestNumber = counters.highestNumber;
        }
        writeRecordA(program);
    }
    if (first) program.files.reopen(data::slot::kKeys);
}

}  // namespace reelkeep::customer
