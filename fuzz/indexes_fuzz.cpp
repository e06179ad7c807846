// The name and phone indexes of a store as a crash, a damaged disk or
// another program may leave them: any slot along the probe sequences of the
// store's keys holding anything. A search reports each slot once and only
// customers that match; a customer filed is then found, and gone once
// removed; the tool's check of the store goes through.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "data/customers.h"
#include "data/indexes.h"
#include "fuzz_support.h"
#include "tools/check_customers.h"

using namespace reelkeep;
using data::IndexKind;

namespace {

struct Customer {
    std::string_view lastName;
    std::string_view homePhone;
};

// Cells 1-4 are filed in the indexes an input makes; cell 5 is the one the
// run files and removes.
constexpr std::array<Customer, 5> kCustomers{{{"SMITH", "555-0101"},
                                              {"SMITHERS", "555-0102"},
                                              {"LEE", "555-0101"},
                                              {"SMALL", "555-0199"},
                                              {"SMITHSON", "555-0105"}}};
constexpr long kNewCustomer = 5;
constexpr std::array<std::string_view, 7> kSearches{"SMITH",  "SMI",      "S",   "LEE",
                                                    "5-0101", "555-0101", "0102"};
// How far along a key's probe sequence an input may reach.
constexpr long kFurthestProbe = 400;

const std::string& customerFileA() {
    static const std::string bytes = [] {
        std::string file;
        for (const Customer& customer : kCustomers) {
            data::CustomerRecordA a;
            a.setText(data::CustomerA::kLastName, customer.lastName);
            a.setText(data::CustomerA::kCardHolderName, "PAT");
            a.setText(data::CustomerA::kCity, "1");
            a.setText(data::CustomerA::kHomePhone, customer.homePhone);
            file.append(a.bytes().data(), a.bytes().size());
        }
        return file;
    }();
    return bytes;
}

// Slot `probe` of the probe sequence of a customer's key.
long slotAlong(IndexKind kind, const Customer& customer, long probe) {
    const std::string_view text = kind == IndexKind::kName ? customer.lastName : customer.homePhone;
    data::ProbeSequence sequence(data::indexHash(data::indexKey(kind, text)));
    long slot = 0;
    for (long i = 0; i <= probe; ++i) slot = sequence.next();
    return slot;
}

// An index with every slot unused, overwritten where the input says.
std::string indexFrom(FuzzedDataProvider& input, IndexKind kind) {
    std::string slots = fuzz::emptyIndex();
    const int patches = input.ConsumeIntegralInRange(0, 40);
    for (int i = 0; i < patches && input.remaining_bytes() > 0; ++i) {
        const Customer& customer = kCustomers[input.ConsumeIntegralInRange<std::size_t>(0, 3)];
        const long slot =
            slotAlong(kind, customer, input.ConsumeIntegralInRange(0L, kFurthestProbe));
        std::string text = input.ConsumeBytesAsString(4);
        text.resize(4, ' ');
        slots.replace(static_cast<std::size_t>(slot - 1) * 4, 4, text);
    }
    return slots;
}

// The customer of every match of a search, which are in distinct slots and
// match the text.
std::multiset<long> searchAll(data::StoreIndexes& indexes, IndexKind kind, std::string_view text) {
    data::IndexSearch search(kind, std::string(text));
    std::multiset<long> customers;
    std::set<long> slots;
    for (auto match = indexes.first(search); match; match = indexes.next(search)) {
        fuzz::require(slots.insert(match.slot).second, "a search reports each slot once");
        fuzz::require(match.customer >= 1 && match.customer <= data::kHighestCustomerNumber,
                      "a match is a customer number");
        const data::CustomerRecordA& record = indexes.matchedRecord();
        const std::string_view field = record.trimmed(
            kind == IndexKind::kName ? data::CustomerA::kLastName : data::CustomerA::kHomePhone);
        fuzz::require(kind == IndexKind::kName ? field.starts_with(text) : field.ends_with(text),
                      "a match is a customer the text finds");
        customers.insert(match.customer);
    }
    return customers;
}

void fileAndRemove(data::StoreIndexes& indexes, IndexKind kind) {
    const Customer& customer = kCustomers[kNewCustomer - 1];
    const std::string_view text = kind == IndexKind::kName ? customer.lastName : customer.homePhone;
    // A damaged index may already hold entries of the customer, also beyond
    // the unused slot a search stops at, which the new entry may fill.
    const std::size_t before = searchAll(indexes, kind, text).count(kNewCustomer);
    if (indexes.insert(kind, kNewCustomer, text) == data::InsertResult::kDamaged) return;
    const std::size_t filed = searchAll(indexes, kind, text).count(kNewCustomer);
    fuzz::require(filed > before, "a customer just filed is found");
    fuzz::require(indexes.remove(kind, kNewCustomer, text), "a customer just filed can be removed");
    fuzz::require(searchAll(indexes, kind, text).count(kNewCustomer) == filed - 1,
                  "a removal takes one entry away");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz::MemoryFileSystem& directory = fuzz::memoryFiles();
    directory.clear();
    directory.put(data::files::customerFileA("1"), customerFileA());
    directory.put(data::files::nameIndex("1"), indexFrom(input, IndexKind::kName));
    directory.put(data::files::phoneIndex("1"), indexFrom(input, IndexKind::kPhone));
    const auto cells = static_cast<double>(kCustomers.size());
    directory.put(data::files::kKeys, fuzz::keysFile({.capacity = cells, .highestNumber = cells}));

    fuzz::DirectoryCheck check;
    data::CustomerFiles customers(check.files, "1");
    data::StoreIndexes indexes(customers);
    for (std::string_view text : kSearches) {
        const IndexKind kind = data::isDigit(text.back()) ? IndexKind::kPhone : IndexKind::kName;
        searchAll(indexes, kind, text);
    }
    fileAndRemove(indexes, IndexKind::kName);
    fileAndRemove(indexes, IndexKind::kPhone);
    if (input.ConsumeBool()) tools::checkStores(check.context, {});
    return 0;
}
