#pragma once
// Reading and writing the current customer of the current store
// (MaintenanceState::storeNumber, ::customerNumber) between the customer
// files and the CustomerWorkCopy, and the store counters and index upkeep that
// saving and removing a customer need. Every write re-opens its file before
// and after; in network mode a cell being filled or emptied is locked and
// the counters and index slots are changed under the data layer's record
// locks, so two workstations never lose each other's changes.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/customers.h"

namespace reelkeep::customer {

// The texts of one customer record, one per field, as read from the record
// (blank-padded) or as a screen set them. A field is addressed by its name
// (data::CustomerA, data::CustomerB); the editor pages, which walk their
// fields in order, address them by number (1 is the first field).
template <typename Field, std::size_t Count>
class RecordTexts {
  public:
    static constexpr std::size_t kCount = Count;

    std::string& operator[](Field field) { return at(static_cast<int>(field)); }
    const std::string& operator[](Field field) const { return at(static_cast<int>(field)); }
    std::string& at(int number) { return texts_.at(static_cast<std::size_t>(number - 1)); }
    const std::string& at(int number) const {
        return texts_.at(static_cast<std::size_t>(number - 1));
    }

    void fill(const std::string& text) { texts_.fill(text); }
    auto begin() const { return texts_.begin(); }
    auto end() const { return texts_.end(); }

    friend bool operator==(const RecordTexts&, const RecordTexts&) = default;

  private:
    std::array<std::string, Count> texts_{};
};

using TextsA = RecordTexts<data::CustomerA, data::CustomerRecordA::kFieldCount>;
using TextsB = RecordTexts<data::CustomerB, data::CustomerRecordB::kFieldCount>;

// A field's number, for the editor pages, which walk their fields by number.
constexpr int fieldNumber(data::CustomerA field) {
    return static_cast<int>(field);
}
constexpr int fieldNumber(data::CustomerB field) {
    return static_cast<int>(field);
}

// The empty-cell markers, each tested by different screens.
inline constexpr std::string_view kEmptyLastName = "XXXXXXXXXXXX";
inline constexpr std::string_view kEmptyCardHolder = "XXXXXXXXXX";
inline constexpr std::string_view kEmptyCity = "XX";

struct CustomerProgram;

// A record A that holds no customer: a removed or never-used cell (city
// "XX"), or the all-blank record read past the end of the file when the
// counters claim more cells than the file has.
bool holdsNoCustomer(const TextsA& a);

// The same test on a record as read.
bool holdsNoCustomer(const data::CustomerRecordA& record);
bool holdsNoCustomer(const data::CustomerViewA& record);

// Reads record A of customer `number`; it also becomes program.lastRecordA.
const TextsA& readCustomerA(CustomerProgram& program, long number);
// A record A read elsewhere (a scan, an index search) becomes
// program.lastRecordA.
const TextsA& keepRecordA(CustomerProgram& program, const data::CustomerRecordA& record);

// Customer stepping's walk: the first cell after `from` in `direction` (1
// onward, -1 back) that holds a customer, going round from `last` to 1 and
// from 1 to `last`; its record A is left in `found`. After `last` steps
// every cell has been looked at and `from` itself is reached again. Every
// kCellsBetweenLooks cells passed over, `goOn` is asked whether the walk
// may go on: nothing when it says no.
inline constexpr long kCellsBetweenLooks = 1000;
std::optional<long> nextFiledCell(data::CustomerFiles& customers, long from, int direction,
                                  long last, data::CustomerRecordA& found,
                                  const std::function<bool()>& goOn);

// Fills the work copy with both records of customer `number` and takes the
// movies-out and players-out counts out of its items-out text.
void loadCustomer(CustomerProgram& program, long number);
// The same when the cell holds a customer; false, the work copy untouched,
// when it holds none (holdsNoCustomer).
bool loadFiledCustomer(CustomerProgram& program, long number);
// Only the B half of loadCustomer (customer stepping copies record A itself).
void loadRecordB(CustomerProgram& program, long number);

// Write the work copy's A or B texts as the record of the current customer,
// re-opening the file before and after. Record B's items-out field is
// written from the two counts, not from its text.
void writeRecordA(CustomerProgram& program);
void writeRecordB(CustomerProgram& program);

// Page 1's save, once its last-name rule has passed: a new customer's first
// write (record B and the store counters, which
// MaintenanceState::highestNumber follows), record A, then the name and
// phone index entries when the last name or home phone changed since page 1
// was entered (EditorState::oldLastName / oldHomePhone against the work
// copy's). Sets newCustomerStored on the first write.
//
// The first write locks the cell and checks that it is still empty: a
// customer another workstation filed there since the number was offered is
// never overwritten; the new customer takes the first empty cell instead
// (MaintenanceState::customerNumber changes) or, with none left, the
// file-full screen ends the add. Does not return when an index is damaged
// (the re-index program is started, the records already written).
void saveCustomerFromPage1(CustomerProgram& program);

}  // namespace reelkeep::customer
