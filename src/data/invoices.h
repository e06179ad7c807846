#pragma once
// The invoices of one day, as the rentals program files them: the day file
// MM-DD-YY.INV in the data directory holds a header in record 1 and invoice
// k of the day in record k + 1. Each invoice packs ten sales lines and the
// ten matching return lines into fixed fields. The fields this system does
// not interpret keep their width and place and are written back as read.

#include <optional>
#include <string_view>

#include "data/access.h"
#include "data/record_layout.h"

namespace reelkeep::data {

// --- The invoice record ----------------------------------------------------

inline constexpr FieldTable<51> kInvoiceLayout{{
    3,  3,  1,  4,  7,  1,  5,  6,  2,             // fields 1-9
    39, 39, 39, 39, 39, 39, 39, 39, 39, 39,        // sales lines 1-10
    7,  7,  7,  7,  7,  20, 20, 7,  7,             // fees and other charges
    7,  7,  7,  7,  7,  7,  7,  7,  2,  13, 1, 7,  // payments, totals, counts
    52, 52, 52, 52, 52, 52, 52, 52, 52, 52,        // return lines 1-10
    2,
}};

enum class InvoiceField {
    kCashier = 1,
    kSalesperson,
    kStore,          // store digit of the customer
    kCustomer,       // customer number
    kMembershipFee,  // 0 = none charged
    kField6,
    kTime,     // hours and minutes
    kHalfDay,  // "A.M." or "P.M."
    kStatus,   // see InvoiceStatus
    kFirstSalesLine = 10,
    kLateFees = 20,
    kFirstExtraFee = 21,  // fee kinds 2-5 in fields 21-24
    kFirstOtherChargeName = 25,
    kFirstOtherChargeAmount = 27,
    kAccountPayments = 29,
    kLateFeePayments,
    kDeposits,
    kTotalRentals,
    kTotalSales,  // without the membership fee
    kTotalFees,   // late fees, extra fees and the two other charges
    kSalesTax,
    kField36,
    kLinesUsed,  // 0-10
    kPayment,    // first character: "2" check, "3" bank card, else cash
    kTerminal,
    kTaxFlags,  // "N" = not taxable, per fee kind 1-5 and other charge 1-2
    kFirstReturnLine = 41,
    kField51 = 51,
};

using InvoiceRecord = Record<kInvoiceLayout, InvoiceField>;

inline constexpr int kInvoiceLines = 10;

// The number of lines used, kept within 0-10 so that a damaged count never
// leads a reader beyond the ten lines.
int linesUsed(const InvoiceRecord& invoice);

enum class InvoiceStatus { kAllIn, kVoided, kPartlyIn, kAllOut };
InvoiceStatus invoiceStatus(const InvoiceRecord& invoice);

enum class Payment { kCash, kCheck, kBankCard };
Payment payment(const InvoiceRecord& invoice);

// The charges an invoice may carry besides its lines: fee kinds 1 (late
// fees) to 5 and the two other charges, each with an amount and a tax flag.
inline constexpr int kFeeKinds = 5;
inline constexpr int kOtherCharges = 2;
// Fee kind 1-5.
InvoiceField feeField(int kind);
bool feeTaxable(const InvoiceRecord& invoice, int kind);
// Other charge 1-2.
InvoiceField otherChargeNameField(int charge);
InvoiceField otherChargeAmountField(int charge);
bool otherChargeTaxable(const InvoiceRecord& invoice, int charge);

// --- Sales and return lines ------------------------------------------------

inline constexpr FieldTable<9> kSalesLineLayout{{5, 1, 2, 7, 10, 5, 1, 1, 7}};
enum class SalesLineField {
    kItemNumber = 1,
    kUnit,  // "R" rental, "S" sale, "C" credit, or a digit
    kField3,
    kCharge,
    kDueDate,
    kDueTime,     // hours and minutes, 12-hour clock
    kDueHalfDay,  // "A" or "P"
    kItemStatus,  // "I" in, "O" out, "o" for sale, "i" sold
    kField9,
};
using SalesLine = RecordView<kSalesLineLayout, SalesLineField, const char>;
using SalesLineEditor = RecordView<kSalesLineLayout, SalesLineField, char>;

inline constexpr FieldTable<10> kReturnLineLayout{{2, 1, 10, 5, 1, 5, 7, 7, 7, 7}};
enum class ReturnLineField {
    kCa = 1,  // shown as stored
    kTr,      // shown as stored
    kReturnDate,
    kReturnTime,
    kReturnHalfDay,  // "A" or "P"
    kTaxAtCheckIn,
    kFeesAtCheckIn,
    kReceivedAtCheckIn,
    kReceivedAtCheckOut,
    kDeposit,
};
using ReturnLine = RecordView<kReturnLineLayout, ReturnLineField, const char>;
using ReturnLineEditor = RecordView<kReturnLineLayout, ReturnLineField, char>;

// Line 1-10 of an invoice, as views into its bytes; any other line number
// is a programming fault (std::out_of_range).
SalesLine salesLine(const InvoiceRecord& invoice, int line);
SalesLineEditor salesLine(InvoiceRecord& invoice, int line);
ReturnLine returnLine(const InvoiceRecord& invoice, int line);
ReturnLineEditor returnLine(InvoiceRecord& invoice, int line);

// An item has not come back while the month of its return date is blank
// or "00".
bool stillOut(const ReturnLine& line);

// --- Item numbers ----------------------------------------------------------

// One item number names every kind of item an invoice line can hold, each
// kind in its own range, and through it the record describing the item.
enum class ItemKind { kPlayer, kMisc, kMovie, kMerch };

struct ItemLocation {
    ItemKind kind;
    long record;  // in the kind's file (the copy record for a movie)

    friend bool operator==(const ItemLocation&, const ItemLocation&) = default;
};

// 1-500 players, 501-1000 miscellaneous items, 1001-18000 movie copies,
// above 18000 merchandise. Numbers below 1 name no item.
std::optional<ItemLocation> locateItem(long itemNumber);
// "PLR", "MISC", "MOV" or "MERCH".
std::string_view kindText(ItemKind kind);

// --- The day file ----------------------------------------------------------

// The header: "321" in field 1 marks a file that holds invoices, field 5
// gives their number.
inline constexpr std::string_view kInvoicesMark = "321";
bool holdsInvoices(const InvoiceRecord& header);
long invoiceCount(const InvoiceRecord& header);
void markHeader(InvoiceRecord& header, long count);

// Opens the day file of an invoice date in the invoice slot. The date comes
// from a customer record, so only a text of the MM-DD-YYYY form (digits and
// dashes in their places) names a file; for any other text nothing is opened
// and the answer is false, which means "no invoices on file". The file is
// opened for reading unless `mode` says otherwise.
bool openDayInvoices(DataFiles& files, std::string_view dateText,
                     OpenMode mode = OpenMode::kReadOnly);

// The invoices on file for a date: the count from the header, or nothing
// when the date names no file or the file is not marked as holding
// invoices. Leaves the day file open for readInvoice.
std::optional<long> invoicesOnFile(DataFiles& files, std::string_view dateText);

void readInvoiceHeader(DataFiles& files, InvoiceRecord& header);
void writeInvoiceHeader(DataFiles& files, const InvoiceRecord& header);
// The record of invoice k (1, 2, ...) in its day file, after the header.
long invoiceRecordNumber(long k);
// Invoice k (1, 2, ...) of the open day file. A number below 1, as a
// damaged customer record may give, reads as a blank invoice rather than as
// the header; writing one is a programming fault (std::out_of_range).
void readInvoice(DataFiles& files, long k, InvoiceRecord& invoice);
void writeInvoice(DataFiles& files, long k, const InvoiceRecord& invoice);

}  // namespace reelkeep::data
