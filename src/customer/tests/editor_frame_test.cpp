// The editor frame shared by the pages: title and key bar, the field loop's
// cursor rules, the prompt-mark toggle, leaving a page and customer stepping.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/settings.h"
#include "customer/program.h"
#include "editor_fixture.h"
#include "platform/glyphs.h"

namespace reelkeep::customer {
namespace {

namespace glyph = platform::glyph;

using testing::EditorFixture;
using namespace reelkeep::testing;

// The piece of the frame's top line expected right behind the title, used to check that a shorter
// title leaves the line whole.
const std::string kFrameLines(3, glyph::kDoubleHorizontal);

// Function keys 5 and 6 step to the previous and next customer. When the rentals program has
// called the editor for one customer they are neither shown in the key bar nor active.
TEST(EditorFrame, TitleAndKeyBarOfferSteppingOnlyOutsideAddsAndRentalsCalls) {
    struct Case {
        const char* what;
        bool lend;
        bool stepping;
    };
    for (const Case& c :
         {Case{"edit", false, true}, Case{"called by the rentals program", true, false}}) {
        EditorFixture f;
        f.fileCustomers(2);
        // The caller's mark has to be in the settings before the editor starts, since both the key
        // bar and the active keys depend on it.
        if (c.lend) f.h.block().settings[common::setting::kCallerId] = "LEND";
        f.edit(2);
        f.h.then([&] {
            EXPECT_EQ(f.h.text(1, 9, 24), "EDIT CUSTOMER NUMBER 1-2") << c.what;
            EXPECT_EQ(f.h.text(23, 1, 20), "[Esc] = SAVE & EXIT.") << c.what;
            EXPECT_EQ(f.h.text(25, 1, 31), std::string("CURSOR") + glyph::kArrowUp + " CURSOR" +
                                               glyph::kArrowDown + "  PAGE" + glyph::kArrowLeft +
                                               "   PAGE" + glyph::kArrowRight + " ")
                << c.what;
            EXPECT_EQ(f.h.text(25, 33, 15), c.stepping ? std::string(" PATR") + glyph::kArrowLeft +
                                                             "   PATR" + glyph::kArrowRight + " "
                                                       : std::string(15, ' '))
                << c.what;
            EXPECT_EQ(f.h.text(25, 49, 7), "PROMPT ") << c.what;
            EXPECT_EQ(f.h.text(25, 65, 15), " JUMP    ABORT ") << c.what;
        });
        // F8 never has a function; F5 only where it is offered.
        f.h.press(F(8)).press(F(5));
        f.h.then([&] {
            // F8 rings the bell in both cases. F5 moves from customer 2 to 1 where stepping is
            // offered, leaving one bell, and otherwise rings a second one and stays on 2.
            EXPECT_EQ(f.bells(), c.stepping ? 1 : 2) << c.what;
            EXPECT_EQ(f.program().state.customerNumber, c.stepping ? 1 : 2) << c.what;
        });
        f.runEditor();
    }
}

// F6 goes up and F5 down through the cell numbers, from the highest to 1 and the other way round.
// With customer 3 of 5 removed, F6 on 2 arrives at 4 and F5 on 4 at 2.
TEST(EditorFrame, SteppingWrapsAroundAndPassesOverEmptyCells) {
    struct Case {
        int customers;
        int removed;  // 0: none
        long from;
        int key;
        long to;
    };
    for (const Case& c : {
             Case{5, 0, 5, 6, 1},
             Case{5, 0, 1, 5, 5},
             Case{5, 3, 2, 6, 4},
             Case{5, 3, 4, 5, 2},
             // The shorter number's title covers the longer one's last digit.
             Case{10, 0, 10, 6, 1},
         }) {
        const std::string what = "F" + std::to_string(c.key) + " on " + std::to_string(c.from);
        EditorFixture f;
        f.fileCustomers(c.customers);
        // Only the records are emptied and the index entries stay, so the step has to recognise an
        // empty cell by its record.
        if (c.removed != 0) f.emptyCell(EditorFixture::kStore, c.removed);
        f.edit(c.from);
        f.h.press(F(c.key)).then([&] {
            const std::string name(1, static_cast<char>('A' + c.to - 1));
            const std::string phone = "555-000" + std::to_string(c.to);
            EXPECT_EQ(f.program().state.customerNumber, c.to) << what;
            // Eight columns: the store and number, two blanks and three line pieces. Going from
            // "1-10" to "1-1", the first blank covers the old 0; without it the title would still
            // read 1-10.
            EXPECT_EQ(f.h.text(1, 30, 8), "1-" + std::to_string(c.to) + "  " + kFrameLines) << what;
            EXPECT_EQ(f.h.text(3, 28, 5), name + "NAME") << what;
            // The phone is padded to its full field width of 12, so digits of a longer number
            // shown before cannot remain.
            EXPECT_EQ(f.h.text(14, 27, 14), " " + phone + std::string(12 - phone.size(), ' ') + " ")
                << what;
            EXPECT_TRUE(f.cursorAt(3, 27)) << what;
        });
        f.runEditor();
    }
}

// A damaged highest number in KEYS.FIL must not send the step over billions
// of cells that do not exist: stepping goes round the cells on file.
TEST(EditorFrame, SteppingWithADamagedHighestNumberGoesRoundTheCellsOnFile) {
    struct Case {
        double highest;
        long from;
        int key;
        long to;
    };
    for (const Case& c : {
             Case{9e9, 3, 6, 1},
             Case{9e9, 1, 5, 3},
             Case{std::nan(""), 3, 6, 1},
             Case{std::nan(""), 1, 5, 3},
             Case{-5, 3, 6, 1},
         }) {
        const std::string what = std::to_string(c.highest) + ": F" + std::to_string(c.key) +
                                 " on " + std::to_string(c.from);
        EditorFixture f;
        f.fileCustomers(3);
        f.edit(c.from);
        // Set after edit(), which copies the sound number from the store counters into the state
        // and would overwrite the damaged one. The store has ten cells of which 1 to 3 are filled,
        // so F6 on 3 must come round to 1 and F5 on 1 must arrive at 3.
        f.program().state.highestNumber = c.highest;
        f.h.press(F(c.key)).then([&] {
            EXPECT_EQ(f.program().state.customerNumber, c.to) << what;
            EXPECT_EQ(f.h.text(3, 28, 5),
                      std::string(1, static_cast<char>('A' + c.to - 1)) + "NAME")
                << what;
        });
        f.runEditor();
    }
}

// Customers 1 and 3000 with every cell between them empty: the step looks
// at the keyboard on its way.
TEST(EditorFrame, EscTypedDuringALongStepStopsItAndOtherKeysWaitForTheNextCustomer) {
    constexpr long kLast = 3000;
    // Replaces the fixture's ten-cell store with one of 3000 cells. The fixture lives on the heap
    // so that it can be handed back without being moved.
    auto store = [] {
        auto f = std::make_unique<EditorFixture>();
        f->openStore(EditorFixture::kStore, kLast);
        f->fileCustomer(EditorFixture::kStore, 1, "ANAME");
        f->fileCustomer(EditorFixture::kStore, kLast, "ZNAME");
        f->edit(1);
        return f;
    };
    {
        auto f = store();
        std::string before;
        f->h.then([&] { before = f->h.screen(); });
        // Esc is already waiting when the step begins. The step takes it as its own cancel key,
        // and customer 1 stays on the screen unchanged.
        f->h.press(F(6)).press(kEsc).then([&] {
            EXPECT_EQ(f->program().state.customerNumber, 1);
            EXPECT_EQ(f->h.screen(), before) << "the page as it stood before the step";
            EXPECT_TRUE(f->cursorAt(3, 27));
        });
        // The script ran out with the editor still waiting for a key, hence false; an Esc that
        // reached the editor would have ended it and given true.
        EXPECT_FALSE(f->runEditor()) << "the Esc stopped the step, not the editor";
    }
    {
        auto f = store();
        // The second F6 must neither stop the first step nor get lost: it is kept until customer
        // 3000 is shown and then wraps round to 1.
        f->h.press(F(6)).press(F(6)).then([&] {
            EXPECT_EQ(f->program().state.customerNumber, 1) << "to 3000 and round to 1";
            EXPECT_EQ(f->h.text(1, 30, 3), "1-1");
        });
        f->runEditor();
    }
}

TEST(EditorFrame, SteppingKeepsThePageAndFieldWithoutRepaintingTheLabels) {
    EditorFixture f;
    f.fileCustomers(3);
    // Gives customer 3 a value that customer 2 lacks, so the field shows whether the new record
    // really was put on the screen.
    f.setB(3, data::CustomerB::kLateInvoices, "7");
    f.edit(2, 2);
    for (int i = 0; i < 9; ++i) f.h.press(kEnter);  // to field 9, late invoices
    f.h.then([&] {
        // The star stands where the page writes nothing of its own. If it is still there after the
        // step, only the title and the field contents were written again.
        EXPECT_TRUE(f.cursorAt(12, 29));
        // Something a repaint of the labels or a clear would wipe.
        f.h.video().put(0, 17, 70, "*", 7);
    });
    f.h.press(F(6)).then([&] {
        EXPECT_EQ(f.program().state.customerNumber, 3);
        EXPECT_EQ(f.program().state.editorPage, 2);
        EXPECT_TRUE(f.cursorAt(12, 29));
        EXPECT_EQ(f.h.text(17, 70, 1), "*");
        EXPECT_EQ(f.h.text(1, 30, 3), "1-3");
        EXPECT_EQ(f.h.text(12, 30, 1), "7") << "customer 3's late invoices in the field";
    });
    f.runEditor();
}

// A step loads the next customer into the same work copy, so changes must reach the file before
// that. LEE has to be in customer 1's record, and customer 2 must still have the card holder it
// was filed with.
TEST(EditorFrame, SteppingWritesThePendingChangesFirst) {
    EditorFixture f;
    f.fileCustomers(3);
    f.edit(1);
    f.h.press(kEnter);
    f.typeReceived("LEE").press(kEnter);  // the main card holder
    f.h.press(F(6)).then([&] { EXPECT_EQ(f.program().state.customerNumber, 2); });
    f.runEditor();
    EXPECT_EQ(f.fieldA(1, data::CustomerA::kCardHolderName), "LEE       ");
    EXPECT_EQ(f.fieldA(2, data::CustomerA::kCardHolderName), "PAT       ");
}

// The save happens on the way out of the page, so when it is refused the step must not take place:
// the typed name would be lost with the work copy.
TEST(EditorFrame, ARefusedSaveCancelsTheStep) {
    EditorFixture f;
    f.fileCustomers(3);
    f.edit(2);
    // The letters arrive as typed, without which lee would come in as capitals and be accepted.
    f.typeReceived("lee").press(kEnter);  // a last name the save refuses
    f.h.press(kEnter).press(F(6));        // F6 pressed in field 3
    f.h.then([&] {
        EXPECT_EQ(f.program().state.customerNumber, 2);
        EXPECT_TRUE(f.cursorAt(4, 53)) << "back in the field F6 was pressed in";
        // A step still marked as pending could be carried out later by another key, so the refusal
        // has to clear the mark.
        EXPECT_FALSE(f.program().editor.stepping);
    });
    f.runEditor();
    EXPECT_EQ(f.fieldA(2, data::CustomerA::kLastName), "BNAME       ");
}

// A skipped field can still be reached with F1, which is the only way to correct it or to take its
// mark off. From field 4, F1 stops at 3 and then at 2, although both are marked.
TEST(EditorFrame, SkippedFieldsArePassedGoingForwardButNotGoingBack) {
    EditorFixture f;
    f.fileCustomers(1);
    f.skip(1, 2);
    f.skip(1, 3);
    f.edit(1);
    f.h.then([&] { EXPECT_TRUE(f.cursorAt(3, 27)); });
    f.h.press(kEnter).then([&] { EXPECT_TRUE(f.cursorAt(5, 27)) << "field 4"; });
    f.h.press(F(1)).then([&] { EXPECT_TRUE(f.cursorAt(4, 53)) << "field 3"; });
    f.h.press(F(1)).then([&] { EXPECT_TRUE(f.cursorAt(4, 27)) << "field 2"; });
    f.h.press(kEnter).then([&] { EXPECT_TRUE(f.cursorAt(5, 27)) << "Enter skips field 3 again"; });
    // F2 accepts like Enter, so it also ends moving backward.
    f.h.press(F(1)).press(F(2)).then([&] { EXPECT_TRUE(f.cursorAt(5, 27)); });
    f.runEditor();
}

TEST(EditorFrame, CursorKeysMoveBetweenFieldsAndPagesAsTheKeyBarSays) {
    EditorFixture f;
    f.fileCustomers(1);
    f.edit(1);
    f.h.press(kDown).then([&] { EXPECT_TRUE(f.cursorAt(4, 27)) << "field 2"; });
    f.h.press(kDown).then([&] { EXPECT_TRUE(f.cursorAt(4, 53)) << "field 3"; });
    f.h.press(kUp).then([&] { EXPECT_TRUE(f.cursorAt(4, 27)) << "field 2 again"; });
    // Changing the page always starts at the first field of the new one, whatever field was left:
    // page 1 is left from field 2 and is entered again at field 1.
    f.h.press(kPageDown).then([&] {
        EXPECT_EQ(f.program().state.editorPage, 2);
        EXPECT_TRUE(f.cursorAt(3, 29));
    });
    f.h.press(kPageUp).then([&] {
        EXPECT_EQ(f.program().state.editorPage, 1);
        EXPECT_TRUE(f.cursorAt(3, 27));
    });
    f.h.press(kEsc);
    EXPECT_TRUE(f.runEditor());
}

TEST(EditorFrame, FirstAndLastFieldsFollowEachOther) {
    EditorFixture f;
    f.fileCustomers(1);
    f.edit(1);
    f.h.press(F(1)).then([&] { EXPECT_TRUE(f.cursorAt(21, 27)) << "before field 1 comes 24"; });
    f.h.press(kEnter).then([&] { EXPECT_TRUE(f.cursorAt(3, 27)) << "after field 24 comes 1"; });
    f.runEditor();
}

// With no field to stop at, a search for the next prompted field would go round for ever. The
// marks are then ignored, so the cursor starts in field 1 and Enter goes on to field 2.
TEST(EditorFrame, ASkipTableWithEveryFieldSkippedStillStopsTheCursor) {
    EditorFixture f;
    f.fileCustomers(1);
    for (int field = 1; field <= 24; ++field) f.skip(1, field);
    f.edit(1);
    f.h.then([&] { EXPECT_TRUE(f.cursorAt(3, 27)); });
    f.h.press(kEnter).then([&] { EXPECT_TRUE(f.cursorAt(4, 27)); });
    f.runEditor();
}

TEST(EditorFrame, PromptMarkToggleKeepsOnePromptedField) {
    EditorFixture f;
    f.fileCustomers(1);
    f.edit(1);
    // A mark's value is also the number of the colour scheme entry its label is shown in, so the
    // expected colours come straight from the two mark values.
    const auto skipped = f.h.block().attribute(data::skip::kSkipped);
    const auto prompted = f.h.block().attribute(data::skip::kStops);
    f.h.press(kEnter).press(F(7)).then([&] {
        EXPECT_EQ(f.mark(1, 2), data::skip::kSkipped);
        EXPECT_TRUE(f.program().state.skipTableChanged);
        EXPECT_EQ(f.h.attributeAt(4, 10), skipped) << "the label takes the second colour";
        // Both labels share row 4, so this shows that only the label of the toggled field is
        // painted again.
        EXPECT_EQ(f.h.attributeAt(4, 45), prompted) << "the birth date's label keeps its own";
        EXPECT_TRUE(f.cursorAt(4, 53)) << "the loop resumes in the field and passes it";
    });
    // A skipped field reached by going back is always made prompted again.
    f.h.press(F(1)).press(F(7)).then([&] {
        EXPECT_EQ(f.mark(1, 2), data::skip::kStops);
        EXPECT_EQ(f.h.attributeAt(4, 10), prompted);
        EXPECT_TRUE(f.cursorAt(4, 27));
        EXPECT_EQ(f.beeps(), 0);
    });
    f.runEditor();
}

// At least one field of a page must stay prompted, or Enter would have nowhere to stop. F7 on the
// last such field beeps and leaves mark and cursor as they were.
TEST(EditorFrame, PromptMarkToggleRefusesToSkipTheOnlyPromptedField) {
    struct Case {
        const char* what;
        int page;
        int onlyField;  // every other field of the page is skipped
        int row;
        int column;
        bool noMembership;
    };
    for (const Case& c : {
             Case{"page 1", 1, 5, 5, 53, false},
             // Without a membership the start date is out of reach, so it
             // does not count as a field the cursor can stop at.
             Case{"page 2 without a membership", 2, 1, 3, 29, true},
         }) {
        EditorFixture f;
        f.fileCustomers(1);
        if (c.noMembership) f.setB(1, data::CustomerB::kMembershipType, "0");
        const int fields = c.page == 1 ? 24 : 36;
        // Everything is marked as skipped first and the exceptions are taken back afterwards; in
        // the other order the loop would mark them again.
        for (int field = 1; field <= fields; ++field) f.skip(c.page, field);
        f.skip(c.page, c.onlyField, false);
        // Leaves two prompted fields on page 2, 1 and 7. The membership type of "0" makes field 7
        // unreachable, so field 1 still counts as the last one and must be refused.
        if (c.noMembership) f.skip(2, 7, false);
        f.edit(1, c.page);
        f.h.then([&] { EXPECT_TRUE(f.cursorAt(c.row, c.column)) << c.what; });
        f.h.press(F(7)).then([&] {
            EXPECT_EQ(f.mark(c.page, c.onlyField), data::skip::kStops) << c.what;
            EXPECT_EQ(f.beeps(), 1) << c.what;
            EXPECT_TRUE(f.cursorAt(c.row, c.column)) << c.what;
        });
        f.runEditor();
    }
}

// Leaving page 1 with F4 writes its changes, so F10 on page 2 can only drop what was typed there:
// the new name stays in the file, and the VCR answer N is lost in favour of the filed Y.
TEST(EditorFrame, AbortLeavesOnlyThisPagesChangesUnwritten) {
    EditorFixture f;
    f.fileCustomers(1);
    f.edit(1);
    f.typeReceived("NEWNAME").press(kEnter).press(F(4));
    f.h.then([&] { EXPECT_TRUE(f.cursorAt(3, 29)) << "page 2, own VCR"; });
    f.typeReceived("N").press(kEnter).press(F(10));
    EXPECT_TRUE(f.runEditor());
    EXPECT_EQ(f.fieldA(1, data::CustomerA::kLastName), "NEWNAME     ");
    EXPECT_EQ(f.fieldB(1, data::CustomerB::kOwnsVcr), "Y");
    EXPECT_EQ(f.program().state.editorPage, 0);
}

// The name and phone are also index keys. An abort must leave record and indexes together, or a
// search would find the customer under a name that its record does not hold.
TEST(EditorFrame, AbortOnPage1LeavesTheRecordAndItsIndexEntriesAlone) {
    EditorFixture f;
    f.fileCustomer(EditorFixture::kStore, 1, "SMITH", "555-1234");
    f.edit(1);
    f.typeReceived("JONES").press(kEnter);
    // Fifteen times Enter, from field 2 to field 17, the home phone.
    for (int field = 2; field < 17; ++field) f.h.press(kEnter);
    f.typeReceived("555-9876").press(kEnter).press(F(10));
    EXPECT_TRUE(f.runEditor());
    EXPECT_EQ(f.fieldA(1, data::CustomerA::kLastName), "SMITH       ");
    EXPECT_EQ(f.fieldA(1, data::CustomerA::kHomePhone), "555-1234    ");
    EXPECT_EQ(f.indexed(EditorFixture::kStore, data::IndexKind::kName, "SMITH"),
              std::vector<long>{1});
    EXPECT_TRUE(f.indexed(EditorFixture::kStore, data::IndexKind::kName, "JONES").empty());
    // The phone index is searched by the last four digits: the old 1234 must still lead to
    // customer 1 and the new 9876 to nobody.
    EXPECT_EQ(f.indexed(EditorFixture::kStore, data::IndexKind::kPhone, "1234"),
              std::vector<long>{1});
    EXPECT_TRUE(f.indexed(EditorFixture::kStore, data::IndexKind::kPhone, "9876").empty());
    EXPECT_FALSE(f.program().state.customerSaved);
}

// The counterpart of the abort: the same answer N on page 2, but left with Esc, reaches the
// record.
TEST(EditorFrame, EscWritesThePendingChangesAndLeaves) {
    EditorFixture f;
    f.fileCustomers(1);
    f.edit(1, 2);
    f.typeReceived("N").press(kEnter).press(kEsc);
    EXPECT_TRUE(f.runEditor());
    EXPECT_EQ(f.fieldB(1, data::CustomerB::kOwnsVcr), "N");
}

// The editor's function keys act only while it runs. In a later prompt F7 and F3 must ring the
// bell, one each, and not change prompt marks or pages of an editor that is no longer there.
TEST(EditorFrame, FunctionKeysHaveNoFunctionOnceTheEditorIsLeft) {
    EditorFixture f;
    f.fileCustomers(1);
    f.edit(1);
    f.h.press(kEsc);
    ASSERT_TRUE(f.runEditor());
    // Another prompt that asks only its own field.
    const common::EntryRequest request{.kind = common::FieldKind::Text};
    f.h.press(F(7)).press(F(3)).press(kEnter);
    common::EntryResult result;
    ASSERT_TRUE(f.h.run([&] { result = f.program().fieldEditor.edit(request); }));
    // The two refused keys did not end the entry; the Enter after them did.
    EXPECT_TRUE(result.accepted());
    EXPECT_EQ(f.bells(), 2);
}

}  // namespace
}  // namespace reelkeep::customer
