// The invoice review: choosing one of the last invoices, the day file and
// its mark, the header with the payment texts, the lines, charges and
// totals of page 1, the returns and late hours of page 2, and the keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "customer/editor.h"
#include "customer/program.h"
#include "data/customers.h"
#include "data/invoices.h"
#include "data/items.h"
#include "data/stock.h"
#include "editor_fixture.h"
#include "platform/glyphs.h"

namespace reelkeep::customer {
namespace {

namespace glyph = platform::glyph;

using data::CustomerB;
using data::InvoiceField;
using data::InvoiceRecord;
using data::ReturnLineField;
using data::SalesLineField;
using testing::EditorFixture;
using namespace reelkeep::testing;

// Rules on the screen are 79 columns wide, so tests compare the first 79 columns of a row and
// leave column 80 out.
const std::string kDoubleLine(79, glyph::kDoubleHorizontal);
constexpr const char* kDate = "12-21-1988";  // a Wednesday

// One line of an invoice: what was rented or sold, and what came back.
struct Line {
    std::string item{};
    // R prints as LEND on page 1, S as SALE and C as CRDT, while 2 prints as itself.
    std::string unit = "R";
    std::string charge = "0";
    // Late hours count from this date together with the due time and half day, so a case that
    // leaves the three alone is due 12-23-1988 at 10:00 AM.
    std::string dueDate = "12-23-1988";
    std::string dueTime = "10:00";
    std::string dueHalfDay = "A";
    std::string status = "O";
    std::string returnDate{};  // blank: still out
    std::string returnTime{};
    std::string returnHalfDay{};
};

// Fills the sale half and the return half of line k, counted from 1. Both halves are views into
// the record, so setting their text changes the invoice itself.
void addLine(InvoiceRecord& invoice, int k, const Line& line) {
    auto sale = data::salesLine(invoice, k);
    sale.setText(SalesLineField::kItemNumber, line.item);
    sale.setText(SalesLineField::kUnit, line.unit);
    sale.setText(SalesLineField::kCharge, line.charge);
    sale.setText(SalesLineField::kDueDate, line.dueDate);
    sale.setText(SalesLineField::kDueTime, line.dueTime);
    sale.setText(SalesLineField::kDueHalfDay, line.dueHalfDay);
    sale.setText(SalesLineField::kItemStatus, line.status);
    auto back = data::returnLine(invoice, k);
    back.setText(ReturnLineField::kReturnDate, line.returnDate);
    back.setText(ReturnLineField::kReturnTime, line.returnTime);
    back.setText(ReturnLineField::kReturnHalfDay, line.returnHalfDay);
    invoice.setNumber(InvoiceField::kLinesUsed, k);
}

// An invoice of customer 1 of store 1, checked in, settled in cash with
// nothing to pay: one payment text.
InvoiceRecord invoice(const std::vector<Line>& lines = {}) {
    InvoiceRecord inv;
    inv.setText(InvoiceField::kCashier, "AB1");
    inv.setText(InvoiceField::kSalesperson, "SP2");
    inv.setText(InvoiceField::kStore, "1");
    inv.setText(InvoiceField::kCustomer, "1");
    inv.setText(InvoiceField::kTime, "10:30");
    inv.setText(InvoiceField::kHalfDay, "A.M.");
    inv.setText(InvoiceField::kStatus, "I");
    // This payment of 1 keeps the amount received from being zero. With a blank here, total and
    // received would both be 0, a second payment text would appear, and everything below it would
    // move down one row, away from the rows the other tests expect.
    inv.setText(InvoiceField::kLateFeePayments, "1");
    inv.setText(InvoiceField::kPayment, "1");
    inv.setText(InvoiceField::kTerminal, "3");
    // Stays 0 when no lines are given; otherwise addLine overwrites it with the number of the last
    // line.
    inv.setText(InvoiceField::kLinesUsed, "0");
    for (std::size_t k = 0; k < lines.size(); ++k) addLine(inv, static_cast<int>(k + 1), lines[k]);
    return inv;
}

// Gives each test its own customer and item files. A test writes its day files, queues keys and
// checks on h, and then calls review(), which plays them. The checks therefore run in the middle
// of the review, against the screen at that moment, and anything they capture by reference must
// still exist then.
class ReviewFixture : public EditorFixture {
  public:
    ReviewFixture() {
        // Customer 1 has to be on file before lastInvoices() can set its invoice fields and before
        // review() can open it in the editor.
        fileCustomers(1);
        fileItems();
    }

    // One item of every kind: player 3, miscellaneous item 501, movie 1001
    // (a copy of CASABLANCA) and merchandise 18001.
    void fileItems() {
        data::kPlayerFile.open(setup, data::OpenMode::kCreate);
        data::PlayerRecord player;
        player.setText(data::kDescriptionField, "VCR DELUXE");
        // A player's item number is its record number, here 3. The other kinds are offset: items
        // 501, 1001 and 18001 are each record 1 of their own file.
        data::kPlayerFile.write(setup, 3, player);
        data::kMiscFile.open(setup, data::OpenMode::kCreate);
        data::MiscRecord misc;
        misc.setText(data::kDescriptionField, "HEAD CLEANER");
        data::kMiscFile.write(setup, 1, misc);
        data::kMerchFile.open(setup, data::OpenMode::kCreate);
        data::MerchRecord merch;
        merch.setText(data::kDescriptionField, "POPCORN");
        data::kMerchFile.write(setup, 1, merch);
        data::kTitleFile.open(setup, data::OpenMode::kCreate);
        data::TitleRecord title;
        title.setText(data::TitleField::kTitle, "CASABLANCA");
        data::kTitleFile.write(setup, 1, title);
        data::kCopyFile.open(setup, data::OpenMode::kCreate);
        data::CopyRecord copy;
        // A copy carries no description of its own. This is the record number of its title, so
        // item 1001 leads to copy 1 and from there to title 1, CASABLANCA.
        copy.setText(data::CopyField::kTitle, "1");
        data::kCopyFile.write(setup, 1, copy);
    }

    // The day file of a date holding the invoices, with or without its mark.
    void dayFile(const std::string& date, const std::vector<InvoiceRecord>& invoices,
                 bool marked = true) {
        // The day's file is replaced, so a second call for the same date discards the invoices of
        // the first. A failed open ends this helper but not the test that called it.
        ASSERT_TRUE(data::openDayInvoices(setup, date, data::OpenMode::kReplace));
        InvoiceRecord header;
        // The mark carries the number of invoices, which the header shows as the second number in
        // "3 of 3". Without it the review treats the day as having no invoices, even if records
        // follow.
        if (marked) data::markHeader(header, static_cast<long>(invoices.size()));
        data::writeInvoiceHeader(setup, header);
        // Invoice numbers are record numbers counted from 1, so the first element of the vector is
        // invoice 1.
        for (std::size_t k = 0; k < invoices.size(); ++k)
            data::writeInvoice(setup, static_cast<long>(k + 1), invoices[k]);
        // Frees the slot, so that a test can go on to write the file of another date.
        setup.close(data::slot::kInvoices);
    }

    // Customer 1's last invoices, most recent first: date and number.
    void lastInvoices(const std::vector<std::pair<std::string, std::string>>& invoices) {
        // Dates and numbers sit in two runs of consecutive fields. Entry 0 goes to kInvoiceDate1
        // and kInvoiceNumber1, entry 1 to the field after each, so this relies on the enumerators
        // staying in order, and the list must not be longer than those runs.
        for (std::size_t i = 0; i < invoices.size(); ++i) {
            const int at = static_cast<int>(i);
            setB(1, static_cast<CustomerB>(static_cast<int>(CustomerB::kInvoiceDate1) + at),
                 invoices[i].first);
            setB(1, static_cast<CustomerB>(static_cast<int>(CustomerB::kInvoiceNumber1) + at),
                 invoices[i].second);
        }
    }

    // The one invoice of the day, shown as the customer's most recent.
    void showOnly(const InvoiceRecord& inv) {
        dayFile(kDate, {inv});
        // The number is 1 because the day file holds a single invoice.
        lastInvoices({{kDate, "1"}});
    }

    // Runs the review from page 2 of customer 1; true when it returned.
    bool review(int count = 1) {
        // The editor must have customer 1 loaded first, since the review takes the dates and
        // numbers of the last invoices from that customer's record. The count is how many of them
        // the question offers. An error raised by the review passes through to the test.
        edit(1, 2);
        return h.run([&] { runInvoiceReview(program(), count); });
    }

    // The first row that holds the text, 0 when none does.
    int rowWith(std::string_view text) {
        // Screen rows count from 1, which leaves 0 free to mean that no row matched.
        for (int row = 1; row <= 25; ++row)
            if (h.row(row).find(text) != std::string::npos) return row;
        return 0;
    }
};

// No day file is written: leaving at the question must work before any invoice is looked for.
TEST(InvoiceReview, AsksWhichInvoiceAndEscGoesBackToPage2) {
    ReviewFixture f;
    f.h.then([&] {
        EXPECT_EQ(f.h.text(13, 46, 30), "Enter invoice to review (1-3):");
        // The prompt takes columns 46 to 75, so the block stands at 76 with the offered answer 1
        // after it. That default is why other tests pick the most recent invoice with Enter alone.
        EXPECT_EQ(f.h.text(13, 76, 2), glyph::kFullBlock + std::string("1"));
    });
    f.h.press(F(9));  // no function here
    f.h.press(kEsc);
    EXPECT_TRUE(f.review(3));
    EXPECT_TRUE(f.program().editor.invoiceReturn) << "page 2 repaints its frame";
    // The one bell belongs to F9; Esc is a valid key and stays silent.
    EXPECT_EQ(f.bells(), 1);
}

TEST(InvoiceReview, ChoosesAmongTheLastInvoicesByDateAndNumber) {
    ReviewFixture f;
    InvoiceRecord other = invoice();
    other.setText(InvoiceField::kCashier, "ZZ9");
    // The wanted invoice is the third of its day and has a cashier of its own, so a review that
    // used the wrong date or the wrong number would show AB1 instead of ZZ9.
    f.dayFile("12-20-1988", {invoice(), invoice(), other});
    f.dayFile(kDate, {invoice()});
    f.lastInvoices({{kDate, "1"}, {"12-20-1988", "3"}});
    f.h.type("2").press(kEnter).then([&] {
        // The first 3 is the invoice number from the customer's record, the second the count from
        // the day file's mark. The weekday is worked out from the date.
        EXPECT_EQ(f.h.text(2, 1, 36), "Inv. No. 3 of 3     12-20-1988 (TUE)");
        EXPECT_EQ(f.h.text(5, 1, 12), "Cashier: ZZ9");
    });
    f.h.press(kEsc);
    EXPECT_TRUE(f.review(2));
}

TEST(InvoiceReview, DayWithoutInvoicesOrDateNamingNoFileSaysSo) {
    struct Case {
        std::string date;
        bool file;  // a day file without the mark
    };
    // Each date is exactly ten characters long, blanks included, because the message is compared
    // over 35 columns: 24 for the words, 10 for the date and 1 for the full stop.
    for (const Case& c : {Case{kDate, true}, Case{"          ", false}, Case{"../../1988", false},
                          Case{"12/21/1988", false}}) {
        ReviewFixture f;
        if (c.file) f.dayFile(c.date, {invoice()}, false);
        f.lastInvoices({{c.date, "1"}});
        // Counts the directory entries before the review, to compare with the count afterwards:
        // looking up a day must not leave a new file behind.
        const auto before = std::distance(std::filesystem::directory_iterator(f.dir.path()),
                                          std::filesystem::directory_iterator());
        // One key is enough. After the message the review returns by itself, without waiting for
        // Esc.
        f.h.press(kEnter);
        EXPECT_TRUE(f.review());
        EXPECT_EQ(f.h.text(13, 46, 35), "NO INVOICES ON FILE FOR " + c.date + ".") << c.date;
        EXPECT_EQ(f.h.attributeAt(13, 46), f.h.block().attribute(common::attr::kCursor));
        EXPECT_EQ(f.beeps(), 1) << c.date;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.path()),
                                std::filesystem::directory_iterator()),
                  before)
            << "no file made for " << c.date;
    }
}

// Unlike the dates of the test before, this one is well formed, so the review does try to open its
// file, and the failure reaches the caller as a RunError instead of a message on the screen.
TEST(InvoiceReview, MissingDayFileIsAFileError) {
    ReviewFixture f;
    f.lastInvoices({{kDate, "1"}});
    f.h.press(kEnter);
    try {
        f.review();
        // Reached when the review returns normally; without this line the test would pass although
        // no error was raised.
        ADD_FAILURE() << "no error";
    } catch (const platform::RunError& error) {
        EXPECT_EQ(error.code(), 53);
    }
}

TEST(InvoiceReview, HeaderNamesTheInvoiceItsCustomerAndItsStatus) {
    struct Case {
        std::string status;
        std::string text;
    };
    // The last two cases show that CHECKED OUT covers both O and a blank status.
    for (const Case& c :
         {Case{"I", "(CHECKED IN)"}, Case{"V", "(VOIDED)"}, Case{"S", "(PARTIALLY IN)"},
          Case{"O", "(CHECKED OUT)"}, Case{"", "(CHECKED OUT)"}}) {
        ReviewFixture f;
        InvoiceRecord inv = invoice();
        inv.setText(InvoiceField::kStatus, c.status);
        // The invoice under test is the second of the day, so the header has to read "2 of 2", and
        // reading the first record would show CHECKED IN in every case.
        f.dayFile(kDate, {invoice(), inv});
        f.lastInvoices({{kDate, "2"}});
        f.h.press(kEnter).then([&] {
            EXPECT_EQ(f.h.row(1).substr(0, 79), kDoubleLine);
            // The fixed part takes 55 columns and the status is padded to 25, which makes the full
            // 80. "(VOIDED)" is 8 characters long and gets 17 blanks, so this also shows that
            // nothing else stands on the row.
            EXPECT_EQ(f.h.row(2), "Inv. No. 2 of 2     12-21-1988 (WED)     10:30 A.M.    " +
                                      c.text + std::string(25 - c.text.size(), ' '));
            EXPECT_EQ(f.h.row(3).substr(0, 79), kDoubleLine);
            const std::string patr = "Patr: 1-1  PAT ANAME  HOME: 555-0001  WK:   TERMINAL #3";
            // One column more than the text is compared, so that anything directly after the
            // terminal number is noticed.
            EXPECT_EQ(f.h.text(4, 1, static_cast<int>(patr.size()) + 1), patr + " ");
        });
        f.h.press(kEsc);
        EXPECT_TRUE(f.review());
    }
}

TEST(InvoiceReview, PaymentTextsSayHowTheInvoiceWasSettled) {
    struct Case {
        const char* what;
        std::string accountPayments, lateFeePayments, deposits, payment;
        std::string first, second;  // the texts after the cashier, then the next row
    };
    const std::string mask =
        std::string("CASH RECVD ") + std::string(2, glyph::kSingleHorizontal) + " ACCT PMTS:";
    // The three received amounts are added up and compared with the total of 7.50. If they match,
    // the text names the way of payment alone; 2, 3 or 1 received falls short and gives an account
    // transaction with the way of payment; nothing received gives the account transaction alone. A
    // payment code of X counts as cash.
    for (const Case& c : {
             Case{"paid in full", "7.5", "", "", "1", "(CASH SALE)", mask},
             Case{"by check", "7.5", "", "", "2", "(CHECK)", mask},
             Case{"by card", "7.5", "", "", "3", "(BANK CARD)", mask},
             Case{"on account, card", "2", "", "", "3", "(ACCOUNT TRANSACTION/BANK CARD)", mask},
             Case{"on account, check", "", "", "3", "2", "(ACCOUNT TRANSACTION/CHECK)", mask},
             Case{"on account, cash", "", "1", "", "X", "(ACCOUNT TRANSACTION/CASH)", mask},
             Case{"nothing received", "", "", "", "1", "(ACCOUNT TRANSACTION)", mask},
         }) {
        ReviewFixture f;
        InvoiceRecord inv = invoice();
        // A total of 7.50 from all its parts.
        inv.setText(InvoiceField::kMembershipFee, "1");
        // Together with the membership fee of 1 the parts make 1 + 2 + 1.5 + 2.25 + .75 = 7.50.
        // Leaving one of them out of the total would turn the "paid in full" cases into account
        // transactions.
        inv.setText(InvoiceField::kTotalRentals, "2");
        inv.setText(InvoiceField::kTotalSales, "1.5");
        inv.setText(InvoiceField::kTotalFees, "2.25");
        inv.setText(InvoiceField::kSalesTax, ".75");
        inv.setText(InvoiceField::kAccountPayments, c.accountPayments);
        // Has to be set even when blank, since invoice() starts with a payment of 1 that would
        // otherwise count as received.
        inv.setText(InvoiceField::kLateFeePayments, c.lateFeePayments);
        inv.setText(InvoiceField::kDeposits, c.deposits);
        inv.setText(InvoiceField::kPayment, c.payment);
        f.showOnly(inv);
        f.h.press(kEnter).then([&] {
            const std::string cashier = "Cashier: AB1   Salesperson: SP2   " + c.first + " ";
            EXPECT_EQ(f.h.text(5, 1, static_cast<int>(cashier.size())), cashier) << c.what;
            // The received amounts stand directly below the cashier's row, which shows that no
            // second payment text was printed.
            EXPECT_EQ(f.h.text(6, 1, static_cast<int>(c.second.size())), c.second) << c.what;
        });
        f.h.press(kEsc);
        f.review();
    }
}

// With total and received both 0, two conditions hold at once: the invoice is paid in full, and
// nothing was received. Each prints its text, and the second pushes the received amounts from row
// 6 to row 7.
TEST(InvoiceReview, NothingToPayAndNothingReceivedShowsBothTexts) {
    ReviewFixture f;
    InvoiceRecord inv = invoice();
    inv.setText(InvoiceField::kLateFeePayments, "");
    f.showOnly(inv);
    f.h.press(kEnter).then([&] {
        EXPECT_EQ(f.h.text(5, 35, 12), "(CASH SALE) ");
        EXPECT_EQ(f.h.text(6, 1, 22), "(ACCOUNT TRANSACTION) ");
        EXPECT_EQ(f.h.text(7, 1, 77), std::string("CASH RECVD ") +
                                          std::string(2, glyph::kSingleHorizontal) +
                                          " ACCT PMTS:    0.00   LATE FEE PMTS:    "
                                          "0.00   DEPOSITS:    0.00");
    });
    f.h.press(kEsc);
    f.review();
}

TEST(InvoiceReviewPage1, LinesOfEveryKindOfItemAndUnit) {
    ReviewFixture f;
    // Each line takes its item from a different file and differs in unit, status and blank due
    // fields. The second keeps the default due date and loses only its time, so its row shows a
    // date followed by blanks.
    f.showOnly(invoice({
        Line{.item = "3", .unit = "R", .charge = "2.5", .status = "O"},
        Line{.item = "501",
             .unit = "S",
             .charge = "4.99",
             .dueTime = "",
             .dueHalfDay = "",
             .status = "i"},
        Line{.item = "1001",
             .unit = "C",
             .charge = "-1",
             .dueDate = "",
             .dueTime = "",
             .dueHalfDay = "",
             .status = "I"},
        Line{.item = "18001",
             .unit = "2",
             .charge = "12",
             .dueDate = "12-24-1988",
             .dueTime = "9:15",
             .dueHalfDay = "P",
             .status = "o"},
    }));
    f.h.press(kEnter).then([&] {
        EXPECT_EQ(
            f.h.text(8, 1, 79),
            "   NO DESCRIPTION                         STAT UNIT  DUE DATE  DUE TIME  CHARGE");
        EXPECT_EQ(f.h.text(9, 1, 42), std::string(5, glyph::kSingleHorizontal) + " " +
                                          std::string(35, glyph::kSingleHorizontal) + " ");
        EXPECT_EQ(
            f.h.text(10, 1, 79),
            "    3 PLR   VCR DELUXE                    OUT  LEND 12-23-1988 10:00 AM    2.50");
        EXPECT_EQ(
            f.h.text(11, 1, 79),
            "  501 MISC  HEAD CLEANER                  SOLD SALE 12-23-1988             4.99");
        // A credit keeps its minus sign, and a blank due date and time leave their columns empty
        // without shifting the charge.
        EXPECT_EQ(
            f.h.text(12, 1, 79),
            " 1001 MOV   CASABLANCA                    IN   CRDT                       -1.00");
        EXPECT_EQ(
            f.h.text(13, 1, 79),
            "18001 MERCH POPCORN                       SELL 2    12-24-1988 9:15  PM   12.00");
        // The rule under the charges covers columns 73 to 79, the width of an amount.
        EXPECT_EQ(f.h.text(14, 73, 7), std::string(7, glyph::kSingleHorizontal));
    });
    f.h.press(kEsc);
    f.review();
}

TEST(InvoiceReviewPage1, ChargesShowOnlyRealAmountsWithTheirTaxTexts) {
    struct Case {
        std::string amount;
        bool shown;
    };
    // An amount has to differ from zero by more than a trace, in either direction: 0.0005 and
    // -0.0005 are left out, while 0.01 and -2 are shown.
    for (const Case& c :
         {Case{"0.0005", false}, Case{"-0.0005", false}, Case{"0.01", true}, Case{"-2", true}}) {
        ReviewFixture f;
        // The names of the fee kinds come from the company settings, at 40 plus the kind: setting
        // 42 names kind 2 and setting 45 names kind 5.
        f.h.block().companySettings[42] = "DAMAGE FEE";
        f.h.block().companySettings[45] = "REWIND";
        InvoiceRecord inv = invoice();
        inv.setText(InvoiceField::kLateFees, c.amount);
        inv.setText(data::feeField(2), c.amount);
        inv.setText(data::feeField(5), c.amount);
        // The blanks at the end must be trimmed, as the expected label has a single space before
        // "(TAXABLE)".
        inv.setText(data::otherChargeNameField(1), "SHIPPING  ");
        inv.setText(data::otherChargeAmountField(1), c.amount);
        inv.setText(data::otherChargeNameField(2), "GIFT WRAP");
        inv.setText(data::otherChargeAmountField(2), c.amount);
        // The flags are read by position: the N in second place makes fee kind 2 non-taxable, and
        // the N in seventh place does so for the second other charge. Kind 5 and the first other
        // charge find a Y in places 5 and 6.
        inv.setText(InvoiceField::kTaxFlags, "YNYYYYN");
        f.showOnly(inv);
        f.h.press(kEnter).then([&] {
            const std::string value = c.amount == "-2" ? "  -2.00" : "   0.01";
            struct Charge {
                std::string label;
                int column;
            };
            // Labels are aligned to the right and end in column 72, so a longer label starts
            // further left. "REWIND (TAXABLE): " has 18 characters and starts at 55. The late fees
            // carry no tax text.
            for (const Charge& charge : {
                     Charge{"  LATE FEES: ", 60},
                     Charge{"DAMAGE FEE (NON-TAXABLE): ", 47},
                     Charge{"REWIND (TAXABLE): ", 55},
                     Charge{"SHIPPING (TAXABLE): ", 53},
                     Charge{"GIFT WRAP (NON-TAXABLE): ", 48},
                 }) {
                const int row = f.rowWith(charge.label);
                EXPECT_EQ(row != 0, c.shown) << charge.label << c.amount;
                // A charge that is not shown has no row to compare; the check above has already
                // judged its absence.
                if (row == 0) continue;
                EXPECT_EQ(f.h.text(row, 1, 79),
                          std::string(static_cast<std::size_t>(charge.column - 1), ' ') +
                              charge.label + value)
                    << charge.label;
            }
        });
        f.h.press(kEsc);
        f.review();
    }
}

TEST(InvoiceReviewPage1, MembershipFeeAndTotals) {
    ReviewFixture f;
    InvoiceRecord inv = invoice();
    inv.setText(InvoiceField::kMembershipFee, "25");
    inv.setText(InvoiceField::kTotalRentals, "6.5");
    inv.setText(InvoiceField::kTotalSales, "3");
    inv.setText(InvoiceField::kTotalFees, "1.25");
    inv.setText(InvoiceField::kSalesTax, ".61");
    f.showOnly(inv);
    f.h.press(kEnter).then([&] {
        EXPECT_EQ(f.h.text(10, 1, 79),
                  "            MEMBERSHIP FEE" + std::string(46, ' ') + "  25.00");
        const std::string at55(54, ' ');
        // The membership fee counts as a sale: 25 + 3 = 28.00.
        EXPECT_EQ(f.h.text(12, 1, 79), at55 + "     TOTAL SALES:   28.00");
        EXPECT_EQ(f.h.text(13, 1, 79), at55 + "   TOTAL RENTALS:    6.50");
        // The fees have no total line of their own but are part of this sum: 28.00 + 6.50 + 1.25 =
        // 35.75. Adding the tax of 0.61 gives 36.36.
        EXPECT_EQ(f.h.text(14, 1, 79), at55 + "       SUB-TOTAL:   35.75");
        EXPECT_EQ(f.h.text(15, 1, 79), at55 + "       SALES TAX:    0.61");
        EXPECT_EQ(f.h.text(16, 1, 79), at55 + "           TOTAL:   36.36");
        EXPECT_EQ(f.h.row(17).substr(0, 79), kDoubleLine);
    });
    f.h.press(kEsc);
    f.review();
}

TEST(InvoiceReviewPage2, ReturnsWithTheirAmountsOrStillOut) {
    ReviewFixture f;
    InvoiceRecord inv = invoice({
        Line{.item = "3", .returnDate = "12-23-1988", .returnTime = "10:20", .returnHalfDay = "A"},
        Line{.item = "1001"},
    });
    // The extra return fields are set through the view after the invoice is built, and this must
    // happen before showOnly() writes the record to the day file.
    auto back = data::returnLine(inv, 1);
    back.setText(ReturnLineField::kCa, "1");
    back.setText(ReturnLineField::kTr, "2");
    back.setText(ReturnLineField::kTaxAtCheckIn, ".15");
    back.setText(ReturnLineField::kFeesAtCheckIn, "1.5");
    back.setText(ReturnLineField::kReceivedAtCheckIn, "1.65");
    back.setText(ReturnLineField::kReceivedAtCheckOut, "2.5");
    f.showOnly(inv);
    // The first Enter accepts the offered invoice, the second turns from page 1 to page 2.
    f.h.press(kEnter).press(kEnter).then([&] {
        EXPECT_EQ(
            f.h.text(8, 1, 79),
            " ITEM                      DATE     TIME  HRS   FEES   TAX   IN $  OUT $  DEPST");
        EXPECT_EQ(
            f.h.text(9, 1, 79),
            "   NO DESCRIPTION   CA TR    IN       IN LATE  CHRGD CHRGD  RECVD  RECVD  RECVD");
        EXPECT_EQ(f.h.text(10, 1, 20), std::string(5, glyph::kSingleHorizontal) + " " +
                                           std::string(13, glyph::kSingleHorizontal) + " ");
        // Descriptions are cut to 7 characters here and the return date loses its year. The
        // deposit was never set and prints as 0.00.
        EXPECT_EQ(
            f.h.text(11, 1, 79),
            "    3 PLR   VCR DEL  1  2 12-23 10:20 AM    0   1.50  0.15   1.65   2.50   0.00");
        // A blank return date is what marks an item as still out; the text then takes the place of
        // the return columns.
        EXPECT_EQ(f.h.text(12, 1, 32), " 1001 MOV   CASABLA (STILL OUT) ");
    });
    f.h.press(kEsc);
    f.review();
}

TEST(InvoiceReviewPage2, LateHoursFromTheDueMomentToTheReturn) {
    struct Case {
        const char* what;
        Line line;
        std::string hours;
    };
    // The expected hours fit rounding to the nearest hour: 20 minutes give 0, and 11:00 PM to 1:30
    // AM is two and a half hours and gives 3. An early return gives 0, not a negative number.
    // 12:30 AM has to count as half past zero; taken as 12:30 in the day, the return at 2:30 AM
    // would look early. The cap of 9999 fits the four columns of the field.
    const Case cases[] = {
        {"20 minutes late",
         {.item = "3", .returnDate = "12-23-1988", .returnTime = "10:20", .returnHalfDay = "A"},
         "   0"},
        {"two days late",
         {.item = "3", .returnDate = "12-25-1988", .returnTime = "10:00", .returnHalfDay = "A"},
         "  48"},
        {"early",
         {.item = "3",
          .dueHalfDay = "P",
          .returnDate = "12-23-1988",
          .returnTime = "9:00",
          .returnHalfDay = "P"},
         "   0"},
        {"past midnight",
         {.item = "3",
          .dueTime = "11:00",
          .dueHalfDay = "P",
          .returnDate = "12-24-1988",
          .returnTime = "1:30",
          .returnHalfDay = "A"},
         "   3"},
        {"after the midnight hour",
         {.item = "3",
          .dueTime = "12:30",
          .dueHalfDay = "A",
          .returnDate = "12-23-1988",
          .returnTime = "2:30",
          .returnHalfDay = "A"},
         "   2"},
        {"at most 9999",
         {.item = "3",
          .dueDate = "01-01-1900",
          .returnDate = "12-23-1988",
          .returnTime = "10:00",
          .returnHalfDay = "A"},
         "9999"},
        {"merchandise is never late",
         {.item = "18001", .returnDate = "12-25-1988", .returnTime = "10:00", .returnHalfDay = "A"},
         "   0"},
    };
    for (const Case& c : cases) {
        ReviewFixture f;
        f.showOnly(invoice({c.line}));
        // The first line stands on row 11 of page 2, below four rows of headings, with its late
        // hours in columns 42 to 45.
        f.h.press(kEnter).press(kEnter).then(
            [&] { EXPECT_EQ(f.h.text(11, 42, 4), c.hours) << c.what; });
        f.h.press(kEsc);
        f.review();
    }
}

TEST(InvoiceReview, EnterTurnsThePageOtherKeysBeepEscLeaves) {
    for (const std::string sound : {"ON", "OFF"}) {
        ReviewFixture f;
        // The switch silences the tune played for a page, but not the beep for a wrong key, which
        // is expected once with either setting.
        f.h.block().soundSwitch = sound;
        f.showOnly(invoice());
        f.h.press(kEnter).then([&] {
            EXPECT_EQ(f.h.text(24, 66, 13), " PAGE 1 OF 2 ");
            EXPECT_EQ(f.h.attributeAt(24, 66), f.h.block().attribute(common::attr::kEditing));
            EXPECT_EQ(f.h.text(24, 1, 32),
                      std::string("Press [ENTER] to view Page 2...") + glyph::kFullBlock);
            EXPECT_EQ(f.h.text(25, 1, 22), "(Press [Esc] to exit.)");
            EXPECT_EQ(f.rowWith("NO DESCRIPTION  "), 8);
        });
        // A wrong key must not show the page again; if it did, the count of tunes at the end would
        // be higher than 3.
        f.h.type("x").then([&] { EXPECT_EQ(f.beeps(), 1); });
        f.h.press(kEnter).then([&] {
            EXPECT_EQ(f.h.text(24, 66, 13), " PAGE 2 OF 2 ");
            EXPECT_EQ(f.h.text(24, 1, 32),
                      std::string("Press [ENTER] to view Page 1...") + glyph::kFullBlock);
            EXPECT_EQ(f.rowWith("CA TR"), 9);
        });
        // Page 2 leads back to page 1, so Enter goes round and Esc is the way out.
        f.h.press(kEnter).then([&] { EXPECT_EQ(f.h.text(24, 66, 13), " PAGE 1 OF 2 "); });
        f.h.press(kEsc);
        EXPECT_TRUE(f.review());
        // Three pages are shown in this run: 1, 2 and 1 again.
        EXPECT_EQ(f.played("T255 L14 O3 MB CDE"), sound == "OFF" ? 0 : 3)
            << "one for every page shown";
    }
}

TEST(InvoiceReviewPage1, LongerThanTheScreenGoesOnUnderTheHeader) {
    struct Case {
        const char* what;
        int lines;
        bool charges;    // membership fee, late fees, four fee kinds, two other charges
        bool longNames;  // a customer line too long for one row
        int screens;     // of page 1
    };
    // With a 7-row header the body has rows 8 to 23, 16 in all. Two heading rows, seven lines, a
    // rule, five totals and the closing double line fill them exactly, so an eighth line needs a
    // second screen. The last case has 27 body rows and, under an 8-row header, 15 rows per
    // screen.
    for (const Case& c : {
             Case{"seven lines fill the rows above the footer", 7, false, false, 1},
             Case{"eight lines", 8, false, false, 2},
             Case{"every line and charge", 10, true, true, 2},
         }) {
        ReviewFixture f;
        if (c.longNames) {
            f.setA(1, data::CustomerA::kCardHolderName, "JENNIFER");
            f.setA(1, data::CustomerA::kLastName, "WILLIAMSONES");
            f.setA(1, data::CustomerA::kHomePhone, "209-555-1234");
            f.setA(1, data::CustomerA::kWorkPhone, "209-555-9876");
        }
        const std::vector<Line> lines(static_cast<std::size_t>(c.lines), Line{.item = "3"});
        InvoiceRecord inv = invoice(lines);
        if (c.charges) {
            inv.setText(InvoiceField::kMembershipFee, "25");
            inv.setText(InvoiceField::kLateFees, "1");
            for (int kind = 2; kind <= 5; ++kind) inv.setText(data::feeField(kind), "1");
            // The names of these charges and the tax flags stay blank: a charge is shown for its
            // amount alone, and a blank flag counts as taxable.
            for (int charge = 1; charge <= 2; ++charge)
                inv.setText(data::otherChargeAmountField(charge), "1");
        }
        f.showOnly(inv);
        // What the screens show below the header, one after the other.
        const int headerRows = c.longNames ? 8 : 7;
        // Filled by the queued checks while the review runs and read by the last of them, so it
        // has to outlive the loop that queues them.
        std::vector<std::string> body;
        f.h.press(kEnter);
        for (int screen = 1; screen <= c.screens; ++screen) {
            const bool last = screen == c.screens;
            // The check runs long after this turn of the loop has ended, so screen and last are
            // captured by value; the other names live until review() returns.
            f.h.then([&, screen, last] {
                const std::string what = std::string(c.what) + ", screen " + std::to_string(screen);
                EXPECT_EQ(f.h.row(1).substr(0, 79), kDoubleLine) << what;
                EXPECT_EQ(f.h.text(2, 1, 15), "Inv. No. 1 of 1") << what;
                if (c.longNames) {
                    EXPECT_EQ(f.h.text(4, 60, 21), "09-555-9876  TERMINAL") << what;
                    EXPECT_EQ(f.h.text(5, 1, 5), " #3  ") << what;
                }
                EXPECT_EQ(f.h.text(24, 66, 13), " PAGE 1 OF 2 ") << what;
                EXPECT_EQ(f.h.text(24, 1, last ? 32 : 44),
                          last ? std::string("Press [ENTER] to view Page 2...") + glyph::kFullBlock
                               : std::string("Press [ENTER] to view the rest of Page 1...") +
                                     glyph::kFullBlock)
                    << what;
                EXPECT_EQ(f.h.text(25, 1, 22), "(Press [Esc] to exit.)") << what;
                // Takes the rows between header and footer as they stand, so that the screens
                // joined together read as one long page.
                for (int row = headerRows + 1; row <= 23; ++row) body.push_back(f.h.row(row));
            });
            // Goes to the next screen of page 1, or to page 2 after the last one. The keys queued
            // must match the number of screens, or the later checks would meet the wrong page.
            f.h.press(kEnter);
        }
        f.h.then([&] {
            EXPECT_EQ(f.h.text(24, 66, 13), " PAGE 2 OF 2 ") << c.what;
            while (!body.empty() && body.back() == std::string(80, ' ')) body.pop_back();
            const auto count = [&](std::string_view text) {
                return std::count_if(body.begin(), body.end(), [&](const std::string& row) {
                    return row.find(text) != std::string::npos;
                });
            };
            EXPECT_EQ(count("VCR DELUXE"), c.lines) << c.what << ": every line once";
            // Four fee kinds and two other charges make 6. The late fees and the membership fee
            // have no tax text.
            EXPECT_EQ(count("(TAXABLE): "), c.charges ? 6 : 0) << c.what;
            // The blanks in front keep the SUB-TOTAL row from matching.
            EXPECT_EQ(count("           TOTAL: "), 1) << c.what;
            ASSERT_FALSE(body.empty());
            // The double line below the totals is the last thing page 1 prints, so finding it at
            // the end shows that nothing was cut off.
            EXPECT_EQ(body.back().substr(0, 79), kDoubleLine) << c.what << ": to the end";
        });
        f.h.press(kEsc);
        EXPECT_TRUE(f.review()) << c.what;
    }
}

TEST(InvoiceReview, InvoiceOfAnotherStoreLeavesTheEditorInItsOwnStore) {
    ReviewFixture f;
    f.openStore(2, 5);
    // Customer 1 now exists in both stores under different names, so the header shows which
    // store's file was read.
    f.fileCustomer(2, 1, "JONES", "555-0202", "ANN");
    InvoiceRecord inv = invoice();
    inv.setText(InvoiceField::kStore, "2");
    f.showOnly(inv);
    f.h.press(kEnter).then(
        [&] { EXPECT_EQ(f.h.text(4, 1, 30), "Patr: 2-1  ANN JONES  HOME: 55"); });
    f.h.press(kEsc);
    f.review();
    auto& program = f.program();
    // To name the customer the review has to switch to store 2. Both the text and the number of
    // the store must be back afterwards, since the editor goes on working with them.
    EXPECT_EQ(program.state.storeText, "1");
    EXPECT_EQ(program.state.storeNumber, 1);
    // The editor's customer is written back where it came from.
    program.work.b[CustomerB::kClerkMessage] = "KEEP IN STORE 1";
    // Writes to whichever store is current. If the review left store 2 in place, the message would
    // land in the record of that store's customer 1, which the last check rules out.
    writeRecordB(program);
    EXPECT_EQ(f.recordB(1, 1).trimmed(CustomerB::kClerkMessage), "KEEP IN STORE 1");
    EXPECT_EQ(f.recordB(2, 1).trimmed(CustomerB::kClerkMessage), "");
}

TEST(InvoiceReview, DamagedStoreOrCustomerNumberShowsNoName) {
    // A store that is not a number, and customer numbers of zero and below, cannot lead to a
    // record. The review still has to show the invoice and return normally.
    for (const auto& [store, customer] :
         std::vector<std::pair<std::string, std::string>>{{"X", "1"}, {"1", "0"}, {"1", "-5"}}) {
        ReviewFixture f;
        InvoiceRecord inv = invoice();
        inv.setText(InvoiceField::kStore, store);
        inv.setText(InvoiceField::kCustomer, customer);
        f.showOnly(inv);
        f.h.press(kEnter).then([&] {
            // The numbers are printed as they stand in the invoice, while the name and both
            // telephone numbers stay empty.
            const std::string patr = "Patr: " + store + "-" + customer + "     HOME:   WK: ";
            EXPECT_EQ(f.h.text(4, 1, static_cast<int>(patr.size())), patr);
        });
        f.h.press(kEsc);
        EXPECT_TRUE(f.review());
    }
}

}  // namespace
}  // namespace reelkeep::customer
