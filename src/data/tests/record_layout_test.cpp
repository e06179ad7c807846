#include "data/record_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "data/customers.h"
#include "data/indexes.h"
#include "data/invoices.h"
#include "data/items.h"
#include "data/sort_work.h"
#include "data/stock.h"

namespace reelkeep::data {
namespace {

inline constexpr FieldTable<3> kThingLayout{{4, 2, 6}};
enum class Thing { kName = 1, kCode, kAmount };
using ThingRecord = Record<kThingLayout, Thing>;

// Worked out at compile time.
static_assert(kThingLayout.length() == 12);
static_assert(kThingLayout.offset(3) == 6);
static_assert(ThingRecord::kLength == 12);
static_assert(sizeof(ThingRecord) == 12);

std::string bytesOf(const ThingRecord& record) {
    return std::string(record.bytes().begin(), record.bytes().end());
}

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

TEST(RecordLayout, CustomerFieldsLieWhereTheFilesHaveThem) {
    struct Case {
        int field;
        std::size_t offset, width;
    };
    for (const Case& c :
         {Case{1, 0, 12}, Case{2, 12, 10}, Case{13, 122, 30}, Case{14, 152, 2}, Case{16, 156, 10},
          Case{17, 166, 12}, Case{22, 232, 2}, Case{24, 254, 10}}) {
        EXPECT_EQ(CustomerRecordA::span(c.field).offset, c.offset) << "A" << c.field;
        EXPECT_EQ(CustomerRecordA::span(c.field).width, c.width) << "A" << c.field;
    }
    for (const Case& c :
         {Case{1, 0, 1}, Case{6, 61, 1}, Case{9, 82, 2}, Case{14, 101, 7}, Case{17, 122, 7},
          Case{18, 129, 3}, Case{24, 147, 7}, Case{26, 161, 7}, Case{27, 168, 100},
          Case{28, 268, 15}, Case{29, 283, 10}, Case{32, 313, 10}, Case{33, 323, 4},
          Case{35, 331, 4}, Case{36, 335, 1}}) {
        EXPECT_EQ(CustomerRecordB::span(c.field).offset, c.offset) << "B" << c.field;
        EXPECT_EQ(CustomerRecordB::span(c.field).width, c.width) << "B" << c.field;
    }
}

TEST(RecordLayout, TextFieldsAreLeftJustifiedPaddedAndCut) {
    ThingRecord record;
    EXPECT_EQ(bytesOf(record), std::string(12, ' '));  // a new record is blank
    record.setText(Thing::kName, "AB");
    record.setText(Thing::kCode, "WXYZ");
    record.setText(Thing::kAmount, "123456789");
    EXPECT_EQ(bytesOf(record), "AB  WX123456");
    EXPECT_EQ(record.text(Thing::kName), "AB  ");
    EXPECT_EQ(record.trimmed(Thing::kName), "AB");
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
    for (const Case& c :
         {Case{27, "27    ", 27}, Case{-12.5, "-12.5 ", -12.5}, Case{0.25, ".25   ", 0.25},
          Case{1234567, "123456", 123456}}) {  // cut to the width, like any text
        ThingRecord record;
        record.setNumber(Thing::kAmount, c.value);
        EXPECT_EQ(record.text(Thing::kAmount), c.stored) << c.value;
        EXPECT_EQ(record.number(Thing::kAmount), c.readBack) << c.value;
    }
    ThingRecord blank;
    EXPECT_EQ(blank.number(Thing::kAmount), 0);
    EXPECT_EQ(blank.whole(Thing::kAmount), 0);
}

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
    record.setText(Thing::kCode, "X");
    EXPECT_FALSE(record.filledWith(Thing::kCode, 'X'));  // "X " is no marker
    record.fillField(Thing::kCode, '*');
    EXPECT_EQ(bytesOf(record), "XXXX**XXXXXX");
}

inline constexpr FieldTable<2> kPairLayout{{1, 5}};

TEST(RecordLayout, ViewsWorkOnBytesInsideAnotherRecord) {
    ThingRecord record;
    record.setText(Thing::kAmount, "Q12345");
    auto pair = RecordView<kPairLayout>::of(record, 3);
    EXPECT_EQ(pair.text(1), "Q");
    EXPECT_EQ(pair.number(2), 12345);
    pair.setNumber(2, 7);
    EXPECT_EQ(record.text(Thing::kAmount), "Q7    ");

    const ThingRecord& readOnly = record;
    const auto view = RecordView<kPairLayout, int, const char>::of(readOnly, 3);
    EXPECT_EQ(view.trimmed(2), "7");
    EXPECT_THROW(RecordView<kPairLayout>::of(record, 1), std::invalid_argument);  // 4 bytes, not 6
}

TEST(RecordLayout, FieldNumbersOutsideTheLayoutAreFaults) {
    ThingRecord record;
    EXPECT_THROW((void)record.text(0), std::out_of_range);
    EXPECT_THROW(record.setText(4, "x"), std::out_of_range);
}

}  // namespace
}  // namespace reelkeep::data
