// A day invoice file as the rentals program, a crash or a damaged disk may
// leave it: its header and every invoice read, every line and charge of an
// invoice is reached through its own place, every item number names one
// kind of item (or none), and the tool's check of the day files goes through.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/invoices.h"
#include "data/items.h"
#include "data/stock.h"
#include "fuzz_support.h"
#include "platform/run_error.h"
#include "tools/check_invoices.h"

using namespace reelkeep;
using data::InvoiceRecord;

namespace {

constexpr std::string_view kDay = "01-02-2026";
// Enough invoices to reach every one an input of a few kilobytes holds.
constexpr long kMostInvoices = 64;

void describeLineItem(data::DataFiles& files, const data::SalesLine& line) {
    const long number = static_cast<long>(line.whole(data::SalesLineField::kItemNumber));
    const std::optional<data::ItemLocation> item = data::locateItem(number);
    fuzz::require(item.has_value() == (number >= 1), "an item number from 1 on names an item");
    try {
        const data::ItemDescription description = data::describeItem(files, number);
        fuzz::require(
            item ? description.kind == data::kindText(item->kind) : description.kind.empty(),
            "an item is described as its kind");
    } catch (const platform::RunError& error) {
        // An item record beyond any file's reach is the error screen's
        // bad record number, never a read at a wrong place.
        fuzz::require(error.code() == platform::kBadRecordNumber, "only a wild item number fails");
    }
}

void readInvoiceParts(data::DataFiles& files, const InvoiceRecord& invoice) {
    const int lines = data::linesUsed(invoice);
    fuzz::require(lines >= 0 && lines <= data::kInvoiceLines, "lines used are 0-10");
    (void)data::invoiceStatus(invoice);
    (void)data::payment(invoice);
    for (int kind = 1; kind <= data::kFeeKinds; ++kind) (void)data::feeTaxable(invoice, kind);
    for (int charge = 1; charge <= data::kOtherCharges; ++charge)
        (void)data::otherChargeTaxable(invoice, charge);
    for (int line = 1; line <= lines; ++line) {
        describeLineItem(files, data::salesLine(invoice, line));
        (void)data::stillOut(data::returnLine(invoice, line));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFileSystem& directory = fuzz::memoryFiles();
    directory.clear();
    const std::string_view dayFile(reinterpret_cast<const char*>(data), size);
    directory.put(*data::files::invoiceFile(kDay), dayFile);
    for (std::string_view name : {data::files::kMovies, data::files::kTitles, data::files::kPlayers,
                                  data::files::kMisc, data::files::kMerch})
        directory.put(name, "");

    fuzz::DirectoryCheck check;
    data::openItemFiles(check.files);
    if (const std::optional<long> count = data::invoicesOnFile(check.files, kDay)) {
        InvoiceRecord invoice;
        data::readInvoice(check.files, 0, invoice);
        fuzz::require(invoice.raw() == InvoiceRecord().raw(), "invoice 0 reads as a blank one");
        for (long k = 1; k <= std::min(*count, kMostInvoices); ++k) {
            data::readInvoice(check.files, k, invoice);
            readInvoiceParts(check.files, invoice);
        }
    }
    check.files.closeAll();
    (void)tools::checkDayFiles(check.context);
    return 0;
}
