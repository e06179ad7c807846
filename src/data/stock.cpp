/*
 * Reads meaning out of copy and title records already in memory, edits them there, and keeps the
 * in-use counts of both stock files. The record functions do no file access, so a caller must
 * write a changed record back itself. The count functions at the end go to the keys file through
 * one shared reader and one shared locked writer, differing only in the keys record they name.
 */
#include "data/stock.h"

#include <stdexcept>
#include <string>

namespace reelkeep::data {

namespace {

constexpr std::string_view kDeletedCopy = "XX";
constexpr char kDeletedTitleMark = 'X';

// Relies on the A, B and C fields standing next to each other in that order in the field enum:
// kRentalsA is 22, so period C gives 24, kRentalsC. Moving one of them would silently select
// another field.
template <typename Field>
Field periodField(Field first, Period period) {
    return static_cast<Field>(static_cast<int>(first) + static_cast<int>(period));
}

bool isDigitOneToNine(char c) {
    return c >= '1' && c <= '9';
}

// Index counts from 0, so index 2 starts 10 characters into the field. Reading and writing the
// list both go through here and so agree on the places.
FieldSpan copySlot(std::size_t index) {
    const FieldSpan all = TitleRecord::span(TitleField::kCopies);
    return FieldSpan{all.offset + index * kCopySlotWidth, kCopySlotWidth};
}

long inUse(DataFiles& files, long record) {
    KeyRecord keys;
    kKeyFile.read(files, record, keys);
    return static_cast<long>(keys.whole(keys::kInUseField));
}

void setInUse(DataFiles& files, long record, long count) {
    // Other workstations update their own fields of the same record.
    RecordLock lock(files, slot::kKeys, record);
    // Read only once the lock is held; a copy read earlier could put back old values of the other
    // fields, since the whole record is written.
    KeyRecord keys;
    kKeyFile.read(files, record, keys);
    keys.updateNumber(keys::kInUseField, static_cast<double>(count));
    kKeyFile.write(files, record, keys);
}

}  // namespace

bool isDeleted(const CopyRecord& copy) {
    return copy.text(CopyField::kMediaType) == kDeletedCopy;
}

void markDeleted(CopyRecord& copy) {
    copy.setText(CopyField::kMediaType, kDeletedCopy);
}

PriceGroup priceGroup(const CopyRecord& copy) {
    switch (copy.text(CopyField::kPriceCode)[0]) {
        case 'A':
            return PriceGroup::kA;
        case 'B':
            return PriceGroup::kB;
        case 'C':
            return PriceGroup::kC;
        default:
            // Blank and lower-case codes land here too.
            return PriceGroup::kOther;
    }
}

CopyStatus copyStatus(const CopyRecord& copy) {
    const char status = copy.text(CopyField::kStatus)[0];
    switch (status) {
        case 'I':
            return CopyStatus::kCheckedIn;
        case 'O':
            return CopyStatus::kCheckedOut;
        case 'S':
            return CopyStatus::kSold;
        case 'D':
            return CopyStatus::kDamaged;
        default:
            return isDigitOneToNine(status) ? CopyStatus::kAtOtherStore : CopyStatus::kUnknown;
    }
}

int holdingStore(const CopyRecord& copy) {
    const char status = copy.text(CopyField::kStatus)[0];
    return isDigitOneToNine(status) ? status - '0' : 0;
}

std::optional<long> titleOf(const CopyRecord& copy) {
    const auto number = copy.whole(CopyField::kTitle);
    if (number < 1) return std::nullopt;
    return static_cast<long>(number);
}

CopyField rentalsField(Period period) {
    return periodField(CopyField::kRentalsA, period);
}

CopyField takingsField(Period period) {
    return periodField(CopyField::kTakingsA, period);
}

bool isDeleted(const TitleRecord& title) {
    // All 35 characters must be the mark, so a title such as "XXX", padded with blanks, is not
    // taken for a deleted one.
    return title.filledWith(TitleField::kTitle, kDeletedTitleMark);
}

void markDeleted(TitleRecord& title) {
    title.fillField(TitleField::kTitle, kDeletedTitleMark);
}

TitleField pointsField(Period period) {
    return periodField(TitleField::kPointsA, period);
}

TitleField cardsField(Period period) {
    return periodField(TitleField::kCardsA, period);
}

TitleCopies titleCopies(const TitleRecord& title) {
    TitleCopies copies;
    const char count = title.text(TitleField::kCopyCount)[0];
    // Besides sorting out "0", "X" and blank, this keeps the count at nine or less, the size of
    // the array filled below.
    if (!isDigitOneToNine(count)) return copies;
    copies.count = static_cast<std::size_t>(count - '0');
    for (std::size_t i = 0; i < copies.count; ++i) {
        copies.records[i] =
            static_cast<long>(readWhole(field_text::text(title.bytes(), copySlot(i))));
    }
    return copies;
}

void setTitleCopies(TitleRecord& title, std::span<const long> copyRecords) {
    if (copyRecords.size() > kMaxTitleCopies) {
        // Thrown before the first change, so the title is left as it was.
        throw std::invalid_argument("a title lists at most nine copies");
    }
    title.setNumber(TitleField::kCopyCount, static_cast<double>(copyRecords.size()));
    // Runs over all nine slots, not just the listed ones, so that a shortened list leaves no old
    // record numbers behind.
    for (std::size_t i = 0; i < kMaxTitleCopies; ++i) {
        const std::string slot =
            i < copyRecords.size() ? numberText(static_cast<double>(copyRecords[i])) : "";
        field_text::put(title.mutableBytes(), copySlot(i), slot);
    }
}

long highestMovieNumber(DataFiles& files) {
    // With 250 copy records in use this is 1250; with none it is 1000, which is no copy's number.
    return movieNumberOf(inUse(files, keys::kCopiesRecord));
}

long titleCount(DataFiles& files) {
    return inUse(files, keys::kTitlesRecord);
}

void setCopiesInUse(DataFiles& files, long count) {
    setInUse(files, keys::kCopiesRecord, count);
}

void setTitlesInUse(DataFiles& files, long count) {
    setInUse(files, keys::kTitlesRecord, count);
}

}  // namespace reelkeep::data
