/*
 * Interprets invoice records and moves them to and from a day's invoice file. Numbers counted from
 * 1 (lines, fees, charges) become record fields, and status, payment and tax characters become
 * enums and flags. Record 1 of the file is a header with a mark and the invoice count, so the
 * invoices follow from record 2. openDayInvoices must come first: the record reads and writes act
 * on whatever file slot::kInvoices then holds.
 */
#include "data/invoices.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace reelkeep::data {

namespace {

constexpr long kHeaderRecord = 1;
constexpr char kNotTaxable = 'N';

// Needs the enumerators of a run to be consecutive. The index counts from 0 and is not checked
// here, so callers check their number first.
InvoiceField fieldAt(InvoiceField first, int index) {
    return static_cast<InvoiceField>(static_cast<int>(first) + index);
}

int checkedLine(int line) {
    if (line < 1 || line > kInvoiceLines) {
        throw std::out_of_range("no invoice line " + std::to_string(line));
    }
    return line;
}

int checked(int value, int highest, const char* what) {
    if (value < 1 || value > highest) throw std::out_of_range(std::string("no ") + what);
    return value;
}

int salesField(int line) {
    return static_cast<int>(InvoiceField::kFirstSalesLine) + checkedLine(line) - 1;
}

int returnField(int line) {
    return static_cast<int>(InvoiceField::kFirstReturnLine) + checkedLine(line) - 1;
}

// Tax flag 1-7: fee kinds 1-5, then the two other charges.
bool taxable(const InvoiceRecord& invoice, int flag) {
    // Anything but 'N' counts as taxable, a blank flag included.
    return invoice.text(InvoiceField::kTaxFlags)[static_cast<std::size_t>(flag - 1)] != kNotTaxable;
}

struct ItemRange {
    long highest;  // the last item number of the range
    ItemKind kind;
    long firstNumber;  // the item number of record 1
};

// Must stay ascending, since locateItem takes the first range that reaches the number; each
// firstNumber is one past the previous highest.
constexpr ItemRange kItemRanges[] = {
    {500, ItemKind::kPlayer, 1},
    {1000, ItemKind::kMisc, 501},
    {18000, ItemKind::kMovie, 1001},
};
constexpr long kFirstMerchNumber = 18001;

}  // namespace

int linesUsed(const InvoiceRecord& invoice) {
    // Clamped so that a loop over the lines used stays within what checkedLine accepts, whatever
    // the record holds.
    return static_cast<int>(
        std::clamp<std::int64_t>(invoice.whole(InvoiceField::kLinesUsed), 0, kInvoiceLines));
}

InvoiceStatus invoiceStatus(const InvoiceRecord& invoice) {
    const std::string_view status = invoice.trimmed(InvoiceField::kStatus);
    if (status == "I") return InvoiceStatus::kAllIn;
    if (status == "V") return InvoiceStatus::kVoided;
    if (status == "S") return InvoiceStatus::kPartlyIn;
    // Any other status, blank included, counts as all out.
    return InvoiceStatus::kAllOut;
}

Payment payment(const InvoiceRecord& invoice) {
    switch (invoice.text(InvoiceField::kPayment)[0]) {
        case '2':
            return Payment::kCheck;
        case '3':
            return Payment::kBankCard;
        default:
            return Payment::kCash;
    }
}

InvoiceField feeField(int kind) {
    checked(kind, kFeeKinds, "fee kind");
    // Kind 1 has a field of its own; the others form a run, so kind 2 is index 0 and kind 5 index
    // 3.
    return kind == 1 ? InvoiceField::kLateFees : fieldAt(InvoiceField::kFirstExtraFee, kind - 2);
}

bool feeTaxable(const InvoiceRecord& invoice, int kind) {
    return taxable(invoice, checked(kind, kFeeKinds, "fee kind"));
}

InvoiceField otherChargeNameField(int charge) {
    return fieldAt(InvoiceField::kFirstOtherChargeName,
                   checked(charge, kOtherCharges, "other charge") - 1);
}

InvoiceField otherChargeAmountField(int charge) {
    return fieldAt(InvoiceField::kFirstOtherChargeAmount,
                   checked(charge, kOtherCharges, "other charge") - 1);
}

bool otherChargeTaxable(const InvoiceRecord& invoice, int charge) {
    // These flags follow those of the fees: charge 1 has flag 6, charge 2 flag 7.
    return taxable(invoice, kFeeKinds + checked(charge, kOtherCharges, "other charge"));
}

SalesLine salesLine(const InvoiceRecord& invoice, int line) {
    return SalesLine::of(invoice, salesField(line));
}

SalesLineEditor salesLine(InvoiceRecord& invoice, int line) {
    return SalesLineEditor::of(invoice, salesField(line));
}

ReturnLine returnLine(const InvoiceRecord& invoice, int line) {
    return ReturnLine::of(invoice, returnField(line));
}

ReturnLineEditor returnLine(InvoiceRecord& invoice, int line) {
    return ReturnLineEditor::of(invoice, returnField(line));
}

bool stillOut(const ReturnLine& line) {
    // Only the first two characters of the return date decide: "00" means still out.
    return readWhole(line.text(ReturnLineField::kReturnDate).substr(0, 2)) == 0;
}

std::optional<ItemLocation> locateItem(long itemNumber) {
    if (itemNumber < 1) return std::nullopt;
    for (const ItemRange& range : kItemRanges) {
        if (itemNumber <= range.highest) {
            // Item 750 is past 500 but within 1000, so it is kMisc, record 750 - 501 + 1 = 250.
            return ItemLocation{range.kind, itemNumber - range.firstNumber + 1};
        }
    }
    // No upper limit: every number from 18001 on is merchandise, 18001 being record 1.
    return ItemLocation{ItemKind::kMerch, itemNumber - kFirstMerchNumber + 1};
}

std::string_view kindText(ItemKind kind) {
    switch (kind) {
        case ItemKind::kPlayer:
            return "PLR";
        case ItemKind::kMisc:
            return "MISC";
        case ItemKind::kMovie:
            return "MOV";
        case ItemKind::kMerch:
            return "MERCH";
    }
    throw std::invalid_argument("no such item kind");
}

// The header shares the invoice layout: the cashier field carries the mark, the membership fee
// field the count.
bool holdsInvoices(const InvoiceRecord& header) {
    return header.text(InvoiceField::kCashier) == kInvoicesMark;
}

long invoiceCount(const InvoiceRecord& header) {
    return static_cast<long>(header.whole(InvoiceField::kMembershipFee));
}

// Sets just these two fields in memory; writeInvoiceHeader puts them on file.
void markHeader(InvoiceRecord& header, long count) {
    header.setText(InvoiceField::kCashier, kInvoicesMark);
    header.setNumber(InvoiceField::kMembershipFee, static_cast<double>(count));
}

bool openDayInvoices(DataFiles& files, std::string_view dateText, OpenMode mode) {
    const std::optional<std::string> name = files::invoiceFile(dateText);
    // Without a name nothing is opened, and the slot keeps the file it had.
    if (!name) return false;
    files.open(slot::kInvoices, *name, InvoiceRecord::kLength, mode);
    return true;
}

std::optional<long> invoicesOnFile(DataFiles& files, std::string_view dateText) {
    if (!openDayInvoices(files, dateText)) return std::nullopt;
    InvoiceRecord header;
    readInvoiceHeader(files, header);
    // An unmarked header gives no count, which differs from a marked one counting 0. The day's
    // file stays open either way.
    if (!holdsInvoices(header)) return std::nullopt;
    return invoiceCount(header);
}

void readInvoiceHeader(DataFiles& files, InvoiceRecord& header) {
    files.read(slot::kInvoices, kHeaderRecord, header.mutableBytes());
}

void writeInvoiceHeader(DataFiles& files, const InvoiceRecord& header) {
    files.write(slot::kInvoices, kHeaderRecord, header.bytes());
}

long invoiceRecordNumber(long k) {
    return kHeaderRecord + k;
}

void readInvoice(DataFiles& files, long k, InvoiceRecord& invoice) {
    // Record 0 would be the header read as an invoice, so a number below 1 gives a blank invoice
    // instead.
    if (k < 1) {
        invoice.fill(field_text::kBlank);
        return;
    }
    files.read(slot::kInvoices, invoiceRecordNumber(k), invoice.mutableBytes());
}

void writeInvoice(DataFiles& files, long k, const InvoiceRecord& invoice) {
    // Unlike readInvoice this throws, as invoice 0 would overwrite the header.
    if (k < 1) throw std::out_of_range("no invoice " + std::to_string(k));
    files.write(slot::kInvoices, kHeaderRecord + k, invoice.bytes());
}

}  // namespace reelkeep::data
