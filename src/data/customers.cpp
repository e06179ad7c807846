/*
 * Reads and writes a store's customer cells, each one record in file A and the record of the same
 * number in file B. The free functions work on records in memory: they test and make empty cells
 * and unpack the counts and title numbers packed into single fields of record B. CustomerFiles
 * moves records between memory and the two files, opening each file when it is first needed. A
 * changed record reaches the disk only through writeA or writeB.
 */
#include "data/customers.h"

#include <algorithm>

#include "data/number_text.h"

namespace reelkeep::data {

namespace {

constexpr int kCountWidth = 3;

std::string_view itemsOutPart(const CustomerRecordB& record, int part) {
    // Part 0 is characters 0-2 of the field and part 1 is characters 3-5.
    return record.text(CustomerB::kItemsOut)
        .substr(static_cast<std::size_t>(part * kCountWidth), kCountWidth);
}

// The text left-justified in exactly `width` characters (cut or padded).
std::string fitted(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

FieldSpan lastTitleSpan(int slot) {
    // Checked because a slot outside 1-20 would reach into the neighbouring fields. Slot 3, for
    // example, starts 10 characters into the field.
    if (slot < 1 || slot > kLastTitleSlots) throw std::out_of_range("no last title slot");
    const FieldSpan field = CustomerRecordB::span(CustomerB::kLastTitles);
    return FieldSpan{field.offset + static_cast<std::size_t>((slot - 1) * kLastTitleWidth),
                     kLastTitleWidth};
}

}  // namespace

bool cityMarksEmpty(const CustomerRecordA& record) {
    return record.filledWith(CustomerA::kCity, kEmptyMark);
}

bool lastNameMarksEmpty(const CustomerRecordA& record) {
    // Goes through the view so that single records and records inside a run are judged by the same
    // test.
    return lastNameMarksEmpty(CustomerViewA(record.bytes()));
}

bool lastNameMarksEmpty(const CustomerViewA& record) {
    return record.filledWith(CustomerA::kLastName, kEmptyMark);
}

bool cardHolderMarksEmpty(const CustomerRecordA& record) {
    return record.filledWith(CustomerA::kCardHolderName, kEmptyMark);
}

bool isLive(const CustomerRecordA& record) {
    const auto bytes = record.bytes();
    // NUL bytes count as blank too, so a record of zeros is no customer.
    const bool blank =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' ' || c == '\0'; });
    // One mark is enough to rule the cell out, even when the other fields hold data.
    return !blank && !cityMarksEmpty(record) && !lastNameMarksEmpty(record) &&
           !cardHolderMarksEmpty(record);
}

void makeEmptyCell(CustomerRecordA& a, CustomerRecordB& b) {
    a.fill(kEmptyMark);
    b.fill(kEmptyMark);
}

int moviesOut(const CustomerRecordB& record) {
    return static_cast<int>(readWhole(itemsOutPart(record, 0)));
}

int playersOut(const CustomerRecordB& record) {
    return static_cast<int>(readWhole(itemsOutPart(record, 1)));
}

void setItemsOut(CustomerRecordB& record, double movies, double players) {
    // Padding the first count keeps the second at its fixed place: 2 movies and 11 players are
    // stored as "2  11 ".
    record.setText(CustomerB::kItemsOut, fitted(numberText(movies), kCountWidth) +
                                             fitted(numberText(players), kCountWidth));
}

long lastTitle(const CustomerRecordB& record, int slot) {
    return static_cast<long>(readWhole(lastTitleText(record, slot)));
}

std::string_view lastTitleText(const CustomerRecordB& record, int slot) {
    return field_text::text(record.bytes(), lastTitleSpan(slot));
}

void setLastTitle(CustomerRecordB& record, int slot, long title) {
    // No title is stored as blanks, not as "0"; lastTitle reads both as 0.
    field_text::put(record.mutableBytes(), lastTitleSpan(slot),
                    title == 0 ? "" : numberText(static_cast<double>(title)));
}

// The names are built from the member storeText_, as the parameter has been moved from by then.
// This relies on storeText_ being declared before nameA_ and nameB_.
CustomerFiles::CustomerFiles(DataFiles& files, std::string storeText)
    : files_(files),
      storeText_(std::move(storeText)),
      nameA_(files::customerFileA(storeText_)),
      nameB_(files::customerFileB(storeText_)) {}

int CustomerFiles::store() const {
    return static_cast<int>(readWhole(storeText_));
}

void CustomerFiles::openA() {
    // Opens even when the slot already holds this file, unlike ensureOpen, which is what makes a
    // second call a re-open.
    files_.open(slot::kCustomerA, nameA_, CustomerRecordA::kLength);
}

void CustomerFiles::openB() {
    files_.open(slot::kCustomerB, nameB_, CustomerRecordB::kLength);
}

void CustomerFiles::ensureOpen(int slotNumber, const std::string& name, std::size_t length) {
    // The slots belong to the DataFiles, so another CustomerFiles on it may have put a different
    // store's file there. Comparing the name, not just whether the slot is open, keeps a read or
    // write from landing in that store's file.
    if (!files_.holds(slotNumber, name)) files_.open(slotNumber, name, length);
}

void CustomerFiles::readA(long cell, CustomerRecordA& record) {
    ensureOpen(slot::kCustomerA, nameA_, CustomerRecordA::kLength);
    files_.read(slot::kCustomerA, cell, record.data());
}

void CustomerFiles::readB(long cell, CustomerRecordB& record) {
    ensureOpen(slot::kCustomerB, nameB_, CustomerRecordB::kLength);
    files_.read(slot::kCustomerB, cell, record.data());
}

void CustomerFiles::writeA(long cell, const CustomerRecordA& record) {
    ensureOpen(slot::kCustomerA, nameA_, CustomerRecordA::kLength);
    files_.write(slot::kCustomerA, cell, record.data());
}

void CustomerFiles::writeB(long cell, const CustomerRecordB& record) {
    ensureOpen(slot::kCustomerB, nameB_, CustomerRecordB::kLength);
    files_.write(slot::kCustomerB, cell, record.data());
}

void CustomerFiles::writeEmptyCell(long cell) {
    CustomerRecordA a;
    CustomerRecordB b;
    makeEmptyCell(a, b);
    // The tests for an empty cell look only at record A, so the cell counts as empty from this
    // first write on.
    writeA(cell, a);
    writeB(cell, b);
}

void CustomerFiles::readRunA(long first, std::span<char> records) {
    // A scan may have its slot switched to another store between two runs, so each run checks it
    // again.
    ensureOpen(slot::kCustomerA, nameA_, CustomerRecordA::kLength);
    files_.readRecords(slot::kCustomerA, first, records);
}

void CustomerFiles::readRunB(long first, std::span<char> records) {
    ensureOpen(slot::kCustomerB, nameB_, CustomerRecordB::kLength);
    files_.readRecords(slot::kCustomerB, first, records);
}

long CustomerFiles::cellsOnFile() {
    ensureOpen(slot::kCustomerA, nameA_, CustomerRecordA::kLength);
    // Counts cells, not customers: empty cells are included, and file B is not consulted.
    return files_.recordCount(slot::kCustomerA);
}

}  // namespace reelkeep::data
