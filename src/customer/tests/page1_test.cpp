// Editor page 1: labels and values, the city and bank card codes with their
// pick lists, dates and ages, the last-name rule and what its save writes.

#include <gtest/gtest.h>

#include "common/dates.h"
#include "customer/add_remove.h"
#include "customer/program.h"
#include "data/indexes.h"
#include "editor_fixture.h"

namespace reelkeep::customer {
namespace {

using data::CustomerA;
using data::IndexKind;
using testing::EditorFixture;
using namespace reelkeep::testing;

// From field 1 to field `field` by Enter (no field skipped).
void enterTo(EditorFixture& f, int field) {
    // Presses Enter field - 1 times, so enterTo(f, 22) sends 21 and lands in field 22 from field
    // 1. A skipped field on the way would make the count overshoot. Called from field 2, as after
    // typing a last name, it takes the target less one: 17 - 1 gives 15 more presses.
    for (int i = 1; i < field; ++i) f.h.press(kEnter);
}

// The blocks given to then run in turn with the scripted keys while runEditor is working, so the
// files, options and skip settings have to be in place before that call. Whatever the blocks
// capture by reference must live until it returns.
TEST(EditorPage1, LabelsAndValuesStandInTheirPlacesAndColours) {
    EditorFixture f;
    f.fileCustomer(1, 1, "SMITH", "555-1234", "JOHN", "MARY", "12 ELM STREET");
    f.setA(1, CustomerA::kCity, "2");
    // The name is longer than its place on purpose: the screen is expected to keep the first 17
    // characters, "A CITY NAME LONGE", after the code and its dash.
    f.h.block().options[data::options::kCities][2] = "A CITY NAME LONGER THAN SEVENTEEN";
    // Field 4 is the spouse's name. Its label must take the skipped colour while the birth date
    // label on the same row keeps the prompted one, which shows that colours go by field and not
    // by row.
    f.skip(1, 4);
    f.edit(1);
    const auto prompted = f.h.block().attribute(data::skip::kStops);
    const auto skipped = f.h.block().attribute(data::skip::kSkipped);
    const auto value = f.h.block().attribute(common::attr::kValue);
    f.h.then([&] {
        EXPECT_EQ(f.h.text(3, 1, 13), " PAGE 1 of 3 ");
        EXPECT_EQ(f.h.text(3, 14, 13), "   LAST NAME:");
        // With the birth date blank the age still reads 0 and not blank.
        EXPECT_EQ(f.h.text(4, 1, 75),
                  "     (A) MAIN CARD HOLDER: JOHN          BIRTH DATE:                AGE:  0");
        EXPECT_EQ(f.h.text(5, 1, 38), "     (B)           SPOUSE: MARY       ");
        EXPECT_EQ(f.h.attributeAt(5, 10), skipped) << "the spouse field is skipped";
        EXPECT_EQ(f.h.attributeAt(5, 45), prompted) << "its birth date is not";
        EXPECT_EQ(f.h.attributeAt(5, 30), value);
        EXPECT_EQ(f.h.text(10, 1, 58),
                  "           STREET ADDRESS: 12 ELM STREET                  ");
        EXPECT_EQ(f.h.text(11, 1, 48), "              CITY (0-25):  2-A CITY NAME LONGE ");
        EXPECT_EQ(f.h.attributeAt(11, 30), prompted) << "the city's name in the normal colours";
        EXPECT_EQ(f.h.text(14, 1, 40), "               HOME PHONE: 555-1234     ");
        EXPECT_EQ(f.h.text(21, 1, 27), "BANK CARD EXPIRATION DATE: ");
        EXPECT_EQ(f.h.text(25, 65, 7), " JUMP  ");
    });
    f.runEditor();
}

// The limits fit a year of 365.25 days and not a comparison of calendar days: 365 days give 0 and
// 366 give 1, while 30 years come to 10957.5 days, so 10957 days are still 29 and 10958 are 30. A
// birth date 30 days ahead gives 0, not a negative age.
TEST(EditorPage1, AgeCountsWholeYearsToToday) {
    struct Case {
        double daysBefore;
        const char* age;
    };
    for (const Case& c : {Case{0, "  0"}, Case{-30, "  0"}, Case{365, "  0"}, Case{366, "  1"},
                          Case{10957, " 29"}, Case{10958, " 30"}}) {
        EditorFixture f;
        f.fileCustomers(1);
        // Today is taken from the frame the editor itself uses, so the expected ages do not hang
        // on the date the tests are run.
        const double today = f.h.frame().todayNumber;
        f.setA(1, CustomerA::kPersonCBirthDate,
               common::dateText(f.h.block(), today - c.daysBefore));
        f.edit(1);
        f.h.then([&] { EXPECT_EQ(f.h.text(6, 73, 3), c.age) << c.daysBefore << " days"; });
        // The editor has to run inside the loop, since the queued check refers to this round's
        // fixture and case.
        f.runEditor();
    }
}

// The labels of fields the cursor skips stand apart from the others in
// colour, and on a monochrome screen (or a terminal without colours) in the
// monochrome adapter's attributes too.
TEST(EditorPage1, SkippedFieldsLookDifferentFromTheOnesTheCursorStopsAt) {
    for (const std::string_view display : {common::kColorDisplay, common::kMonochromeDisplay}) {
        SCOPED_TRACE(display);
        EditorFixture f;
        f.h.block().displayMode = std::string(display);
        // The scheme is filled again after the display mode is changed and before the page is
        // painted; otherwise the colours in the block would still be those of the earlier mode.
        common::fillColorScheme(f.h.block());
        f.fileCustomers(1);
        f.skip(1, 4);
        f.edit(1);
        f.h.then([&] {
            const std::uint8_t skipped = f.h.attributeAt(5, 10);  // the spouse's label
            const std::uint8_t stopsAt = f.h.attributeAt(5, 45);  // the birth date's
            EXPECT_NE(skipped, stopsAt);
            // Two attributes that differ as numbers can still look alike in monochrome, so the
            // looks they turn into are compared as well. The skipped label must also stay visible,
            // not merely differ by vanishing.
            EXPECT_NE(platform::monochromeLook(skipped), platform::monochromeLook(stopsAt));
            EXPECT_FALSE(platform::monochromeLook(skipped).hidden);
        });
        f.h.press(kEsc);
        EXPECT_TRUE(f.runEditor());
    }
}

// Birth dates and the anniversary may be cleared and are then stored as ten blanks, but the card
// expiration may not. A typed date may use slashes or points. Two parts are read as month and
// year: "12/28" is stored as 12-31-2028, the last day of that month. With today in 2026 the years
// reach to 2036, so 28 becomes 2028 while 90 becomes 1990.
TEST(EditorPage1, DatesAreCheckedAndStoredInTheirStandardForm) {
    struct Case {
        const char* what;
        int field;
        const char* typed;
        bool refused;
        const char* stored;
    };
    for (const Case& c : {
             Case{"a birth date", 3, "1/2/90", false, "01-02-1990"},
             Case{"a cleared birth date", 3, "   ", false, "          "},
             Case{"a cleared anniversary", 12, " ", false, "          "},
             Case{"an impossible birth date", 5, "02-30-1990", true, "01-01-1970"},
             Case{"a cleared card expiration", 24, "  ", true, "01-01-1970"},
             Case{"a card expiration", 24, "12.31.99", false, "12-31-1999"},
             // Two-digit years reach ten years past today (12-22-2026).
             Case{"a birth date of this century", 3, "2/3/15", false, "02-03-2015"},
             Case{"a card expiring in two years", 24, "12/28", false, "12-31-2028"},
         }) {
        EditorFixture f;
        f.fileCustomers(1);
        // For the fields in this table the number on the page is also the CustomerA value, so one
        // number serves to move the cursor, prepare the record and read it back.
        const auto field = static_cast<CustomerA>(c.field);
        // A known date is filed first, so that a refused entry can be seen to leave it alone and a
        // cleared one to remove it.
        f.setA(1, field, "01-01-1970");
        f.edit(1);
        enterTo(f, c.field);
        f.h.type(c.typed).press(kEnter).then([&] {
            EXPECT_EQ(f.beeps(), c.refused ? 1 : 0) << c.what;
            EXPECT_EQ(f.bells(), c.refused ? 1 : 0) << c.what;
            if (c.refused) {
                // The refused cases lie in just two fields, 24 on row 21 and 5 on row 5. A refused
                // case for another field needs its own place here.
                const int row = c.field == 24 ? 21 : 5;
                EXPECT_TRUE(f.cursorAt(row, c.field == 24 ? 27 : 53)) << c.what;
            }
        });
        f.h.press(kEsc);
        EXPECT_TRUE(f.runEditor()) << c.what;
        EXPECT_EQ(f.fieldA(1, field), c.stored) << c.what;
        // The screen can still be read after the editor has ended, and the age must have gone back
        // to 0 along with the date, not kept the figure for 1970.
        if (c.field == 3 && c.stored[0] == ' ') {
            EXPECT_EQ(f.h.text(4, 73, 3), "  0") << "the age of a cleared date";
        }
    }
}

// Three outcomes for the zip code: code 3 has one defined and brings 62701, code 0 leaves the
// customer's own 11111 standing, and code 4, with neither name nor zip code defined, blanks it.
// The new zip code must show as soon as the city is entered, before the cursor gets to that field.
TEST(EditorPage1, CityCodeBringsItsZipCodeAtOnce) {
    struct Case {
        const char* typed;
        const char* zip;
        const char* shown;
    };
    for (const Case& c : {Case{"3", "62701     ", "  3-SPRINGFIELD      "},
                          Case{"0", "11111     ", "  0-NONE ASSIGNED    "},
                          Case{"4", "          ", "  4-                 "}}) {
        EditorFixture f;
        auto& options = f.h.block().options;
        options[data::options::kCities][0] = "NONE ASSIGNED";
        options[data::options::kCities][3] = "SPRINGFIELD";
        options[data::options::kZipCodes][3] = "62701";
        f.fileCustomers(1);
        f.setA(1, CustomerA::kZipCode, "11111");
        f.edit(1);
        f.h.press(F(9)).press(kEnter);  // the street address, then the city
        f.h.type(c.typed).press(kEnter).then([&] {
            EXPECT_EQ(f.h.text(13, 28, 10), c.zip) << c.typed;
            EXPECT_EQ(f.h.text(11, 27, 21), c.shown) << c.typed;
            EXPECT_TRUE(f.cursorAt(12, 27)) << "on to the state";
        });
        // Leaving by Esc saves the page, so the zip code that came with the city is checked in the
        // record as well as on the screen.
        f.h.press(kEsc);
        f.runEditor();
        EXPECT_EQ(f.fieldA(1, CustomerA::kZipCode), c.zip) << c.typed;
    }
}

// The first column has 13 lines, rows 9 to 21, for codes 0 to 12. With 13 codes it is exactly full
// and the second column stays blank; the fourteenth, code 13, opens the second column at row 9.
// Names are cut to 12 characters.
TEST(EditorPage1, PickListsShowTheDefinedCodesInTwoColumns) {
    struct Case {
        int defined;  // codes 0 .. defined - 1
        bool secondColumn;
    };
    for (const Case& c : {Case{13, false}, Case{14, true}}) {
        EditorFixture f;
        auto& cards = f.h.block().options[data::options::kBankCards];
        for (int code = 0; code < c.defined; ++code)
            cards[static_cast<std::size_t>(code)] = "CARD NAME NUMBER " + std::to_string(code);
        // An entry that begins with a blank counts as undefined even though text follows, so it
        // must not appear in the list.
        cards[20] = " STARTS WITH A BLANK";
        f.fileCustomers(1);
        f.edit(1);
        enterTo(f, 22);
        f.h.then([&] {
            EXPECT_EQ(f.h.text(9, 49, 16), " 0-CARD NAME NU ");
            EXPECT_EQ(f.h.text(21, 49, 15), "12-CARD NAME NU");
            EXPECT_EQ(f.h.attributeAt(9, 49), f.h.block().attribute(data::skip::kSkipped));
            EXPECT_EQ(f.h.text(9, 65, 15),
                      c.secondColumn ? "13-CARD NAME NU" : std::string(15, ' '));
            EXPECT_EQ(f.h.text(10, 65, 15), std::string(15, ' ')) << "code 20 is not listed";
            EXPECT_TRUE(f.cursorAt(19, 27));
        });
        // Leaving the code for the card number clears the list away.
        f.h.press(kEnter).then([&] { EXPECT_EQ(f.h.text(9, 60, 20), std::string(20, ' ')); });
        f.runEditor();
    }
}

// F9 aims at field 13, the street address on row 10. When that field is skipped the jump must not
// stop there but go on to the city on row 11.
TEST(EditorPage1, JumpGoesToTheStreetAddressOrTheNextPromptedField) {
    for (bool streetSkipped : {false, true}) {
        EditorFixture f;
        f.fileCustomers(1);
        if (streetSkipped) f.skip(1, 13);
        f.edit(1);
        f.h.press(F(9)).then(
            [&] { EXPECT_TRUE(f.cursorAt(streetSkipped ? 11 : 10, 27)) << streetSkipped; });
        f.runEditor();
    }
}

// The typed names try both sides of the range A to Z: "1" comes before A, while "[" is the
// character right after Z and small letters lie further on. "Smith" passes because the rule looks
// at the first character alone. A refused name leaves the record and its index entry as they were.
TEST(EditorPage1, LastNameMustBeginWithACapitalLetter) {
    struct Case {
        const char* typed;  // as the program receives it
        bool refused;
        const char* stored;
    };
    for (const Case& c : {Case{"smith", true, "ANAME       "}, Case{"Smith", false, "Smith       "},
                          Case{"[ABC", true, "ANAME       "}, Case{"1ABC", true, "ANAME       "},
                          Case{" ", true, "ANAME       "}}) {
        EditorFixture f;
        f.fileCustomers(1);
        f.edit(1);
        // The two Enters move on without complaint and the refusal comes when Esc tries to save,
        // which is why a single beep is expected for the whole sequence.
        f.typeReceived(c.typed).press(kEnter).press(kEnter).press(kEsc);
        if (c.refused) {
            f.h.then([&] {
                EXPECT_EQ(f.beeps(), 1) << c.typed;
                // The message has to stand for at least its set delay before it is wiped, which is
                // measured on the harness's clock.
                EXPECT_GE(f.h.clock().elapsed(), common::messageDelay(f.h.block())) << c.typed;
                EXPECT_EQ(f.h.text(3, 40, 41), std::string(41, ' ')) << "message wiped";
                EXPECT_TRUE(f.cursorAt(3, 27)) << "back in field 1";
            });
            // Nothing is pending any more: Esc now leaves without a write.
            f.h.press(kEsc);
        }
        EXPECT_TRUE(f.runEditor()) << c.typed;
        EXPECT_EQ(f.fieldA(1, CustomerA::kLastName), c.stored) << c.typed;
        // The old name's entry must stay after a refusal and be gone after an accepted change, so
        // the index is seen to follow the record.
        EXPECT_EQ(f.indexed(1, IndexKind::kName, "ANAME").size(), c.refused ? 1u : 0u) << c.typed;
    }
}

// A clerk types a name with Shift held for its first letter.
TEST(EditorPage1, ANameTypedWithShiftArrivesAsTheLettersSettingSays) {
    using platform::Letters;
    struct Case {
        Letters letters;
        const char* stored;  // ANAME: refused by the last-name rule
    };
    // With Caps Lock on, Shift turns the first letter small, so the name arrives beginning with a
    // small n and is refused, leaving ANAME. Capitals raises all the letters and AsTyped keeps
    // them as they were keyed.
    for (const Case& c :
         {Case{Letters::Capitals, "NEWCOMB     "}, Case{Letters::CapsLock, "ANAME       "},
          Case{Letters::AsTyped, "Newcomb     "}}) {
        SCOPED_TRACE(c.stored);
        EditorFixture f;
        f.fileCustomers(1);
        f.edit(1);
        f.h.keyboard().setLetters(c.letters);
        f.h.type("Newcomb").press(kEnter).press(kEnter).press(kEsc);
        // A refused name keeps the editor in field 1; Esc then leaves.
        f.h.press(kEsc);
        EXPECT_TRUE(f.runEditor());
        EXPECT_EQ(f.fieldA(1, CustomerA::kLastName), c.stored);
    }
}

// A customer must be found under the new key and no longer under the old one, while the index that
// was not concerned keeps its entry. A blanked phone number is taken out and nothing is filed in
// its place.
TEST(EditorPage1, ChangedNameOrPhoneMovesTheirIndexEntries) {
    struct Case {
        const char* what;
        const char* name;   // typed into field 1, empty: unchanged
        const char* phone;  // typed into field 17, empty: unchanged, " ": blanked
        // The customer numbers expected under SMITH, SMYTHE, 1234 and 9876 once the page is saved.
        std::vector<long> smith, smythe, oldPhone, newPhone;
    };
    for (const Case& c : {
             Case{"name", "SMYTHE", "", {}, {1}, {1}, {}},
             Case{"phone", "", "555-9876", {1}, {}, {}, {1}},
             Case{"blanked phone", "", " ", {1}, {}, {}, {}},
         }) {
        EditorFixture f;
        f.fileCustomer(1, 1, "SMITH", "555-1234");
        f.edit(1);
        f.typeReceived(c.name).press(kEnter);
        // The Enter after the name has already brought the cursor to field 2, so 15 more presses
        // reach the phone in field 17.
        enterTo(f, 17 - 1);
        f.typeReceived(c.phone).press(kEnter).press(kEsc);
        EXPECT_TRUE(f.runEditor()) << c.what;
        EXPECT_EQ(f.indexed(1, IndexKind::kName, "SMITH"), c.smith) << c.what;
        EXPECT_EQ(f.indexed(1, IndexKind::kName, "SMYTHE"), c.smythe) << c.what;
        EXPECT_EQ(f.indexed(1, IndexKind::kPhone, "1234"), c.oldPhone) << c.what;
        EXPECT_EQ(f.indexed(1, IndexKind::kPhone, "9876"), c.newPhone) << c.what;
        // The slot is found from the first four letters of the name, or for a phone from its last
        // four digits. SMITH gives SMIT and SMYTHE gives SMYT, so the old slot has lost its one
        // customer and must read as four asterisks.
        if (c.smith.empty()) {
            EXPECT_EQ(f.indexSlot(1, IndexKind::kName, data::indexHash("SMIT")), "****");
        }
        if (c.oldPhone.empty()) {
            EXPECT_EQ(f.indexSlot(1, IndexKind::kPhone, data::indexHash("1234")), "****");
        }
    }
}

// Customers 1 and 2 are on file and the editor is opened to add number 4, which leaves cell 3 as a
// gap for the counters to account for. Deriving from the fixture lets the tests use its members
// directly.
class NewCustomer : public ::testing::Test, public EditorFixture {
  protected:
    NewCustomer() {
        fileCustomers(2);
        editNewCustomer(4);
    }
};

// The switch to page 2 is turned down because the page cannot be saved without a name. The target
// page is already set by then, though the cursor has not left page 1. Esc afterwards gives up the
// customer: cell 4 stays empty and the highest number stays 2.
TEST_F(NewCustomer, IsNotWrittenWithoutALastName) {
    h.press(F(4)).then([&] {
        EXPECT_EQ(program().state.editorPage, 2) << "the page it was to go to";
        EXPECT_TRUE(cursorAt(3, 27)) << "still on page 1";
        EXPECT_EQ(beeps(), 1);
    });
    h.press(kEsc);
    EXPECT_TRUE(runEditor());
    EXPECT_TRUE(data::cityMarksEmpty(recordA(1, 4)));
    EXPECT_EQ(counters(1).highestNumber, 2);
    EXPECT_FALSE(program().state.newCustomerStored);
}

// Typing a name and a phone on page 1 is enough to file a complete customer. Record B is written
// too, and values that were never typed, such as city 0 and membership type 0, come from the new
// customer's defaults.
TEST_F(NewCustomer, FirstSaveFilesBothRecordsTheIndexesAndTheCounters) {
    typeReceived("JONES").press(kEnter);
    enterTo(*this, 17 - 1);
    typeReceived("555-4321").press(kEnter).press(kEsc);
    EXPECT_TRUE(runEditor());
    EXPECT_EQ(indexed(1, IndexKind::kName, "JONES"), std::vector<long>{4});
    EXPECT_EQ(indexed(1, IndexKind::kPhone, "4321"), std::vector<long>{4});
    EXPECT_EQ(fieldA(4, CustomerA::kLastName), "JONES       ");
    EXPECT_EQ(fieldA(4, CustomerA::kCity), "0 ");
    EXPECT_EQ(fieldB(4, data::CustomerB::kOwnsVcr), "Y");
    EXPECT_EQ(fieldB(4, data::CustomerB::kMembershipType), "0");
    const auto stored = counters(1);
    EXPECT_EQ(stored.highestNumber, 4);
    // Numbers 1, 2 and 4 are in use out of 4, so one cell is empty.
    EXPECT_EQ(stored.emptyCells, 1) << "cell 3 was passed over";
    // The count held by the running program must agree with the stored one after the save.
    EXPECT_EQ(program().state.highestNumber, 4);
    EXPECT_TRUE(program().state.newCustomerStored);
    EXPECT_TRUE(program().state.customerSaved);
}

TEST_F(NewCustomer, PageSwitchWritesItBeforeLeavingPage1) {
    typeReceived("JONES").press(kEnter).press(F(4));
    h.then([&] {
        EXPECT_TRUE(cursorAt(3, 29)) << "page 2";
        // Read while page 2 is on the screen, so the record must have been written by the switch
        // itself and not by the later Esc.
        EXPECT_EQ(fieldA(4, CustomerA::kLastName), "JONES       ");
        EXPECT_EQ(h.text(25, 65, 7), std::string(7, ' ')) << "no invoices while adding";
        EXPECT_EQ(h.text(25, 33, 15), std::string(15, ' ')) << "no stepping while adding";
    });
    // Back on page 1 nothing changed, but an added customer is written again.
    h.press(F(3)).then([&] { EXPECT_TRUE(cursorAt(3, 27)); });
    h.press(kEsc);
    EXPECT_TRUE(runEditor());
    // The repeated write must not file the customer twice: the list has to hold number 4 once.
    EXPECT_EQ(indexed(1, IndexKind::kName, "JONES"), std::vector<long>{4});
    EXPECT_EQ(counters(1).highestNumber, 4);
}

}  // namespace
}  // namespace reelkeep::customer
