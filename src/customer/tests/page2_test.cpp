// Editor page 2: its cursor order, the membership dates, the amounts and the
// net balance, the last three invoices, and what its save writes.

#include <gtest/gtest.h>

#include "common/dates.h"
#include "customer/program.h"
#include "data/company_file.h"
#include "editor_fixture.h"
#include "platform/glyphs.h"

namespace reelkeep::customer {
namespace {

namespace glyph = platform::glyph;

using data::CustomerB;
using testing::EditorFixture;
using testing::expectColours;
using namespace reelkeep::testing;

// A membership type other than 0 is set because the start date would otherwise give way to NA. The
// fee is filed as 12.5 and must be shown with two decimals, as 12.50.
TEST(EditorPage2, LabelsValuesAndTheNote) {
    EditorFixture f;
    f.fileCustomers(1);
    f.setB(1, CustomerB::kClerkMessage, "PAYS LATE");
    f.setB(1, CustomerB::kWarningBeeps, "3");
    f.setB(1, CustomerB::kCheckInFeesCharged, "12.5");
    f.setB(1, CustomerB::kMembershipType, "1");
    f.setB(1, CustomerB::kMembershipStartDate, "03-04-2026");
    f.skip(2, 36);
    f.edit(1, 2);
    f.h.then([&] {
        EXPECT_EQ(f.h.text(3, 1, 13), " PAGE 2 of 3 ");
        EXPECT_EQ(f.h.text(5, 1, 61),
                  "                   MESSAGES: PAYS LATE                       ");
        EXPECT_EQ(f.h.text(6, 1, 32), "   # OF WARNING BEEPS (0-9): 3  ");
        EXPECT_EQ(f.h.attributeAt(6, 5), f.h.block().attribute(data::skip::kSkipped));
        EXPECT_EQ(f.h.text(9, 29, 3), " 1 ");
        EXPECT_EQ(f.h.text(10, 29, 12), " 03-04-2026 ");
        EXPECT_EQ(f.h.text(14, 1, 36), "TOTAL CHECK-IN FEES CHARGED:  12.50 ");
        EXPECT_EQ(f.h.text(18, 39, 39), "NOTE:  A negative (-) number in one of ");
        EXPECT_EQ(f.h.text(21, 1, 28), "        NET ACCOUNT BALANCE:");
        EXPECT_EQ(f.h.text(21, 46, 34), "number means you owe the customer.");
        EXPECT_EQ(f.h.attributeAt(21, 46), f.h.block().attribute(data::skip::kSkipped));
        EXPECT_EQ(f.h.text(25, 49, 7), "PROMPT ");
        // Each entry names a spot, then gives its row, its column and the colour expected there,
        // so a failure can be traced to a part of the page.
        expectColours(f.h, {
                               {"page mark", 3, 1, 23},
                               {"prompted label", 4, 5, 21},
                               {"value", 5, 30, 22},
                               {"net balance label", 21, 9, 21},
                               {"net balance", 21, 35, 21},
                               {"invoice heading", 7, 46, 29},
                               {"invoice number", 9, 43, 29},
                               {"invoice line", 9, 46, 21},
                               {"last credit", 13, 46, 21},
                               {"F7 slot", 25, 49, 23},
                               {"F9 slot", 25, 65, 23},
                           });
    });
    f.runEditor();
}

// The sums are -12.50 + 0 + 20 = 7.50 and -30 + 5 + 0 = -25.00. Three times -999 gives -2997.00,
// eight characters that still have to fit the nine columns with a blank behind them.
TEST(EditorPage2, NetBalanceIsTheSumOfTheThreeBalances) {
    struct Case {
        const char* checkOut;
        const char* checkIn;
        const char* deposit;
        const char* net;
    };
    for (const Case& c :
         {Case{"-12.50", "0", "20", "    7.50 "}, Case{"-30", "5", "0", "  -25.00 "},
          Case{"-999", "-999", "-999", "-2997.00 "}}) {
        EditorFixture f;
        f.fileCustomers(1);
        f.setB(1, CustomerB::kCheckOutBalance, c.checkOut);
        f.setB(1, CustomerB::kCheckInBalance, c.checkIn);
        f.setB(1, CustomerB::kDeposit, c.deposit);
        f.edit(1, 2);
        f.h.then([&] { EXPECT_EQ(f.h.text(21, 29, 9), c.net) << c.checkOut; });
        f.runEditor();
    }
}

TEST(EditorPage2, TypedBalanceShowsAgainWithTheNetBalance) {
    EditorFixture f;
    f.fileCustomers(1);
    f.setB(1, CustomerB::kDeposit, "20");
    f.edit(1, 2);
    // Fourteen presses reach field 14, not 15, because field 36 comes between 3 and 4. The count
    // holds only while the membership dates in fields 7 and 8 are not passed over.
    for (int i = 0; i < 14; ++i) f.h.press(kEnter);  // to field 14
    f.h.then([&] { EXPECT_TRUE(f.cursorAt(18, 29)); });
    // Leaving the field repaints it with two decimals and works out the net balance anew: 20 -
    // 5.50 = 14.50.
    f.h.type("-5.5").press(kEnter).then([&] {
        EXPECT_EQ(f.h.text(18, 29, 9), "   -5.50 ");
        EXPECT_EQ(f.h.text(21, 29, 9), "   14.50 ");
    });
    f.h.press(kEsc);
    EXPECT_TRUE(f.runEditor());
    // The record keeps the amount as it was typed, padded to seven characters; the two decimals
    // belong to the display.
    EXPECT_EQ(f.fieldB(1, CustomerB::kCheckOutBalance), "-5.5   ");
}

// The order on this page is not plain counting: field 36 follows 3 in both directions, and the
// ends are joined, so going back from 1 leads to 16 and going on from 16 leads to 1.
TEST(EditorPage2, CursorOrderTakesTheWarningBeepsAfterTheMessage) {
    EditorFixture f;
    f.fileCustomers(1);
    f.edit(1, 2);
    f.h.press({kEnter, kEnter}).then([&] { EXPECT_TRUE(f.cursorAt(5, 29)) << "field 3"; });
    f.h.press(kEnter).then([&] { EXPECT_TRUE(f.cursorAt(6, 29)) << "field 36"; });
    f.h.press(kEnter).then([&] { EXPECT_TRUE(f.cursorAt(7, 29)) << "field 4"; });
    f.h.press(F(1)).then([&] { EXPECT_TRUE(f.cursorAt(6, 29)) << "back from 4 to 36"; });
    f.h.press(F(1)).then([&] { EXPECT_TRUE(f.cursorAt(5, 29)) << "back from 36 to 3"; });
    // Three steps back from field 3 pass 2 and 1 and then wrap round to 16.
    f.h.press({F(1), F(1), F(1)}).then([&] {
        EXPECT_TRUE(f.cursorAt(20, 29)) << "back from 1 to 16";
    });
    f.h.press(kEnter).then([&] { EXPECT_TRUE(f.cursorAt(3, 29)) << "on from 16 to 1"; });
    f.runEditor();
}

// Type 0 changes what is shown and where the cursor goes, not what is filed. Both dates read NA
// and fields 7 and 8 are left out forwards and backwards, yet the save must keep the old dates in
// the record.
TEST(EditorPage2, WithoutAMembershipTheDatesShowNaAndArePassedOver) {
    EditorFixture f;
    f.fileCustomers(1);
    f.setB(1, CustomerB::kMembershipType, "1");
    f.setB(1, CustomerB::kMembershipStartDate, "03-04-2026");
    f.setB(1, CustomerB::kMembershipExpirationDate, "03-04-2027");
    f.edit(1, 2);
    for (int i = 0; i < 6; ++i) f.h.press(kEnter);  // to field 6
    f.h.then([&] { EXPECT_TRUE(f.cursorAt(9, 29)); });
    f.h.type("0").press(kEnter).then([&] {
        EXPECT_EQ(f.h.text(10, 29, 12), " NA         ");
        // NA is painted in the normal colour and not in that of a value, as it is no content of
        // the field.
        EXPECT_EQ(f.h.attributeAt(10, 30), f.h.block().attribute(common::attr::kNormal));
        EXPECT_EQ(f.h.text(11, 29, 12), " NA         ");
        EXPECT_TRUE(f.cursorAt(12, 29)) << "from field 6 on to field 9";
    });
    f.h.press(F(1)).then([&] { EXPECT_TRUE(f.cursorAt(9, 29)) << "from 9 back to 6"; });
    f.h.press(kEsc);
    EXPECT_TRUE(f.runEditor());
    EXPECT_EQ(f.fieldB(1, CustomerB::kMembershipType), "0");
    EXPECT_EQ(f.fieldB(1, CustomerB::kMembershipStartDate), "03-04-2026") << "kept";
    EXPECT_EQ(f.fieldB(1, CustomerB::kMembershipExpirationDate), "03-04-2027") << "kept";
}

// Going from type 0 to type 2 starts the membership today and sets its end from the months in the
// company settings for that type. Both dates must appear at once, and the start date becomes the
// next field, where type 0 would have sent the cursor to field 9.
TEST(EditorPage2, MembershipTypeStartsAMembershipOfItsLength) {
    EditorFixture f;
    // Today is fixed before the page is opened, since the start date is taken from it and the
    // expected end is counted from the same day.
    f.setToday({1990, 1, 15});
    f.h.block().companySettings[static_cast<std::size_t>(data::company::membershipMonthsEntry(2))] =
        "12";
    f.fileCustomers(1);
    f.setB(1, CustomerB::kMembershipType, "0");
    f.edit(1, 2);
    for (int i = 0; i < 6; ++i) f.h.press(kEnter);
    // 365.04 days are 12 months of 30.42 days. Added to 01-15-1990 they lead to 01-15-1991, the
    // fraction of a day being dropped; the last check of the test pins that date down so that this
    // sum cannot go wrong unnoticed.
    const std::string expires =
        common::dateText(f.h.block(), common::dayNumber(f.h.block(), 1, 15, 1990).number + 365.04);
    f.h.type("2").press(kEnter).then([&] {
        EXPECT_EQ(f.h.text(10, 30, 10), "01-15-1990") << "in the field now reached";
        EXPECT_EQ(f.h.text(11, 29, 12), " " + expires + " ");
        EXPECT_TRUE(f.cursorAt(10, 29)) << "the start date can be reached now";
    });
    f.h.press(kEsc);
    EXPECT_TRUE(f.runEditor());
    EXPECT_EQ(f.fieldB(1, CustomerB::kMembershipStartDate), "01-15-1990");
    EXPECT_EQ(f.fieldB(1, CustomerB::kMembershipExpirationDate), expires);
    EXPECT_EQ(expires, "01-15-1991");
}

// Blanks are refused here, unlike for a birth date on page 1, and so is month 13. After a refusal
// the cursor stays on row 8 and the date on file is kept, though Esc can still leave the page.
TEST(EditorPage2, DatesMustBeValidAndCannotBeCleared) {
    struct Case {
        const char* typed;
        bool refused;
        const char* stored;
    };
    for (const Case& c : {Case{"  ", true, "06-01-2026"}, Case{"13-01-2026", true, "06-01-2026"},
                          Case{"7/4/88", false, "07-04-1988"}}) {
        EditorFixture f;
        f.fileCustomers(1);
        f.setB(1, CustomerB::kLastVisitDate, "06-01-2026");
        f.edit(1, 2);
        // Five presses lead to field 5, as field 36 takes one of them on the way.
        for (int i = 0; i < 5; ++i) f.h.press(kEnter);  // to field 5
        f.h.type(c.typed).press(kEnter).then([&] {
            EXPECT_EQ(f.beeps(), c.refused ? 1 : 0) << c.typed;
            EXPECT_TRUE(f.cursorAt(c.refused ? 8 : 9, 29)) << c.typed;
        });
        f.h.press(kEsc);
        EXPECT_TRUE(f.runEditor());
        EXPECT_EQ(f.fieldB(1, CustomerB::kLastVisitDate), c.stored) << c.typed;
    }
}

// The invoice count is the position of the last line in use, not the number of filled lines: with
// a date in the third place alone it is 3. The F9 label depends on it and is blank when the count
// is 0.
TEST(EditorPage2, InvoiceBoxListsTheLastThreeInvoices) {
    struct Case {
        const char* what;
        const char* dates[3];
        const char* credit;
        int count;
        const char* label;
    };
    for (const Case& c : {
             Case{"only the third", {"", "", "12-01-2026"}, "", 3, "INVOICS"},
             Case{"two", {"12-20-2026", "12-01-2026", ""}, "11-30-2026", 2, "INVOICS"},
             Case{"none", {"", "", ""}, "", 0, "       "},
         }) {
        EditorFixture f;
        f.fileCustomers(1);
        for (int k = 0; k < 3; ++k) {
            // The three invoice dates are values 30 to 32 of CustomerB and their numbers 33 to 35,
            // so k picks a matching pair.
            f.setB(1, static_cast<CustomerB>(30 + k), c.dates[k]);
            // Numbers are filed for all three lines, dated or not, so a line that reads NONE shows
            // that the date alone decides whether an invoice is there.
            f.setB(1, static_cast<CustomerB>(33 + k), std::to_string(70 + k));
        }
        f.setB(1, CustomerB::kLastCreditDate, c.credit);
        f.edit(1, 2);
        f.h.then([&] {
            EXPECT_EQ(f.h.text(7, 46, 19), "LAST THREE INVOICES") << c.what;
            EXPECT_EQ(f.h.text(8, 46, 19), std::string(19, glyph::kSingleHorizontal)) << c.what;
            for (int k = 0; k < 3; ++k) {
                // Both forms are 18 characters wide, a date of 10, the number with its mark and
                // blanks, so the check also finds remains of other text behind NONE.
                const std::string line = *c.dates[k] == '\0' ? "NONE              "
                                                             : std::string(c.dates[k]) + "  #" +
                                                                   std::to_string(70 + k) + "   ";
                EXPECT_EQ(f.h.text(9 + k, 43, 21), std::to_string(k + 1) + ") " + line) << c.what;
            }
            EXPECT_EQ(f.h.text(13, 46, 31), std::string("DATE OF LAST CREDIT: ") +
                                                (*c.credit == '\0' ? "NONE      " : c.credit))
                << c.what;
            EXPECT_EQ(f.program().editor.invoiceCount, c.count) << c.what;
            EXPECT_EQ(f.h.text(25, 65, 7), c.label) << c.what;
        });
        if (c.count == 0) {
            // Without an invoice the key is answered by the bell and opens no prompt.
            f.h.press(F(9)).then([&] { EXPECT_EQ(f.bells(), 1) << "F9 has nothing to show"; });
        }
        f.runEditor();
    }
}

// F9 leaves page 2 for a prompt while a typed change is waiting. Coming back has to paint the
// frame and the page again and must neither write the change nor lose it; the Esc that ends the
// editor is what files it.
TEST(EditorPage2, InvoiceReviewReturnsToTheRepaintedPageWithChangesStillPending) {
    EditorFixture f;
    f.fileCustomers(1);
    f.setB(1, CustomerB::kInvoiceDate1, "12-01-2026");
    f.setB(1, CustomerB::kInvoiceNumber1, "70");
    f.edit(1, 2);
    f.h.press(kEnter);
    f.typeReceived("TX-7").press(kEnter).press(F(9));
    // The range offered ends at the invoice count, here 1.
    f.h.then([&] { EXPECT_TRUE(f.h.shows("Enter invoice to review (1-1):")); });
    f.h.press(kEsc).then([&] {
        EXPECT_EQ(f.h.text(1, 9, 24), "EDIT CUSTOMER NUMBER 1-1") << "the frame is painted again";
        EXPECT_EQ(f.h.text(25, 65, 7), "INVOICS");
        EXPECT_EQ(f.h.text(9, 46, 17), "12-01-2026  #70  ");
        // The cursor starts again in field 1, although it stood in field 3 when F9 was pressed.
        EXPECT_TRUE(f.cursorAt(3, 29));
        EXPECT_EQ(f.fieldB(1, CustomerB::kTaxExemptNumber), std::string(10, ' '))
            << "not written before the page is left";
    });
    f.h.press(kEsc);
    EXPECT_TRUE(f.runEditor());
    EXPECT_EQ(f.fieldB(1, CustomerB::kTaxExemptNumber), "TX-7      ");
}

TEST(EditorPage2, SaveWritesOnlyRecordB) {
    EditorFixture f;
    f.fileCustomers(1);
    // Copies the whole record into a string, so that the state before the edit can be compared
    // byte for byte with the one after it.
    const auto bytesOf = [](const data::CustomerRecordA& a) {
        return std::string(a.bytes().begin(), a.bytes().end());
    };
    const std::string before = bytesOf(f.recordA(1, 1));
    f.edit(1, 2);
    f.h.press(kEnter);
    f.typeReceived("TX-99").press(kEnter).press(kEsc);
    EXPECT_TRUE(f.runEditor());
    EXPECT_EQ(f.fieldB(1, CustomerB::kTaxExemptNumber), "TX-99     ");
    // Record B is written as a whole, so values that were not edited, such as the items out, must
    // be carried over from what was read.
    EXPECT_EQ(f.fieldB(1, CustomerB::kItemsOut), "2  1   ") << "the counts travel along";
    EXPECT_EQ(bytesOf(f.recordA(1, 1)), before);
    // A save from this page does not set the flag that the first save of a new customer on page 1
    // sets.
    EXPECT_FALSE(f.program().state.customerSaved);
}

}  // namespace
}  // namespace reelkeep::customer
