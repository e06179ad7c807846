/*
 * Reads day invoice files one after another through a single slot and notes what is wrong in them,
 * keeping the store and customer of each checked invoice for the caller. The header is read first:
 * it decides whether the file holds invoices and how many to read, and a bad count is replaced
 * before the loop. Item numbers are judged against the stock sizes in the context, which must be
 * filled in beforehand.
 */
#include "tools/check_invoices.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "data/customers.h"
#include "data/invoices.h"
#include "data/number_text.h"
#include "data/record_file.h"

namespace reelkeep::tools {

namespace {

using data::InvoiceField;

std::string capitals(std::string text) {
    // toupper is undefined for a negative char, so each one goes in as unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// MM-DD-YY.INV, in any letter case.
bool isDayFileName(const std::string& name) {
    // Eight characters of date and four of extension make twelve. Only the shape counts:
    // "99-99-99.inv" passes.
    const std::string upper = capitals(name);
    if (upper.size() != 12 || !upper.ends_with(".INV")) return false;
    for (std::size_t i = 0; i < 8; ++i) {
        const bool dash = i == 2 || i == 5;
        if (dash ? upper[i] != '-' : !data::isDigit(upper[i])) return false;
    }
    return true;
}

// The records an item number can name, by kind.
long recordsOfKind(const StockFacts& stock, data::ItemKind kind) {
    // A movie is measured against copyRecords, not titleRecords. fileOfKind must keep the same
    // pairing, as one finding quotes both.
    switch (kind) {
        case data::ItemKind::kPlayer:
            return stock.playerRecords;
        case data::ItemKind::kMisc:
            return stock.miscRecords;
        case data::ItemKind::kMovie:
            return stock.copyRecords;
        case data::ItemKind::kMerch:
            return stock.merchRecords;
    }
    return 0;
}

std::string_view fileOfKind(data::ItemKind kind) {
    switch (kind) {
        case data::ItemKind::kPlayer:
            return data::files::kPlayers;
        case data::ItemKind::kMisc:
            return data::files::kMisc;
        case data::ItemKind::kMovie:
            return data::files::kMovies;
        case data::ItemKind::kMerch:
            return data::files::kMerch;
    }
    return {};
}

std::string lineLabel(std::string_view kind, int line) {
    return std::string(kind) + " line " + std::to_string(line);
}

void checkSalesLine(CheckContext& context, FieldCheck& check, const data::SalesLine& sales,
                    int line) {
    const int field = static_cast<int>(InvoiceField::kFirstSalesLine) + line - 1;
    auto fault = [&](const std::string& what) {
        check.fieldFault(field, lineLabel("sales", line), what);
    };
    const std::string_view itemText = sales.text(data::SalesLineField::kItemNumber);
    const long item = static_cast<long>(sales.whole(data::SalesLineField::kItemNumber));
    const std::optional<data::ItemLocation> location = data::locateItem(item);
    // A blank is refused here too, as isNumberText does not accept one. Past this test location is
    // set, so the branch below can dereference it.
    if (!isNumberText(itemText) || !location) {
        fault("item number " + quoted(itemText) + " names no item");
    } else if (location->record > recordsOfKind(context.stock, location->kind)) {
        fault("item " + std::to_string(item) + " is record " + std::to_string(location->record) +
              " of " + std::string(fileOfKind(location->kind)) + ", which holds only " +
              std::to_string(recordsOfKind(context.stock, location->kind)) + " records");
    }
    if (const auto charge = sales.text(data::SalesLineField::kCharge); !isNumberOrBlank(charge))
        fault("charge " + quoted(charge) + " is no number");
    if (const auto due = sales.text(data::SalesLineField::kDueDate);
        !context.calendar.isDateOrBlank(due))
        fault("due date " + quoted(due) + " is no date");
}

void checkReturnLine(CheckContext& context, FieldCheck& check, const data::ReturnLine& back,
                     int line) {
    const int field = static_cast<int>(InvoiceField::kFirstReturnLine) + line - 1;
    auto fault = [&](const std::string& what) {
        check.fieldFault(field, lineLabel("return", line), what);
    };
    // A line still out is let off. Any other is held to isDate, not to isDateOrBlank as the due
    // date is.
    if (const auto date = back.text(data::ReturnLineField::kReturnDate);
        !data::stillOut(back) && !context.calendar.isDate(date))
        fault("return date " + quoted(date) + " is no date");
    for (auto amount :
         {data::ReturnLineField::kTaxAtCheckIn, data::ReturnLineField::kFeesAtCheckIn,
          data::ReturnLineField::kReceivedAtCheckIn, data::ReturnLineField::kReceivedAtCheckOut,
          data::ReturnLineField::kDeposit}) {
        const auto text = back.text(amount);
        if (!isNumberOrBlank(text)) fault("amount " + quoted(text) + " is no number");
    }
}

void checkInvoice(CheckContext& context, FieldCheck& check, const data::InvoiceRecord& invoice) {
    // A blank reads as 0 and so fails both ranges from 1: an invoice must name a store and a
    // customer.
    check.code(3, "store", invoice.text(InvoiceField::kStore), 1, 4);
    check.code(4, "customer", invoice.text(InvoiceField::kCustomer), 1,
               data::kHighestCustomerNumber);
    check.number(5, "membership fee", invoice.text(InvoiceField::kMembershipFee));
    static constexpr int kAmountFields[] = {20, 21, 22, 23, 24, 27, 28, 29, 30, 31, 32, 33, 34, 35};
    for (int field : kAmountFields) check.number(field, "amount", invoice.text(field));
    check.code(37, "lines used", invoice.text(InvoiceField::kLinesUsed), 0, data::kInvoiceLines);
    // Lines past the used ones are not looked at and give no finding.
    for (int line = 1; line <= data::linesUsed(invoice); ++line) {
        checkSalesLine(context, check, data::salesLine(invoice, line), line);
        checkReturnLine(context, check, data::returnLine(invoice, line), line);
    }
}

using InvoiceScan = data::RecordScan<data::InvoiceRecord>;

DayFile checkDayFile(CheckContext& context, InvoiceScan& scan, const std::string& name) {
    DayFile day;
    data::DataFiles& files = context.files;
    files.open(data::slot::kInvoices, name, data::InvoiceRecord::kLength,
               data::OpenMode::kReadOnly);
    checkWholeRecords(context, data::slot::kInvoices, name, data::InvoiceRecord::kLength);
    const long records = files.recordCount(data::slot::kInvoices);
    data::InvoiceRecord record;
    data::readInvoiceHeader(files, record);
    day.holdsInvoices = data::holdsInvoices(record);
    // A file without the mark still gets its entry, with no invoices, and its count is not judged.
    if (!day.holdsInvoices) {
        files.close(data::slot::kInvoices);
        return day;
    }

    FieldCheck header(context, name, 1);
    const auto countText = record.text(InvoiceField::kMembershipFee);
    long count = data::invoiceCount(record);
    if (!isNumberText(countText) || count < 0) {
        header.fieldFault(5, "number of invoices", quoted(countText) + " is no count");
        // With no usable count the loop below checks no invoice, and the file's list stays empty.
        count = 0;
    } else if (count > records - 1) {
        // The header takes one record, so 10 records hold at most 9 invoices: a count of 12 is
        // noted and 9 are checked. The max gives 0 instead of -1 for a file of no records.
        header.fault("counts " + std::to_string(count) + " invoices, but the file holds " +
                     std::to_string(std::max(records - 1, 0L)));
        count = std::max(records - 1, 0L);
    }
    // The scan comes from the file before, read through the same slot, so it must drop what it
    // holds before this file's records are asked for.
    scan.forget();
    for (long k = 1; k <= count; ++k) {
        scan.read(data::invoiceRecordNumber(k), record);
        FieldCheck check(context, name, data::invoiceRecordNumber(k), k);
        checkInvoice(context, check, record);
        // Added for a faulty invoice as well, since a gap would shift the later ones from their
        // place at k - 1.
        day.invoices.push_back({static_cast<long>(record.whole(InvoiceField::kStore)),
                                static_cast<long>(record.whole(InvoiceField::kCustomer))});
    }
    files.close(data::slot::kInvoices);
    return day;
}

}  // namespace

std::vector<std::string> dayFileNames(const data::DataFiles& files) {
    platform::FileSystem& fileSystem = files.fileSystem();
    std::vector<std::string> names;
    for (std::string& name : fileSystem.list(files.directory())) {
        // The name is tested first, so the status is asked only for fitting names; it keeps out a
        // directory named like a day file.
        if (isDayFileName(name) && fileSystem.status(files.fullName(name)).isFile())
            names.push_back(std::move(name));
    }
    // This is the order of the text, not of time: "01-05-90.INV" comes before "12-21-88.INV". It
    // also settles which of two names differing in case is read last.
    std::sort(names.begin(), names.end());
    return names;
}

DayFiles checkDayFiles(CheckContext& context, std::span<const std::string> names) {
    DayFiles days;
    // One scan for all the files, so that its runs' memory is taken once.
    InvoiceScan scan(context.files, data::slot::kInvoices);
    for (const std::string& name : names) {
        // The right side of the assignment runs first, so a file that cannot be read adds no entry
        // to days, and the files after it are still checked.
        checkGuarded(context, name,
                     [&] { days[capitals(name)] = checkDayFile(context, scan, name); });
    }
    return days;
}

DayFiles checkDayFiles(CheckContext& context) {
    return checkDayFiles(context, dayFileNames(context.files));
}

}  // namespace reelkeep::tools
