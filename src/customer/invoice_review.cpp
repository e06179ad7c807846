// The invoice review of editor page 2: one of the customer's last three
// invoices, read from its day's invoice file, on two screen pages: the
// lines, charges and totals, then what came back when and what it cost.

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/ask.h"
#include "common/dates.h"
#include "common/fixed_text.h"
#include "common/picture.h"
#include "common/screen.h"
#include "customer/editor.h"
#include "customer/editor_frame.h"
#include "customer/program.h"
#include "data/company_file.h"
#include "data/customers.h"
#include "data/invoices.h"
#include "data/items.h"
#include "data/number_text.h"
#include "platform/glyphs.h"

namespace reelkeep::customer {

using common::FieldKind;

namespace {

using common::leftIn;
using common::part;
using common::rightIn;

namespace glyph = platform::glyph;

using data::InvoiceField;
using data::InvoiceRecord;
using data::ReturnLineField;
using data::SalesLineField;
namespace pair = common::pair;

constexpr std::string_view kTune = "T255 L14 O3 MB CDE";
constexpr double kHighestLateHours = 9999;
constexpr int kFooterRow = 24;
constexpr std::size_t kScreenColumns = 80;

// A stored amount or count; one no picture can show (a damaged field)
// counts as 0.
template <typename Fields, typename Field>
double valueOf(const Fields& record, Field field) {
    return shownValue(record.text(field));
}

std::string text(double value) {
    return data::numberText(value);
}

std::string amount(double value) {
    return common::formatPicture("####.##", {value});
}

std::string picture(std::string_view layout, double value) {
    return common::formatPicture(layout, {value});
}

// Amounts are reals: anything within a thousandth of 0 counts as none.
bool nearZero(double value) {
    return value > -0.001 && value < 0.001;
}

std::string singleLines(std::initializer_list<int> groups) {
    std::string line;
    for (int width : groups) {
        if (!line.empty()) line += ' ';
        line.append(static_cast<std::size_t>(width), glyph::kSingleHorizontal);
    }
    return line;
}

// A line starting at a column of the screen.
std::string at(int column, std::string_view text) {
    return std::string(static_cast<std::size_t>(std::max(column, 1) - 1), ' ') + std::string(text);
}

std::string statusText(const InvoiceRecord& invoice) {
    switch (data::invoiceStatus(invoice)) {
        case data::InvoiceStatus::kAllIn:
            return "(CHECKED IN)";
        case data::InvoiceStatus::kVoided:
            return "(VOIDED)";
        case data::InvoiceStatus::kPartlyIn:
            return "(PARTIALLY IN)";
        case data::InvoiceStatus::kAllOut:
            break;
    }
    return "(CHECKED OUT)";
}

// The texts after the cashier line that say how the invoice was paid; a
// sale paid in full without any money taken shows both kinds.
std::vector<std::string> paymentTexts(const InvoiceRecord& invoice) {
    const auto n = [&](InvoiceField field) { return valueOf(invoice, field); };
    const double cashReceived = n(InvoiceField::kAccountPayments) +
                                n(InvoiceField::kLateFeePayments) + n(InvoiceField::kDeposits);
    const double invoiceTotal = n(InvoiceField::kMembershipFee) + n(InvoiceField::kTotalRentals) +
                                n(InvoiceField::kTotalSales) + n(InvoiceField::kTotalFees) +
                                n(InvoiceField::kSalesTax);
    const data::Payment payment = data::payment(invoice);
    const std::string_view by = payment == data::Payment::kCheck      ? "CHECK"
                                : payment == data::Payment::kBankCard ? "BANK CARD"
                                                                      : "CASH";
    std::vector<std::string> texts;
    const bool paidInFull = nearZero(n(InvoiceField::kAccountPayments) - invoiceTotal);
    if (paidInFull) texts.push_back(by == "CASH" ? "(CASH SALE)" : "(" + std::string(by) + ")");
    if (!paidInFull && cashReceived != 0)
        texts.push_back("(ACCOUNT TRANSACTION/" + std::string(by) + ")");
    if (cashReceived == 0) texts.emplace_back("(ACCOUNT TRANSACTION)");
    return texts;
}

std::string unitText(char unit) {
    switch (unit) {
        case 'R':
            return "LEND";
        case 'S':
            return "SALE";
        case 'C':
            return "CRDT";
        default:
            return text(data::readNumber(std::string_view(&unit, 1))) + "  ";
    }
}

// What became of the item; a character the rentals program never writes
// is shown as it is.
std::string itemStatusText(char status) {
    switch (status) {
        case 'I':
            return "IN";
        case 'O':
            return "OUT";
        case 'o':
            return "SELL";
        case 'i':
            return "SOLD";
        default:
            return std::string(1, status);
    }
}

std::string halfDayText(char halfDay) {
    if (halfDay == 'P') return "PM";
    if (halfDay == 'A') return "AM";
    return std::string(1, halfDay);
}

char firstOf(std::string_view field) {
    return field.empty() ? ' ' : field.front();
}

class InvoiceReview {
  public:
    InvoiceReview(CustomerProgram& program, int invoiceCount)
        : program_(program), block_(program.block()), invoiceCount_(invoiceCount) {}

    void run() {
        program_.editor.invoiceReturn = true;
        const std::optional<int> which = askWhich();
        if (!which) return;
        const std::string& date = program_.work.b[data::lastInvoiceDateField(*which)];
        const std::optional<long> onFile = data::invoicesOnFile(program_.files, date);
        if (!onFile) {
            program_.beep();
            program_.write(13, 46, "NO INVOICES ON FILE FOR " + date + ".", pair::kCursor);
            program_.pauseForMessage(3);
            return;
        }
        date_ = date;
        dayCount_ = *onFile;
        weekday_ = common::weekday(block_, date).abbreviation;
        number_ = static_cast<long>(
            data::readWhole(program_.work.b[data::lastInvoiceNumberField(*which)]));
        // Enter goes on through the screenfuls of a page that is longer
        // than the screen before it turns to the other page.
        int page = 1;
        int part = 0;
        for (;;) {
            const int parts = show(page, part);
            if (!waitForPageKey()) return;
            if (++part == parts) {
                part = 0;
                page = 3 - page;
            }
        }
    }

  private:
    // Which of the last invoices (1 = the most recent); nothing on Esc.
    std::optional<int> askWhich() {
        const std::string count = text(invoiceCount_);
        program_.write(13, 46, "Enter invoice to review (1-" + count + "): ", pair::kNormal);
        const auto answer = common::askField(program_.fieldEditor,
                                             {.kind = FieldKind::WholeNumber,
                                              .row = 13,
                                              .column = 76,
                                              .smallest = 1,
                                              .largest = static_cast<double>(invoiceCount_),
                                              .initialText = "1",
                                              .movingBackward = &program_.editor.movingBackward});
        if (!answer) return std::nullopt;
        if (answer->empty()) return 1;
        return std::clamp(static_cast<int>(data::readWhole(*answer)), 1, invoiceCount_);
    }

    // True for Enter (the other page), false for Esc (back to page 2).
    bool waitForPageKey() {
        return common::waitForKey(program_.frame, {platform::kEnter, platform::kEsc}) ==
               platform::kEnter;
    }

    // Shows screenful `part` of the page; returns how many the page takes.
    int show(int page, int part) {
        data::openItemFiles(program_.files);
        common::setPair(program_.frame, pair::kNormal);
        program_.video().clearScreen();
        data::readInvoice(program_.files, number_, invoice_);
        rows_.clear();
        header();
        const std::size_t headerRows = rows_.size();
        if (page == 1) {
            itemsPage();
        } else {
            returnsPage();
        }
        line(std::string(79, glyph::kDoubleHorizontal));
        // Rows 24 and 25 hold the footer. An invoice of many lines and
        // charges would scroll its header away and hide its total under the
        // footer, so a longer page goes on in further screenfuls, each under
        // the header.
        const std::span<const std::string> rows(rows_);
        const std::span<const std::string> body = rows.subspan(headerRows);
        const std::size_t perScreen = kFooterRow - 1 - headerRows;
        const int parts = static_cast<int>((body.size() + perScreen - 1) / perScreen);
        part = std::min(part, parts - 1);
        const std::size_t start = perScreen * static_cast<std::size_t>(part);
        for (const std::string& row : rows.first(headerRows)) print(row);
        for (const std::string& row : body.subspan(start, std::min(perScreen, body.size() - start)))
            print(row);
        if (block_.soundSwitch != "OFF") program_.frame.console.speaker.play(kTune);
        footer(page, part + 1 < parts);
        return parts;
    }

    // ---- Both pages ---------------------------------------------------------

    void header() {
        const auto& inv = invoice_;
        const std::string doubleLine(79, glyph::kDoubleHorizontal);
        line(doubleLine);
        line("Inv. No. " + text(static_cast<double>(number_)) + " of " +
             text(static_cast<double>(dayCount_)) + "     " + date_ + " (" + weekday_ + ")     " +
             std::string(inv.text(InvoiceField::kTime)) + " " +
             std::string(inv.trimmed(InvoiceField::kHalfDay)) + "    " + statusText(inv));
        line(doubleLine);
        line(customerLine());
        const std::vector<std::string> payments = paymentTexts(inv);
        line("Cashier: " + std::string(inv.text(InvoiceField::kCashier)) + "   Salesperson: " +
             std::string(inv.text(InvoiceField::kSalesperson)) + "   " + payments.front());
        for (std::size_t i = 1; i < payments.size(); ++i) line(payments[i]);
        line(common::formatPicture(
            std::string("CASH RECVD ") + std::string(2, glyph::kSingleHorizontal) +
                " ACCT PMTS: ####.##   LATE FEE PMTS: ####.##   DEPOSITS: ####.##",
            {valueOf(inv, InvoiceField::kAccountPayments),
             valueOf(inv, InvoiceField::kLateFeePayments), valueOf(inv, InvoiceField::kDeposits)}));
        line({});
    }

    // The invoice's customer, read from the customer file of the store the
    // invoice names. The editor's own store stays the current store: the
    // customer being edited is written back to its own store's files, never
    // to those of a store an invoice happens to name.
    std::string customerLine() {
        const auto& inv = invoice_;
        const std::string store(inv.text(InvoiceField::kStore));
        const double number = valueOf(inv, InvoiceField::kCustomer);
        data::CustomerRecordA customer;
        if (store >= "1" && store <= "4" && number >= 1 && number <= data::kHighestCustomerNumber) {
            data::CustomerFiles(program_.files, store).readA(static_cast<long>(number), customer);
            const std::string& current = program_.state.storeText;
            if (!current.empty() && current != store) program_.storeFiles().openA();
        }
        using data::CustomerA;
        return "Patr: " + store + "-" + text(number) + "  " +
               std::string(customer.trimmed(CustomerA::kCardHolderName)) + " " +
               std::string(customer.trimmed(CustomerA::kLastName)) +
               "  HOME: " + std::string(customer.trimmed(CustomerA::kHomePhone)) +
               "  WK: " + std::string(customer.trimmed(CustomerA::kWorkPhone)) + "  TERMINAL #" +
               std::string(inv.text(InvoiceField::kTerminal));
    }

    void footer(int page, bool more) {
        program_.write(kFooterRow, 66, " PAGE " + text(page) + " OF 2 ", pair::kEditing);
        const std::string press =
            more ? "Press [ENTER] to view the rest of Page " + text(page) + "..."
                 : "Press [ENTER] to view Page " + text(3 - page) + "...";
        program_.write(kFooterRow, 1, press, pair::kNormal);
        program_.write(kFooterRow, 1 + static_cast<int>(press.size()),
                       std::string(1, glyph::kFullBlock), pair::kCursor);
        program_.write(kFooterRow + 1, 1, "(Press [Esc] to exit.)", pair::kNormal);
    }

    // The item number, kind and description that both pages begin a line
    // with, the description cut to the page's width.
    std::string itemColumns(const data::SalesLine& sale, std::size_t descriptionWidth) {
        const long item = static_cast<long>(sale.whole(SalesLineField::kItemNumber));
        const data::ItemDescription described = data::describeItem(program_.files, item);
        return rightIn(text(static_cast<double>(item)), 5) + " " + leftIn(described.kind, 5) + " " +
               leftIn(described.description, descriptionWidth);
    }

    // ---- Page 1: lines, charges, totals ---------------------------------------

    void itemsPage() {
        const auto& inv = invoice_;
        line("   NO DESCRIPTION                         STAT UNIT  DUE DATE  DUE TIME  CHARGE");
        line(singleLines({5, 35, 4, 4, 10, 8, 7}));
        for (int k = 1; k <= data::linesUsed(inv); ++k) {
            const data::SalesLine sale = data::salesLine(inv, k);
            line(itemColumns(sale, 29) + " " +
                 leftIn(itemStatusText(firstOf(sale.text(SalesLineField::kItemStatus))), 4) + " " +
                 leftIn(unitText(firstOf(sale.text(SalesLineField::kUnit))), 4) + " " +
                 leftIn(sale.text(SalesLineField::kDueDate), 10) + " " +
                 leftIn(sale.text(SalesLineField::kDueTime), 5) + " " +
                 leftIn(halfDayText(firstOf(sale.text(SalesLineField::kDueHalfDay))), 2) + " " +
                 amount(valueOf(sale, SalesLineField::kCharge)));
        }
        const double fee = valueOf(inv, InvoiceField::kMembershipFee);
        if (fee != 0)
            line("            MEMBERSHIP FEE     " + std::string(16, ' ') +
                 picture("                         ####.##", fee));
        line(at(73, std::string(7, glyph::kSingleHorizontal)));
        const double rentals = valueOf(inv, InvoiceField::kTotalRentals);
        const double sales = valueOf(inv, InvoiceField::kTotalSales);
        line(at(55, "     TOTAL SALES: " + amount(sales + fee)));
        line(at(55, "   TOTAL RENTALS: " + amount(rentals)));
        const double lateFees = valueOf(inv, InvoiceField::kLateFees);
        if (!nearZero(lateFees)) line(at(60, "  LATE FEES: " + amount(lateFees)));
        for (int kind = 2; kind <= data::kFeeKinds; ++kind)
            chargeLine(block_.companySettings[data::company::feeKindNameEntry(kind)],
                       data::feeTaxable(inv, kind), valueOf(inv, data::feeField(kind)));
        for (int charge = 1; charge <= data::kOtherCharges; ++charge)
            chargeLine(inv.trimmed(data::otherChargeNameField(charge)),
                       data::otherChargeTaxable(inv, charge),
                       valueOf(inv, data::otherChargeAmountField(charge)));
        const double subTotal = fee + rentals + sales + valueOf(inv, InvoiceField::kTotalFees);
        const double tax = valueOf(inv, InvoiceField::kSalesTax);
        line(at(55, "       SUB-TOTAL: " + amount(subTotal)));
        line(at(55, "       SALES TAX: " + amount(tax)));
        line(at(55, "           TOTAL: " + amount(subTotal + tax)));
    }

    // A fee or other charge, its name and tax text ending at column 70.
    void chargeLine(std::string_view name, bool taxable, double value) {
        if (nearZero(value)) return;
        const std::string label = std::string(name) + (taxable ? " (TAXABLE)" : " (NON-TAXABLE)");
        line(at(71 - static_cast<int>(label.size()), label + ": " + amount(value)));
    }

    // ---- Page 2: returns ----------------------------------------------------

    void returnsPage() {
        const auto& inv = invoice_;
        line(" ITEM                      DATE     TIME  HRS   FEES   TAX   IN $  OUT $  DEPST");
        line("   NO DESCRIPTION   CA TR    IN       IN LATE  CHRGD CHRGD  RECVD  RECVD  RECVD");
        line(singleLines({5, 13, 2, 2, 5, 8, 4, 6, 5, 6, 6, 6}));
        for (int k = 1; k <= data::linesUsed(inv); ++k) {
            const data::SalesLine sale = data::salesLine(inv, k);
            const data::ReturnLine back = data::returnLine(inv, k);
            const std::string item = itemColumns(sale, 7);
            if (data::stillOut(back)) {
                line(item + " (STILL OUT)");
                continue;
            }
            const auto located =
                data::locateItem(static_cast<long>(sale.whole(SalesLineField::kItemNumber)));
            const bool merchandise = located && located->kind == data::ItemKind::kMerch;
            const double hours = merchandise ? 0 : lateHours(sale, back);
            const char halfDay = firstOf(back.text(ReturnLineField::kReturnHalfDay));
            line(item + " " + picture("##", valueOf(back, ReturnLineField::kCa)) + " " +
                 picture("##", valueOf(back, ReturnLineField::kTr)) + " " +
                 leftIn(back.text(ReturnLineField::kReturnDate), 5) + " " +
                 leftIn(back.trimmed(ReturnLineField::kReturnTime), 5) + " " +
                 (halfDay == 'A'   ? "AM"
                  : halfDay == 'P' ? "PM"
                                   : "  ") +
                 " " + picture("####", hours) + " " +
                 picture("###.##", valueOf(back, ReturnLineField::kFeesAtCheckIn)) + " " +
                 picture("##.##", valueOf(back, ReturnLineField::kTaxAtCheckIn)) + " " +
                 picture("###.##", valueOf(back, ReturnLineField::kReceivedAtCheckIn)) + " " +
                 picture("###.##", valueOf(back, ReturnLineField::kReceivedAtCheckOut)) + " " +
                 picture("###.##", valueOf(back, ReturnLineField::kDeposit)));
        }
    }

    // Hours from the due moment to the return, 0 to 9999.
    double lateHours(const data::SalesLine& sale, const data::ReturnLine& back) const {
        const double returned = moment(back.text(ReturnLineField::kReturnDate),
                                       back.trimmed(ReturnLineField::kReturnTime),
                                       firstOf(back.text(ReturnLineField::kReturnHalfDay)));
        const double due =
            moment(sale.text(SalesLineField::kDueDate), sale.trimmed(SalesLineField::kDueTime),
                   firstOf(sale.text(SalesLineField::kDueHalfDay)));
        return std::clamp(returned - due, 0.0, kHighestLateHours);
    }

    // A date and 12-hour time as hours since day 1.
    double moment(std::string_view date, std::string_view time, char halfDay) const {
        const double day = common::dayNumber(block_, common::dateSplit(date)).number;
        const common::TimeCheckResult checked = common::timeCheck(block_, time);
        const std::string hours24 = common::to24Hour(
            checked.hourText, checked.minuteText, halfDay == 'A' ? "A.M." : "P.M.", checked.text);
        return day * 24 + data::readNumber(part(hours24, 1, 2)) +
               data::readNumber(checked.minuteText) / 60;
    }

    // One line of the review, kept as the screen rows it takes (a long
    // customer line goes on in the next row) until the screen is put
    // together. Record bytes that the screen would take as a bell or a line
    // end show as blanks, so a damaged record never breaks the layout.
    void line(std::string_view content) {
        std::string shown(content);
        std::replace_if(
            shown.begin(), shown.end(), [](char c) { return c == '\a' || c == '\n' || c == '\r'; },
            ' ');
        std::size_t at = 0;
        do {
            rows_.push_back(shown.substr(at, kScreenColumns));
            at += kScreenColumns;
        } while (at < shown.size());
    }

    void print(std::string_view row) {
        auto& video = program_.video();
        video.print(row);
        video.newLine();
    }

    CustomerProgram& program_;
    const common::HandOffBlock& block_;
    const int invoiceCount_;
    std::string date_;
    long dayCount_ = 0;
    std::string weekday_;
    long number_ = 0;
    InvoiceRecord invoice_;
    std::vector<std::string> rows_;
};

}  // namespace

void runInvoiceReview(CustomerProgram& program, int invoiceCount) {
    if (invoiceCount < 1) return;
    InvoiceReview(program, std::min(invoiceCount, 3)).run();
}

}  // namespace reelkeep::customer
