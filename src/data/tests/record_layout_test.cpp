/*
 * Tests the fixed-width record scheme in which a table of field widths yields offsets, record
 * length and typed access. A small three-field layout exercises text, number, marker and view
 * operations, while the real layouts are checked against literal offsets and widths. Fields are
 * numbered from 1 and lie side by side without separators, so one wrong width shifts all that
 * follows. Views apply a second layout to the bytes of one field and share storage with the record
 * that owns them.
 */
#include "data/record_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/customers.h"
#include "data/indexes.h"
#include "data/invoices.h"
#include "data/items.h"
#include "data/sort_work.h"
#include "data/stock.h"

namespace reelkeep::data {
namespace {

// Widths 4, 2 and 6 put the fields at offsets 0, 4 and 6.
inline constexpr FieldTable<3> kThingLayout{{4, 2, 6}};
// Starts at 1 to match the field numbers; the later values follow in layout order.
enum class Thing { kName = 1, kCode, kAmount };
using ThingRecord = Record<kThingLayout, Thing>;

// Worked out at compile time.
static_assert(kThingLayout.length() == 12);
static_assert(kThingLayout.offset(3) == 6);
static_assert(ThingRecord::kLength == 12);
// The object consists of its bytes and nothing else, with no padding or extra members.
static_assert(sizeof(ThingRecord) == 12);

std::string bytesOf(const ThingRecord& record) {
    return std::string(record.bytes().begin(), record.bytes().end());
}

// Record n of a file starts at (n - 1) * length, so a length off by one byte would misplace each
// record after the first.
TEST(RecordLayout, EveryFormatHasItsRecordLength) {
    EXPECT_EQ(CustomerRecordA::kLength, 264u);
    EXPECT_EQ(CustomerRecordB::kLength, 336u);
    EXPECT_EQ(IndexSlot::kLength, 4u);
    EXPECT_EQ(CopyRecord::kLength, 158u);
    EXPECT_EQ(TitleRecord::kLength, 195u);
    EXPECT_EQ(KeyRecord::kLength, 80u);
    EXPECT_EQ(InvoiceRecord::kLength, 1112u);
    EXPECT_EQ(PlayerRecord::kLength, 312u);
    EXPECT_EQ(MiscRecord::kLength, 316u);
    EXPECT_EQ(MerchRecord::kLength, 277u);
    EXPECT_EQ(SortWorkRecord::kLength, 21u);
    EXPECT_EQ(CustomerRecordA::kFieldCount, 24u);
    EXPECT_EQ(CustomerRecordB::kFieldCount, 36u);
}

// Every field of a layout, in field order: offset and width as the files
// have them. A width typed wrong anywhere moves every field after it.
struct FieldPlace {
    std::size_t offset, width;
};

template <std::size_t N>
void expectPlaces(const FieldTable<N>& layout, const std::vector<FieldPlace>& places,
                  const char* what) {
    // Must be fatal: the loop indexes `places` by the layout's own field count and would run past
    // its end if the list were shorter.
    ASSERT_EQ(N, places.size()) << what;
    for (int field = 1; field <= static_cast<int>(N); ++field) {
        const FieldPlace& place = places[static_cast<std::size_t>(field - 1)];
        EXPECT_EQ(layout.offset(field), place.offset) << what << " field " << field;
        EXPECT_EQ(layout.width(field), place.width) << what << " field " << field;
    }
}

// The last entry closes the record: 254 + 10 = 264 for A and 335 + 1 = 336 for B.
TEST(RecordLayout, CustomerFieldsLieWhereTheFilesHaveThem) {
    expectPlaces(
        kCustomerALayout,
        {{0, 12},   {12, 10},  {22, 10},  {32, 10},  {42, 10},  {52, 10}, {62, 10},  {72, 10},
         {82, 10},  {92, 10},  {102, 10}, {112, 10}, {122, 30}, {152, 2}, {154, 2},  {156, 10},
         {166, 12}, {178, 12}, {190, 20}, {210, 20}, {230, 2},  {232, 2}, {234, 20}, {254, 10}},
        "customer A");
    expectPlaces(
        kCustomerBLayout,
        {{0, 1},   {1, 10},  {11, 30},   {41, 10},  {51, 10},  {61, 1},   {62, 10},  {72, 10},
         {82, 2},  {84, 3},  {87, 6},    {93, 6},   {99, 2},   {101, 7},  {108, 7},  {115, 7},
         {122, 7}, {129, 3}, {132, 3},   {135, 3},  {138, 3},  {141, 3},  {144, 3},  {147, 7},
         {154, 7}, {161, 7}, {168, 100}, {268, 15}, {283, 10}, {293, 10}, {303, 10}, {313, 10},
         {323, 4}, {327, 4}, {331, 4},   {335, 1}},
        "customer B");
}

TEST(RecordLayout, StockAndInvoiceFieldsLieWhereTheFilesHaveThem) {
    expectPlaces(kCopyLayout,
                 {{0, 2},   {2, 1},   {3, 1},   {4, 2},   {6, 10},  {16, 6},  {22, 6},
                  {28, 1},  {29, 6},  {35, 6},  {41, 15}, {56, 1},  {57, 10}, {67, 8},
                  {75, 10}, {85, 4},  {89, 6},  {95, 10}, {105, 6}, {111, 6}, {117, 6},
                  {123, 3}, {126, 3}, {129, 3}, {132, 7}, {139, 7}, {146, 7}, {153, 5}},
                 "copy");
    expectPlaces(kTitleLayout,
                 {{0, 35},  {35, 2},   {37, 2},  {39, 2},  {41, 3},  {44, 4},  {48, 20},
                  {68, 35}, {103, 10}, {113, 4}, {117, 4}, {121, 4}, {125, 4}, {129, 4},
                  {133, 4}, {137, 4},  {141, 4}, {145, 4}, {149, 1}, {150, 45}},
                 "title");
    // Two runs of ten equal fields stand out: fields 10 to 19 of 39 bytes, from 32 up to 422, and
    // fields 41 to 50 of 52 bytes, from 590 up to 1110. The final 2 bytes bring the length to
    // 1112.
    expectPlaces(
        kInvoiceLayout,
        {{0, 3},     {3, 3},     {6, 1},    {7, 4},    {11, 7},   {18, 1},   {19, 5},   {24, 6},
         {30, 2},    {32, 39},   {71, 39},  {110, 39}, {149, 39}, {188, 39}, {227, 39}, {266, 39},
         {305, 39},  {344, 39},  {383, 39}, {422, 7},  {429, 7},  {436, 7},  {443, 7},  {450, 7},
         {457, 20},  {477, 20},  {497, 7},  {504, 7},  {511, 7},  {518, 7},  {525, 7},  {532, 7},
         {539, 7},   {546, 7},   {553, 7},  {560, 7},  {567, 2},  {569, 13}, {582, 1},  {583, 7},
         {590, 52},  {642, 52},  {694, 52}, {746, 52}, {798, 52}, {850, 52}, {902, 52}, {954, 52},
         {1006, 52}, {1058, 52}, {1110, 2}},
        "invoice");
}

TEST(RecordLayout, TextFieldsAreLeftJustifiedPaddedAndCut) {
    ThingRecord record;
    EXPECT_EQ(bytesOf(record), std::string(12, ' '));  // a new record is blank
    record.setText(Thing::kName, "AB");
    record.setText(Thing::kCode, "WXYZ");
    record.setText(Thing::kAmount, "123456789");
    // "WXYZ" is cut to 2 bytes and the digits to 6, so an overlong text cannot spill into the next
    // field.
    EXPECT_EQ(bytesOf(record), "AB  WX123456");
    EXPECT_EQ(record.text(Thing::kName), "AB  ");
    EXPECT_EQ(record.trimmed(Thing::kName), "AB");
    // Setting an empty text blanks the whole field; no part of the old "AB" may remain.
    record.setText(Thing::kName, "");
    EXPECT_EQ(record.text(Thing::kName), "    ");
    EXPECT_EQ(record.trimmed(Thing::kName), "");
    EXPECT_EQ(record.text(2), "WX");  // by number, as when walking all fields
}

TEST(RecordLayout, NumberFieldsHoldNumberTexts) {
    struct Case {
        double value;
        const char* stored;
        double readBack;
    };
    // The value is written as its shortest text and then treated like other text. For 1234567 that
    // drops the last digit without an error, and the field reads back as 123456.
    for (const Case& c :
         {Case{27, "27    ", 27}, Case{-12.5, "-12.5 ", -12.5}, Case{0.25, ".25   ", 0.25},
          Case{1234567, "123456", 123456}}) {  // cut to the width, like any text
        ThingRecord record;
        record.setNumber(Thing::kAmount, c.value);
        EXPECT_EQ(record.text(Thing::kAmount), c.stored) << c.value;
        EXPECT_EQ(record.number(Thing::kAmount), c.readBack) << c.value;
    }
    ThingRecord blank;
    // A blank field reads as 0, so a new record needs no numbers filled in before it is read.
    EXPECT_EQ(blank.number(Thing::kAmount), 0);
    EXPECT_EQ(blank.whole(Thing::kAmount), 0);
}

// Updating first compares the value the field already reads as with the new one and rewrites the
// field just when they differ. "5.00  " updated with 5 stays as it is, where a plain set would
// store "5     ". This keeps a write-back from altering bytes whose value did not change, and a
// blank field updated with 0 remains blank.
TEST(RecordLayout, AnUpdatedNumberKeepsTheTextThatAlreadyReadsAsIt) {
    struct Case {
        const char* stored;
        double value;
        const char* after;
    };
    for (const Case& c :
         {Case{"5.00  ", 5, "5.00  "}, Case{" 12   ", 12, " 12   "}, Case{"      ", 0, "      "},
          Case{"5.00  ", 6, "6     "}, Case{"      ", 3, "3     "}}) {
        ThingRecord record;
        record.setText(Thing::kAmount, c.stored);
        record.updateNumber(Thing::kAmount, c.value);
        EXPECT_EQ(record.text(Thing::kAmount), c.after) << '"' << c.stored << "\" " << c.value;
    }
}

TEST(RecordLayout, MarkerFillsAndChecks) {
    ThingRecord record;
    record.fill('X');
    EXPECT_TRUE(record.filledWith(Thing::kCode, 'X'));
    // The set pads the field to "X ", and a marker needs the character in every byte of the field.
    record.setText(Thing::kCode, "X");
    EXPECT_FALSE(record.filledWith(Thing::kCode, 'X'));  // "X " is no marker
    record.fillField(Thing::kCode, '*');
    // The stars cover bytes 4 and 5, the code field, and the neighbouring fields keep their X.
    EXPECT_EQ(bytesOf(record), "XXXX**XXXXXX");
}

// 1 + 5 = 6 bytes, exactly the width of the third field of the small record above.
inline constexpr FieldTable<2> kPairLayout{{1, 5}};

TEST(RecordLayout, ViewsWorkOnBytesInsideAnotherRecord) {
    ThingRecord record;
    record.setText(Thing::kAmount, "Q12345");
    // The view splits "Q12345" into "Q" and "12345" in place. It refers to the record's bytes, so
    // the record must outlive it.
    auto pair = RecordView<kPairLayout>::of(record, 3);
    EXPECT_EQ(pair.text(1), "Q");
    EXPECT_EQ(pair.number(2), 12345);
    pair.setNumber(2, 7);
    // The 7 was set through the view and shows up in the record: 4 blanks pad its 5-byte part, and
    // the Q before it is untouched.
    EXPECT_EQ(record.text(Thing::kAmount), "Q7    ");

    const ThingRecord& readOnly = record;
    // A read-only record needs a view over const char, which can read fields but not set them.
    const auto view = RecordView<kPairLayout, int, const char>::of(readOnly, 3);
    EXPECT_EQ(view.trimmed(2), "7");
    // The size of the field is checked against the layout when the view is made, before a read
    // could run into the next field.
    EXPECT_THROW(RecordView<kPairLayout>::of(record, 1), std::invalid_argument);  // 4 bytes, not 6
}

// Valid numbers here are 1 to 3, and the two calls try the nearest number on either side. Both
// reading and writing check the number.
TEST(RecordLayout, FieldNumbersOutsideTheLayoutAreFaults) {
    ThingRecord record;
    EXPECT_THROW((void)record.text(0), std::out_of_range);
    EXPECT_THROW(record.setText(4, "x"), std::out_of_range);
}

}  // namespace
}  // namespace reelkeep::data
