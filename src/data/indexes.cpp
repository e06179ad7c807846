#include "data/indexes.h"

#include <stdexcept>

#include "data/number_text.h"

namespace reelkeep::data {

namespace {

// The key an entry is filed under; a blank phone has none and is never filed.
std::string filedKey(IndexKind kind, std::string_view keyText) {
    std::string key = indexKey(kind, keyText);
    if (key.empty()) throw std::invalid_argument("a blank phone is not filed");
    return key;
}

constexpr std::size_t kSlotWidth = kIndexLayout.length();

}  // namespace

std::string indexFile(IndexKind kind, std::string_view storeText) {
    return kind == IndexKind::kName ? files::nameIndex(storeText) : files::phoneIndex(storeText);
}

std::string indexKey(IndexKind kind, std::string_view text) {
    const std::string_view trimmed = field_text::trimmed(text);
    if (kind == IndexKind::kName)
        return trimmed.empty() ? std::string(" ") : std::string(trimmed.substr(0, 4));
    return std::string(trimmed.size() > 4 ? trimmed.substr(trimmed.size() - 4) : trimmed);
}

long indexHash(std::string_view key) {
    if (key.empty()) throw std::invalid_argument("an index key has at least one character");
    auto code = [](char c) { return static_cast<long>(static_cast<unsigned char>(c)); };
    long h = 577 * (code(key[0]) - 65);
    for (char c : key) h += 19 * (code(c) - 64);
    return wrapSlot(h);
}

long wrapSlot(long position) {
    return ((position - 1) % kIndexSlots + kIndexSlots) % kIndexSlots + 1;
}

// The position and the step are both kept within 1-14999, so each wraps by
// one subtraction instead of a division: a re-index of a town's names takes
// hundreds of thousands of probes.
long ProbeSequence::next() {
    const long slotNumber = position_;
    position_ += step_;
    if (position_ > kIndexSlots) position_ -= kIndexSlots;
    step_ += 2;
    if (step_ > kIndexSlots) step_ -= kIndexSlots;
    ++probes_;
    return slotNumber;
}

ProbeWalk::ProbeWalk(long hash)
    : probes_(hash), seen_(static_cast<std::size_t>(kIndexSlots) + 1, false) {}

long ProbeWalk::next() {
    while (probes_.probes() < kProbePeriod) {
        const long slotNumber = probes_.next();
        if (seen_[static_cast<std::size_t>(slotNumber)]) continue;
        seen_[static_cast<std::size_t>(slotNumber)] = true;
        return slotNumber;
    }
    return 0;
}

std::string slotText(long customer) {
    if (customer < 1 || customer > kHighestCustomerNumber) {
        throw std::out_of_range("customer number " + std::to_string(customer) +
                                " does not fit an index slot");
    }
    // A whole number's number text is its decimal digits.
    std::string text = std::to_string(customer);
    text.resize(kIndexLayout.length(), ' ');
    return text;
}

long slotCustomer(std::string_view text) {
    if (isFreeSlot(text)) return 0;
    const std::int64_t customer = readWhole(text);
    return customer >= 1 && customer <= kHighestCustomerNumber ? static_cast<long>(customer) : 0;
}

IndexSearch::IndexSearch(IndexKind kind, std::string text)
    : kind_(kind), text_(std::move(text)), probes_(0) {}

StoreIndexes::StoreIndexes(CustomerFiles& customers) : customers_(customers) {}

void StoreIndexes::open(IndexKind kind) {
    customers_.files().open(slot::kIndex, indexFile(kind, customers_.storeText()),
                            IndexSlot::kLength);
}

std::string StoreIndexes::slotAt(long slotNumber) {
    customers_.files().read(slot::kIndex, slotNumber, slotRecord_.data());
    return std::string(slotRecord_.text(1));
}

void StoreIndexes::writeSlot(long slotNumber, std::string_view text) {
    slotRecord_.setText(1, text);
    customers_.files().write(slot::kIndex, slotNumber, slotRecord_.data());
}

IndexMatch StoreIndexes::first(IndexSearch& search) {
    open(search.kind_);
    const std::string key = indexKey(search.kind_, search.text_);
    search.ended_ = key.empty();
    if (!search.ended_) search.probes_ = ProbeWalk(indexHash(key));
    return advance(search);
}

IndexMatch StoreIndexes::next(IndexSearch& search) {
    // The two indexes share a slot: when the other one was opened since the
    // last call (an entry filed in between), the search goes on in its own.
    if (!search.ended_ &&
        !customers_.files().holds(slot::kIndex, indexFile(search.kind_, customers_.storeText())))
        open(search.kind_);
    return advance(search);
}

IndexMatch StoreIndexes::advance(IndexSearch& search) {
    while (!search.ended_) {
        const long slotNumber = search.probes_.next();
        if (slotNumber == 0) break;
        const std::string text = slotAt(slotNumber);
        if (text == kUnusedSlot) break;
        const long customer = slotCustomer(text);
        if (customer != 0 && matches(search, customer)) return IndexMatch{customer, slotNumber};
    }
    search.ended_ = true;
    return IndexMatch{};
}

bool StoreIndexes::matches(const IndexSearch& search, long customer) {
    customers_.readA(customer, candidate_);
    if (search.kind_ == IndexKind::kName)
        return candidate_.text(CustomerA::kLastName).starts_with(search.text_);
    return candidate_.trimmed(CustomerA::kHomePhone).ends_with(search.text_);
}

InsertResult StoreIndexes::insert(IndexKind kind, long customer, std::string_view keyText) {
    const std::string entry = slotText(customer);
    const std::string key = filedKey(kind, keyText);
    open(kind);
    const long taken = claimSlotAlong(key, [&](long position) {
        if (!isFreeSlot(slotAt(position))) return false;
        // Checked again under the lock: another workstation may have taken
        // the slot since it was read.
        RecordLock lock(customers_.files(), slot::kIndex, position);
        if (!isFreeSlot(slotAt(position))) return false;
        writeSlot(position, entry);
        return true;
    });
    return taken == 0 ? InsertResult::kDamaged : InsertResult::kFiled;
}

bool StoreIndexes::remove(IndexKind kind, long customer, std::string_view keyText) {
    const std::string key = indexKey(kind, keyText);
    if (key.empty()) return false;
    open(kind);
    // The entry is found by its customer number along the key's sequence,
    // not by comparing the customer's record with the key, so an entry is
    // removed even when the record already holds a new name or phone.
    ProbeWalk probes(indexHash(key));
    while (const long slotNumber = probes.next()) {
        const std::string text = slotAt(slotNumber);
        if (text == kUnusedSlot) return false;
        if (slotCustomer(text) == customer) {
            RecordLock lock(customers_.files(), slot::kIndex, slotNumber);
            if (slotCustomer(slotAt(slotNumber)) != customer) continue;
            writeSlot(slotNumber, kDeletedSlot);
            return true;
        }
    }
    return false;
}

IndexTable::IndexTable() {
    slots_.reserve(static_cast<std::size_t>(kIndexSlots) * kSlotWidth);
    for (long i = 0; i < kIndexSlots; ++i) slots_ += kUnusedSlot;
}

std::string_view IndexTable::slot(long number) const {
    if (number < 1 || number > kIndexSlots) throw std::out_of_range("no index slot");
    return std::string_view(slots_).substr(static_cast<std::size_t>(number - 1) * kSlotWidth,
                                           kSlotWidth);
}

// Slots are only ever taken while a table is built, so the slots a key's
// sequence has passed over stay taken: the next entry of the same key goes
// on from the slot where the last one was filed instead of walking past all
// its namesakes again, which would cost the square of their number for a
// town's SMITHs. (A slot the sequence meets again was taken when it was met
// first, so going on with the plain sequence takes the same slots as the
// walk that skips repeats.)
InsertResult IndexTable::insert(IndexKind kind, long customer, std::string_view keyText) {
    std::string key = filedKey(kind, keyText);
    const long hash = indexHash(key);
    key.insert(key.begin(), kind == IndexKind::kName ? 'N' : 'P');
    ProbeSequence& probes = sequences_.try_emplace(std::move(key), hash).first->second;
    while (probes.probes() < kProbePeriod) {
        const auto at = static_cast<std::size_t>(probes.next() - 1) * kSlotWidth;
        if (!isFreeSlot(std::string_view(slots_).substr(at, kSlotWidth))) continue;
        slots_.replace(at, kSlotWidth, slotText(customer));
        return InsertResult::kFiled;
    }
    return InsertResult::kDamaged;
}

void IndexTable::write(DataFiles& files, std::string_view name) const {
    files.open(slot::kIndex, name, IndexSlot::kLength, OpenMode::kReplace);
    files.writeRecords(slot::kIndex, 1, slots_);
    files.close(slot::kIndex);
}

void createEmptyIndex(DataFiles& files, std::string_view name) {
    IndexTable().write(files, name);
}

}  // namespace reelkeep::data
