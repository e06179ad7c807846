/*
 * Checks the invoice record, its packed sales and return lines, and the day files that hold the
 * invoices. The layout and field tests work in memory on blank or patterned records. The file
 * tests build a day file from a header record and invoice records, open it by its date and then
 * read and write invoices by number. The opened file stays in the invoice slot, so the read and
 * write calls name no file and need a successful open first.
 */
#include "data/invoices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/tests/scratch_dir.h"
#include "platform/run_error.h"

namespace reelkeep::data {
namespace {

using testing::expectChangedOnly;
using testing::patternedBytes;
using testing::ScratchDir;

InvoiceRecord patternedInvoice(char seed = 0) {
    // Patterned bytes in place of blanks make it show when a read takes the wrong position or a
    // write touches a neighbouring field.
    InvoiceRecord invoice;
    const std::string bytes = patternedBytes(InvoiceRecord::kLength, seed);
    std::copy(bytes.begin(), bytes.end(), invoice.raw().begin());
    return invoice;
}

std::string headerBytes(std::string_view mark, std::string_view count) {
    // The header is a record of the same length as an invoice, with its mark in the cashier field
    // and the number of invoices in the membership fee field. It comes first in the file, so
    // invoice n starts at byte n * 1112.
    InvoiceRecord header;
    header.setText(InvoiceField::kCashier, mark);
    header.setText(InvoiceField::kMembershipFee, count);
    return std::string(header.bytes().begin(), header.bytes().end());
}

TEST(InvoiceLayout, RecordsAndLinesHaveTheirLengthsAndFieldsTheirPlaces) {
    EXPECT_EQ(InvoiceRecord::kLength, 1112u);
    EXPECT_EQ(kSalesLineLayout.length(), 39u);
    EXPECT_EQ(kReturnLineLayout.length(), 52u);

    struct Case {
        int field;
        std::size_t offset, width;
    };
    // The ten sales lines are fields 10 to 19: the last starts at 32 + 9 * 39 = 383 and ends where
    // field 20 begins, at 422. The return lines are fields 41 to 50, from 590 to 590 + 10 * 52 =
    // 1110, and the last two bytes complete the 1112.
    for (const Case& c :
         {Case{4, 7, 4},     Case{7, 19, 5},    Case{9, 30, 2},    Case{10, 32, 39},
          Case{11, 71, 39},  Case{19, 383, 39}, Case{20, 422, 7},  Case{24, 450, 7},
          Case{25, 457, 20}, Case{26, 477, 20}, Case{27, 497, 7},  Case{29, 511, 7},
          Case{35, 553, 7},  Case{37, 567, 2},  Case{38, 569, 13}, Case{39, 582, 1},
          Case{40, 583, 7},  Case{41, 590, 52}, Case{42, 642, 52}, Case{50, 1058, 52},
          Case{51, 1110, 2}}) {
        EXPECT_EQ(kInvoiceLayout.offset(c.field), c.offset) << c.field;
        EXPECT_EQ(kInvoiceLayout.width(c.field), c.width) << c.field;
    }
    // Character positions within the packed lines, counted from 1.
    for (const Case& c :
         {Case{4, 9, 7}, Case{5, 16, 10}, Case{6, 26, 5}, Case{7, 31, 1}, Case{8, 32, 1}}) {
        // offset counts from 0, hence the + 1: the field at position 9 has the offset 8.
        EXPECT_EQ(kSalesLineLayout.offset(c.field) + 1, c.offset) << c.field;
        EXPECT_EQ(kSalesLineLayout.width(c.field), c.width) << c.field;
    }
    for (const Case& c : {Case{3, 4, 10}, Case{4, 14, 5}, Case{5, 19, 1}, Case{6, 20, 5},
                          Case{7, 25, 7}, Case{8, 32, 7}, Case{9, 39, 7}, Case{10, 46, 7}}) {
        EXPECT_EQ(kReturnLineLayout.offset(c.field) + 1, c.offset) << c.field;
        EXPECT_EQ(kReturnLineLayout.width(c.field), c.width) << c.field;
    }
}

TEST(InvoiceLines, ViewTheirOwnBytesAndEditOnlyThose) {
    InvoiceRecord invoice = patternedInvoice();
    const std::string before(invoice.bytes().begin(), invoice.bytes().end());
    for (int line : {1, 4, 10}) {
        // Recomputed from plain numbers, independently of the layout tables, so an error in those
        // cannot hide in the expected values.
        const std::size_t sales = 32 + 39 * static_cast<std::size_t>(line - 1);
        const std::size_t back = 590 + 52 * static_cast<std::size_t>(line - 1);
        // The const reference selects the read-only form of the line view; the edit below goes
        // through the writable one.
        const InvoiceRecord& view = invoice;
        EXPECT_EQ(salesLine(view, line).text(SalesLineField::kItemNumber), before.substr(sales, 5));
        EXPECT_EQ(salesLine(view, line).text(SalesLineField::kItemStatus),
                  before.substr(sales + 31, 1));
        EXPECT_EQ(returnLine(view, line).text(ReturnLineField::kReturnDate),
                  before.substr(back + 3, 10));
        EXPECT_EQ(returnLine(view, line).text(ReturnLineField::kDeposit),
                  before.substr(back + 45, 7));
    }

    salesLine(invoice, 4).setNumber(SalesLineField::kCharge, 2.5);
    const std::string after(invoice.bytes().begin(), invoice.bytes().end());
    expectChangedOnly(before, after, 32 + 39 * 3 + 8, "2.5    ");

    for (int line : {0, 11, -1}) {
        EXPECT_THROW(salesLine(invoice, line), std::out_of_range) << line;
        EXPECT_THROW(returnLine(std::as_const(invoice), line), std::out_of_range) << line;
    }
}

TEST(InvoiceFields, CountsStatusAndPayment) {
    InvoiceRecord invoice;
    struct LinesCase {
        const char* text;
        int lines;
    };
    // The count is held to the range 0 to 10, so a damaged field such as 99 cannot send a loop
    // over the lines past the tenth.
    for (const auto& c :
         {LinesCase{"3", 3}, LinesCase{"10", 10}, LinesCase{"0", 0}, LinesCase{"", 0},
          LinesCase{"11", 10}, LinesCase{"99", 10}, LinesCase{"-1", 0}}) {
        invoice.setText(InvoiceField::kLinesUsed, c.text);
        EXPECT_EQ(linesUsed(invoice), c.lines) << '"' << c.text << '"';
    }

    struct StatusCase {
        const char* text;
        InvoiceStatus status;
    };
    // Only an exact capital I, V or S counts. Other texts, including blank, lower case and IV,
    // mean that all is still out.
    for (const auto& c :
         {StatusCase{"I", InvoiceStatus::kAllIn}, StatusCase{"V", InvoiceStatus::kVoided},
          StatusCase{"S", InvoiceStatus::kPartlyIn}, StatusCase{"O", InvoiceStatus::kAllOut},
          StatusCase{"", InvoiceStatus::kAllOut}, StatusCase{"i", InvoiceStatus::kAllOut},
          StatusCase{" I", InvoiceStatus::kAllOut}, StatusCase{"IV", InvoiceStatus::kAllOut}}) {
        invoice.setText(InvoiceField::kStatus, c.text);
        EXPECT_EQ(invoiceStatus(invoice), c.status) << '"' << c.text << '"';
    }

    struct PaymentCase {
        const char* text;
        Payment payment;
    };
    // Only the first character decides, and what follows it may be anything. A leading blank
    // already makes it cash, as does an unknown digit.
    for (const auto& c :
         {PaymentCase{"2 1234", Payment::kCheck}, PaymentCase{"3VISA", Payment::kBankCard},
          PaymentCase{"1", Payment::kCash}, PaymentCase{"4", Payment::kCash},
          PaymentCase{"", Payment::kCash}, PaymentCase{" 2", Payment::kCash}}) {
        invoice.setText(InvoiceField::kPayment, c.text);
        EXPECT_EQ(payment(invoice), c.payment) << '"' << c.text << '"';
    }
}

TEST(InvoiceFields, FeesAndOtherChargesWithTheirTaxFlags) {
    InvoiceRecord invoice = patternedInvoice();
    EXPECT_EQ(feeField(1), InvoiceField::kLateFees);
    EXPECT_EQ(kInvoiceLayout.offset(static_cast<int>(feeField(2))), 429u);
    EXPECT_EQ(kInvoiceLayout.offset(static_cast<int>(feeField(5))), 450u);
    EXPECT_EQ(kInvoiceLayout.offset(static_cast<int>(otherChargeNameField(2))), 477u);
    EXPECT_EQ(kInvoiceLayout.offset(static_cast<int>(otherChargeAmountField(1))), 497u);

    // The first five characters are the flags of the fees and the last two those of the other
    // charges. Only a capital N frees a charge from tax, so the small n of fee 3 and the blank of
    // fee 5 both count as taxable.
    invoice.setText(InvoiceField::kTaxFlags, "NYnN NY");
    struct Case {
        int kind;
        bool taxable;
    };
    for (const auto& c :
         {Case{1, false}, Case{2, true}, Case{3, true}, Case{4, false}, Case{5, true}}) {
        EXPECT_EQ(feeTaxable(invoice, c.kind), c.taxable) << c.kind;
    }
    EXPECT_FALSE(otherChargeTaxable(invoice, 1));
    EXPECT_TRUE(otherChargeTaxable(invoice, 2));

    EXPECT_THROW(feeField(0), std::out_of_range);
    EXPECT_THROW(feeTaxable(invoice, 6), std::out_of_range);
    EXPECT_THROW(otherChargeAmountField(3), std::out_of_range);
}

TEST(InvoiceLines, StillOutWhileTheReturnMonthIsBlankOrZero) {
    struct Case {
        const char* date;
        bool out;
    };
    // Only the first two characters are judged: a blank or zero month means still out, whatever
    // day and year follow, while a month of one digit after a blank counts as returned.
    for (const auto& c :
         {Case{"", true}, Case{"00-00-0000", true}, Case{"  -21-1988", true}, Case{"0", true},
          Case{"12-21-1988", false}, Case{"01-01-1990", false}, Case{" 1-01-1990", false}}) {
        InvoiceRecord invoice;
        returnLine(invoice, 2).setText(ReturnLineField::kReturnDate, c.date);
        EXPECT_EQ(stillOut(returnLine(std::as_const(invoice), 2)), c.out) << '"' << c.date << '"';
    }
}

TEST(ItemNumbers, EachRangeNamesItsKindAndRecord) {
    struct Case {
        long number;
        ItemKind kind;
        long record;
    };
    // Both ends of each range are tried, as the record number starts again at 1 in each: 501 - 500
    // = 1, 1001 - 1000 = 1 and 18001 - 18000 = 1. Numbers below 1 belong to no item.
    for (const auto& c : {Case{1, ItemKind::kPlayer, 1}, Case{500, ItemKind::kPlayer, 500},
                          Case{501, ItemKind::kMisc, 1}, Case{1000, ItemKind::kMisc, 500},
                          Case{1001, ItemKind::kMovie, 1}, Case{18000, ItemKind::kMovie, 17000},
                          Case{18001, ItemKind::kMerch, 1}, Case{99999, ItemKind::kMerch, 81999}}) {
        EXPECT_EQ(locateItem(c.number), (ItemLocation{c.kind, c.record})) << c.number;
    }
    EXPECT_EQ(locateItem(0), std::nullopt);
    EXPECT_EQ(locateItem(-7), std::nullopt);

    EXPECT_EQ(kindText(ItemKind::kPlayer), "PLR");
    EXPECT_EQ(kindText(ItemKind::kMisc), "MISC");
    EXPECT_EQ(kindText(ItemKind::kMovie), "MOV");
    EXPECT_EQ(kindText(ItemKind::kMerch), "MERCH");
}

class DayInvoices : public ::testing::Test {
  protected:
    ScratchDir dir;
    platform::ErrorContext errors;
    DataFiles files{dir.prefix(), false, errors};
};

TEST_F(DayInvoices, TheDateNamesTheFileAndTheHeaderCountsItsInvoices) {
    const InvoiceRecord first = patternedInvoice(1);
    const InvoiceRecord second = patternedInvoice(2);
    std::string file = headerBytes("321", "2");
    file.append(first.bytes().begin(), first.bytes().end());
    file.append(second.bytes().begin(), second.bytes().end());
    dir.write("12-21-88.INV", file);

    // The name is the first six and the last two characters of the date, so 12-21-1988 opens
    // 12-21-88.INV. This call also leaves the file open for the reads below.
    EXPECT_EQ(invoicesOnFile(files, "12-21-1988"), 2);
    EXPECT_EQ(errors.recordedFile, dir.prefix() + "12-21-88.INV");
    InvoiceRecord invoice;
    readInvoice(files, 2, invoice);
    EXPECT_EQ(invoice, second);
    readInvoice(files, 1, invoice);
    EXPECT_EQ(invoice, first);
    // The record still holds invoice 1 from the read before, so this also shows that a read past
    // the end overwrites it with blanks.
    readInvoice(files, 3, invoice);  // past the end
    EXPECT_EQ(invoice, InvoiceRecord());
    readInvoice(files, 0, invoice);  // a damaged invoice number never shows the header
    EXPECT_EQ(invoice, InvoiceRecord());
}

TEST_F(DayInvoices, OnlyTheMarkMakesAFileHoldInvoices) {
    struct Case {
        std::string bytes;
        std::optional<long> onFile;
    };
    // A marked file with a count of 0 is a valid day without invoices and differs from nullopt,
    // which means that the file does not hold invoices at all. Near misses such as 320 or 32 are
    // refused even with a count of 17.
    for (const auto& c :
         {Case{headerBytes("321", "0"), 0}, Case{headerBytes("321", "17"), 17},
          Case{headerBytes("320", "17"), std::nullopt}, Case{headerBytes("32", "17"), std::nullopt},
          Case{headerBytes("", "17"), std::nullopt}, Case{"", std::nullopt}}) {  // newly created
        dir.write("01-02-90.INV", c.bytes);
        EXPECT_EQ(invoicesOnFile(files, "01-02-1990"), c.onFile) << c.bytes.substr(0, 18);
    }
}

TEST_F(DayInvoices, MissingDayFileReachesTheErrorHandlerWithItsName) {
    try {
        // A proper date without a file throws, unlike a file without the mark or a text that is no
        // date, which give nullopt.
        invoicesOnFile(files, "03-04-1991");
        FAIL() << "opened a missing file";
    } catch (const platform::RunError& e) {
        EXPECT_EQ(e.code(), platform::kFileNotFound);
        EXPECT_EQ(errors.recordedFile, dir.prefix() + "03-04-91.INV");
    }
}

TEST(DayInvoiceNames, OnlyADateTextNamesAFileAndNeverOneOutsideTheDataDirectory) {
    ScratchDir root;
    std::filesystem::create_directory(root.path() / "data");
    // Files that the first six and the last two characters of some of these
    // texts would reach: "..////abcd" gives "..////cd.INV", "../12-1988"
    // gives "../12-88.INV", "./////abab" gives "./////ab.INV".
    const std::string marked = headerBytes("321", "5");
    // These files carry a valid mark and a count of 5, so if one of the texts did reach them, the
    // call would return 5 and not nullopt.
    root.write("cd.INV", marked);
    root.write("12-88.INV", marked);
    root.write("data/ab.INV", marked);
    platform::ErrorContext errors;
    DataFiles files{root.prefix() + "data/", false, errors};

    // A date needs exactly ten characters: digits, with hyphens in the third and sixth places. The
    // texts break this by length, by a shifted blank, by other separators or by a letter or sign
    // among the digits.
    for (const char* text :
         {"..////abcd", "../12-1988", "./////abab", "/.INV/1988", "../../../x", "12/21/1988",
          "12-21-88", "12-21-1988 ", "1-21-1988 ", " 12-21-198", "12-2a-1988", "12-21-19.8",
          "12.21.1988", "12-21+1988", "AB-CD-EFGH", "", "          ", "abab--ab  "}) {
        EXPECT_FALSE(openDayInvoices(files, text)) << '"' << text << '"';
        EXPECT_EQ(invoicesOnFile(files, text), std::nullopt) << '"' << text << '"';
        EXPECT_FALSE(files.isOpen(slot::kInvoices)) << '"' << text << '"';
        // An empty name shows that the text was turned down before DataFiles was asked to open
        // anything. It also holds across the loop, which uses one error context throughout.
        EXPECT_TRUE(errors.recordedFile.empty()) << errors.recordedFile;
    }
}

TEST_F(DayInvoices, WritingAnInvoiceChangesOnlyItsRecord) {
    const InvoiceRecord first = patternedInvoice(3);
    std::string file = headerBytes("321", "1");
    file.append(first.bytes().begin(), first.bytes().end());
    dir.write("05-06-89.INV", file);
    ASSERT_TRUE(openDayInvoices(files, "05-06-1989", OpenMode::kExisting));

    InvoiceRecord invoice;
    readInvoice(files, 1, invoice);
    invoice.setText(InvoiceField::kStatus, "I");
    writeInvoice(files, 1, invoice);
    // Invoice 1 follows the header, so its status field is at 1112 + 30. The field is two
    // characters wide, hence the blank after the I.
    expectChangedOnly(file, dir.read("05-06-89.INV"), 1112 + 30, "I ");

    InvoiceRecord header;
    // The header is read before it is marked, so that its other fields are written back as they
    // were. Its count does not follow from writing an invoice: it must be raised separately, or
    // the new one would not be counted.
    readInvoiceHeader(files, header);
    markHeader(header, 2);
    writeInvoiceHeader(files, header);
    writeInvoice(files, 2, first);
    EXPECT_EQ(invoicesOnFile(files, "05-06-1989"), 2);
    EXPECT_EQ(dir.read("05-06-89.INV").size(), 3u * 1112);
    // Reading invoice 0 gives a blank record, but writing it throws, since that place in the file
    // belongs to the header.
    EXPECT_THROW(writeInvoice(files, 0, first), std::out_of_range);
}

}  // namespace
}  // namespace reelkeep::data
