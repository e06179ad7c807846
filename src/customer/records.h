#pragma once
// Reading and writing the current customer of the current store
// (MaintenanceState::storeNumber, ::customerNumber) between the customer
// files and the CustomerWorkCopy, and the store counters and index upkeep that
// saving and removing a customer need. Every write re-opens its file before
// and after; in network mode a cell being filled or emptied is locked and
// the counters and index slots are changed under the data layer's record
// locks, so two workstations never lose each other's changes.

#include <array>
#include <string>
#include <string_view>

namespace reelkeep::customer {

inline constexpr int kRecordAFields = 24;
inline constexpr int kRecordBFields = 36;

// The texts of one record numbered like its fields: [1] is field 1, [0] is
// unused.
template <int Fields>
using RecordTexts = std::array<std::string, Fields + 1>;

// The empty-cell markers, each tested by different screens.
inline constexpr std::string_view kEmptyLastName = "XXXXXXXXXXXX";  // A1
inline constexpr std::string_view kEmptyCardHolder = "XXXXXXXXXX";  // A2
inline constexpr std::string_view kEmptyCity = "XX";                // A14

struct CustomerProgram;

// A record A that holds no customer: a removed or never-used cell (city
// "XX"), or the all-blank record read past the end of the file when the
// counters claim more cells than the file has.
bool holdsNoCustomer(const RecordTexts<kRecordAFields>& a);

// Reads record A of customer `number`; it also becomes program.lastRecordA.
const RecordTexts<kRecordAFields>& readCustomerA(CustomerProgram& program, int number);

// Fills the work copy with both records of customer `number` and takes the
// movies-out and players-out counts out of B text 17.
void loadCustomer(CustomerProgram& program, int number);
// The same when the cell holds a customer; false, the work copy untouched,
// when it holds none (holdsNoCustomer).
bool loadFiledCustomer(CustomerProgram& program, int number);
// Only the B half of loadCustomer (customer stepping copies record A itself).
void loadRecordB(CustomerProgram& program, int number);

// Write the work copy's A or B texts as the record of the current customer,
// re-opening the file before and after. Record B's items-out field is
// written from the two counts, not from B text 17.
void writeRecordA(CustomerProgram& program);
void writeRecordB(CustomerProgram& program);

// Page 1's save, once its last-name rule has passed: a new customer's first
// write (record B and the store counters, which
// MaintenanceState::highestNumber follows), record A, then the name and
// phone index entries when the last name or home phone changed since page 1
// was entered (EditorState::oldLastName / oldHomePhone against A texts 1
// and 17). Sets newCustomerStored on the first write.
//
// The first write locks the cell and checks that it is still empty: a
// customer another workstation filed there since the number was offered is
// never overwritten; the new customer takes the first empty cell instead
// (MaintenanceState::customerNumber changes) or, with none left, the
// file-full screen ends the add. Does not return when an index is damaged
// (the re-index program is started, the records already written).
void saveCustomerFromPage1(CustomerProgram& program);

}  // namespace reelkeep::customer
