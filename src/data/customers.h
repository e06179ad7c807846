#pragma once
// The customer files of a store: record k of customer file A (identity and
// contact) and record k of customer file B (account, membership, rental
// history) together are customer k, its "cell". An empty cell (never used
// or removed) has every field of both records filled with "X".

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "data/access.h"
#include "data/record_file.h"
#include "data/record_layout.h"

namespace reelkeep::data {

inline constexpr FieldTable<24> kCustomerALayout{
    {12, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 30, 2, 2, 10, 12, 12, 20, 20, 2, 2, 20, 10}};

enum class CustomerA {
    kLastName = 1,    // the name index key
    kCardHolderName,  // (A) main card holder's first name
    kCardHolderBirthDate,
    kSpouseName,  // (B)
    kSpouseBirthDate,
    kPersonCName,  // (C) other authorized person
    kPersonCBirthDate,
    kPersonDName,  // (D)
    kPersonDBirthDate,
    kPersonEName,  // (E)
    kPersonEBirthDate,
    kAnniversaryDate,
    kStreetAddress,
    kCity,  // code 0-25 of the city option list; "0" = none assigned
    kState,
    kZipCode,
    kHomePhone,  // the phone index key
    kWorkPhone,
    kEmployer,
    kLicenseNumber,
    kLicenseState,
    kBankCardType,  // code 0-25 of the bank card option list
    kBankCardNumber,
    kBankCardExpiration,
};

inline constexpr FieldTable<36> kCustomerBLayout{{1, 10, 30,  10, 10, 1,  10, 10, 2, 3, 6, 6,
                                                  2, 7,  7,   7,  7,  3,  3,  3,  3, 3, 3, 7,
                                                  7, 7,  100, 15, 10, 10, 10, 10, 4, 4, 4, 1}};

enum class CustomerB {
    kOwnsVcr = 1,  // "Y" or "N"
    kTaxExemptNumber,
    kClerkMessage,
    kFirstVisitDate,
    kLastVisitDate,
    kMembershipType,  // "0"-"3", 0 = no membership
    kMembershipStartDate,
    kMembershipExpirationDate,
    kLateInvoices,
    kLateHours,
    kCheckInFeesCharged,
    kMembershipFeesPaid,
    kMovieCredits,
    kCheckOutBalance,  // negative: the customer owes the store
    kCheckInBalance,
    kDeposit,
    kItemsOut,  // movies out in characters 1-3, players out in 4-6
    kMovieRentalsA,
    kMovieRentalsB,
    kMovieRentalsC,
    kPlayerRentalsA,
    kPlayerRentalsB,
    kPlayerRentalsC,
    kDollarsSpentA,
    kDollarsSpentB,
    kDollarsSpentC,
    kLastTitles,  // 20 title numbers of 5 characters, most recent first
    kUnused,
    kLastCreditDate,
    kInvoiceDate1,  // the last three invoices, most recent first
    kInvoiceDate2,
    kInvoiceDate3,
    kInvoiceNumber1,
    kInvoiceNumber2,
    kInvoiceNumber3,
    kWarningBeeps,  // 0-9
};

using CustomerRecordA = Record<kCustomerALayout, CustomerA>;
// Record A as it lies in a run of records read at once.
using CustomerViewA = RecordView<kCustomerALayout, CustomerA, const char>;
using CustomerRecordB = Record<kCustomerBLayout, CustomerB>;

inline constexpr char kEmptyMark = 'X';
inline constexpr int kLastInvoiceSlots = 3;
inline constexpr int kLastTitleSlots = 20;
inline constexpr int kLastTitleWidth = 5;
// Customer numbers fit the 4 characters of an index slot.
inline constexpr long kHighestCustomerNumber = 9999;

// The single-field tests for an empty cell the programs use: the city
// field (lookup, customer stepping), the last name (free cell search,
// return to the rentals program) and the main card holder (the number
// prompt of the add function).
bool cityMarksEmpty(const CustomerRecordA& record);
bool lastNameMarksEmpty(const CustomerRecordA& record);
bool lastNameMarksEmpty(const CustomerViewA& record);
bool cardHolderMarksEmpty(const CustomerRecordA& record);
// A filed customer: none of those marks, and not the blank record that
// reading past the end of the file gives.
bool isLive(const CustomerRecordA& record);
// Both records of an empty cell.
void makeEmptyCell(CustomerRecordA& a, CustomerRecordB& b);

// The date and number fields of slot 1-3 of the last invoices.
constexpr CustomerB lastInvoiceDateField(int slot) {
    return static_cast<CustomerB>(static_cast<int>(CustomerB::kInvoiceDate1) + slot - 1);
}
constexpr CustomerB lastInvoiceNumberField(int slot) {
    return static_cast<CustomerB>(static_cast<int>(CustomerB::kInvoiceNumber1) + slot - 1);
}

// The two counts packed in the items out field.
int moviesOut(const CustomerRecordB& record);
int playersOut(const CustomerRecordB& record);
// Each count's number text left-justified in 3 characters (cut to 3).
void setItemsOut(CustomerRecordB& record, double movies, double players);

// Slot 1-20 of the last titles: the title record number, 0 for none.
long lastTitle(const CustomerRecordB& record, int slot);
// The slot as stored, blank-padded, for checks that judge the text itself.
std::string_view lastTitleText(const CustomerRecordB& record, int slot);
void setLastTitle(CustomerRecordB& record, int slot, long title);

// The customer files of one store, opened on demand in their slots.
// Reading past the end of a file gives blank records; writing a record
// beyond the end grows the file.
class CustomerFiles {
  public:
    CustomerFiles(DataFiles& files, std::string storeText);

    DataFiles& files() { return files_; }
    const std::string& storeText() const { return storeText_; }
    // The store number 1-4 of the store text.
    int store() const;

    // The open operations (running one again is the re-open).
    void openA();
    void openB();

    void readA(long cell, CustomerRecordA& record);
    void readB(long cell, CustomerRecordB& record);
    void writeA(long cell, const CustomerRecordA& record);
    void writeB(long cell, const CustomerRecordB& record);
    // Writes both records of `cell` as an empty cell.
    void writeEmptyCell(long cell);
    // Records in customer file A (a fresh file holds its capacity).
    long cellsOnFile();
    // The records of the cells from `first` on, in one read of the file
    // (records.size() a multiple of the record length).
    void readRunA(long first, std::span<char> records);
    void readRunB(long first, std::span<char> records);

  private:
    void ensureOpen(int slotNumber, const std::string& name, std::size_t length);

    DataFiles& files_;
    std::string storeText_;
    std::string nameA_;
    std::string nameB_;
};

// One customer file read cell after cell a run of cells at a time (see
// RecordScan), for the scans that pass over many cells: the free cell
// search, customer stepping, the tools that read a whole store.
template <typename Rec>
class CellScan : public RecordScan<Rec> {
  public:
    explicit CellScan(CustomerFiles& customers, int direction = 1)
        : RecordScan<Rec>(
              [&customers](long first, std::span<char> run) {
                  if constexpr (std::is_same_v<Rec, CustomerRecordA>) {
                      customers.readRunA(first, run);
                  } else {
                      customers.readRunB(first, run);
                  }
              },
              direction) {}
};

}  // namespace reelkeep::data
