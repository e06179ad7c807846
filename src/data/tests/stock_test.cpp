/*
 * Checks the stock records at two levels. The first tests work on records in memory: byte
 * positions, deletion marks, codes, links and copy lists. The later ones write files of known
 * bytes to a scratch directory, go through DataFiles and compare the bytes afterwards, so a write
 * that touches a neighbouring field shows up. A file has to be opened on its DataFiles before
 * records are read or counts changed.
 */
#include "data/stock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tests/scratch_dir.h"
#include "platform/run_error.h"

namespace reelkeep::data {
namespace {

using testing::expectChangedOnly;
using testing::patternedBytes;
using testing::ScratchDir;

// A stock record with the given bytes at `offset` and blanks elsewhere.
template <typename Rec>
Rec recordWith(std::size_t offset, std::string_view text) {
    // Places bytes by absolute offset, past the field setters, so a test can check a field's
    // position independently of the field table. Nothing checks bounds here: offset plus text
    // length must stay within the record.
    Rec record;
    std::copy(text.begin(), text.end(), record.raw().data() + offset);
    return record;
}

TEST(StockLayout, RecordsHaveTheirFileLengthsAndFieldsTheirPlaces) {
    // The last fields end exactly at these lengths: a copy's title link at 153 + 5 = 158, a
    // title's copy slots at 150 + 45 = 195.
    EXPECT_EQ(CopyRecord::kLength, 158u);
    EXPECT_EQ(TitleRecord::kLength, 195u);
    EXPECT_EQ(KeyRecord::kLength, 80u);

    struct CopyCase {
        CopyField field;
        std::size_t offset, width;
    };
    // Offsets count from 0 within the record. The field number is printed on failure because the
    // loop shares one pair of checks.
    for (const auto& c :
         {CopyCase{CopyField::kPriceCode, 3, 1}, CopyCase{CopyField::kDateAdded, 6, 10},
          CopyCase{CopyField::kSaleType, 28, 1}, CopyCase{CopyField::kStatus, 56, 1},
          CopyCase{CopyField::kLastRented, 95, 10}, CopyCase{CopyField::kRentalsA, 123, 3},
          CopyCase{CopyField::kTakingsC, 146, 7}, CopyCase{CopyField::kTitle, 153, 5}}) {
        EXPECT_EQ(CopyRecord::span(c.field).offset, c.offset) << static_cast<int>(c.field);
        EXPECT_EQ(CopyRecord::span(c.field).width, c.width) << static_cast<int>(c.field);
    }
    struct TitleCase {
        TitleField field;
        std::size_t offset, width;
    };
    for (const auto& c :
         {TitleCase{TitleField::kRating, 35, 2}, TitleCase{TitleField::kCategory, 37, 2},
          TitleCase{TitleField::kDateAdded, 103, 10}, TitleCase{TitleField::kPointsA, 125, 4},
          TitleCase{TitleField::kCardsA, 137, 4}, TitleCase{TitleField::kCopyCount, 149, 1},
          TitleCase{TitleField::kCopies, 150, 45}}) {
        EXPECT_EQ(TitleRecord::span(c.field).offset, c.offset) << static_cast<int>(c.field);
        EXPECT_EQ(TitleRecord::span(c.field).width, c.width) << static_cast<int>(c.field);
    }
}

TEST(StockLayout, PeriodFieldsFollowEachOtherInPeriodOrder) {
    struct Case {
        Period period;
        std::size_t rentals, takings, points, cards;
    };
    // The three periods lie side by side, so each step is one field width: rentals 3 bytes,
    // takings 7, points 4, cards 4. Takings C at 146 therefore ends at 153, where the title link
    // starts.
    for (const auto& c :
         {Case{Period::kA, 123, 132, 125, 137}, Case{Period::kB, 126, 139, 129, 141},
          Case{Period::kC, 129, 146, 133, 145}}) {
        // Only the bytes at the expected offset are filled, so a period mapped to a wrong field
        // would not read this number back.
        EXPECT_EQ(recordWith<CopyRecord>(c.rentals, "12").whole(rentalsField(c.period)), 12);
        EXPECT_DOUBLE_EQ(recordWith<CopyRecord>(c.takings, "45.5").number(takingsField(c.period)),
                         45.5);
        EXPECT_EQ(recordWith<TitleRecord>(c.points, "88").whole(pointsField(c.period)), 88);
        EXPECT_EQ(recordWith<TitleRecord>(c.cards, "9").whole(cardsField(c.period)), 9);
    }
}

TEST(CopyRecord, DeletedMarkPriceGroupAndStatus) {
    CopyRecord copy;
    // Only the exact pair of capitals marks a copy deleted. Setting "X" over "XX" must also blank
    // the second byte, or the old mark would survive.
    copy.setText(CopyField::kMediaType, "XX");
    EXPECT_TRUE(isDeleted(copy));
    for (const char* notDeleted : {"X", "3", "", "xx"}) {
        copy.setText(CopyField::kMediaType, notDeleted);
        EXPECT_FALSE(isDeleted(copy)) << notDeleted;
    }
    // The loop left "xx" in the field, which does not count as deleted, so the mark has to be
    // written here.
    markDeleted(copy);
    EXPECT_EQ(copy.text(CopyField::kMediaType), "XX");

    struct PriceCase {
        const char* code;
        PriceGroup group;
    };
    // The code is matched with its case: "a" falls into kOther just as an unlisted letter or a
    // blank field does.
    for (const auto& c : {PriceCase{"A", PriceGroup::kA}, PriceCase{"B", PriceGroup::kB},
                          PriceCase{"C", PriceGroup::kC}, PriceCase{"a", PriceGroup::kOther},
                          PriceCase{"D", PriceGroup::kOther}, PriceCase{"", PriceGroup::kOther}}) {
        copy.setText(CopyField::kPriceCode, c.code);
        EXPECT_EQ(priceGroup(copy), c.group) << '"' << c.code << '"';
    }

    struct StatusCase {
        const char* code;
        CopyStatus status;
        int store;
    };
    // A digit from 1 to 9 says that the copy is at that store, so "7" gives both kAtOtherStore and
    // store 7. "0" is no store and reads as unknown. With the other codes the holding store is 0.
    for (const auto& c :
         {StatusCase{"I", CopyStatus::kCheckedIn, 0}, StatusCase{"O", CopyStatus::kCheckedOut, 0},
          StatusCase{"S", CopyStatus::kSold, 0}, StatusCase{"D", CopyStatus::kDamaged, 0},
          StatusCase{"1", CopyStatus::kAtOtherStore, 1},
          StatusCase{"7", CopyStatus::kAtOtherStore, 7},
          StatusCase{"9", CopyStatus::kAtOtherStore, 9}, StatusCase{"0", CopyStatus::kUnknown, 0},
          StatusCase{"i", CopyStatus::kUnknown, 0}, StatusCase{"", CopyStatus::kUnknown, 0}}) {
        copy.setText(CopyField::kStatus, c.code);
        EXPECT_EQ(copyStatus(copy), c.status) << '"' << c.code << '"';
        EXPECT_EQ(holdingStore(copy), c.store) << '"' << c.code << '"';
    }
}

TEST(CopyRecord, TitleLinkNeverNamesRecordZero) {
    struct Case {
        const char* field;
        std::optional<long> title;
    };
    // Title records count from 1, so 0, negative numbers, blanks and text all mean that there is
    // no link. 17000 fills all five bytes of the field and must still read whole.
    for (const auto& c :
         {Case{"12", 12}, Case{"1", 1}, Case{"17000", 17000}, Case{"", std::nullopt},
          Case{"0", std::nullopt}, Case{"-3", std::nullopt}, Case{"XXXXX", std::nullopt}}) {
        CopyRecord copy;
        copy.setText(CopyField::kTitle, c.field);
        EXPECT_EQ(titleOf(copy), c.title) << '"' << c.field << '"';
    }
}

TEST(StockNumbering, MovieNumbersStartAt1001) {
    // A movie number is the copy's record number plus 1000: record 17000 gives 18000, and
    // copyRecordOf subtracts the same 1000.
    EXPECT_EQ(movieNumberOf(1), 1001);
    EXPECT_EQ(movieNumberOf(17000), 18000);
    EXPECT_EQ(copyRecordOf(1001), 1);
    EXPECT_EQ(copyRecordOf(18000), 17000);
}

TEST(TitleRecord, DeletedOnlyWhenTheWholeTitleIsX) {
    TitleRecord title;
    // The title field is 35 bytes. With 34 X's the last byte is a blank, which is enough to keep
    // the title undeleted, so a film really called "X" is not lost.
    title.fillField(TitleField::kTitle, 'X');
    EXPECT_TRUE(isDeleted(title));
    title.setText(TitleField::kTitle, std::string(34, 'X'));
    EXPECT_FALSE(isDeleted(title));
    title.setText(TitleField::kTitle, "X");
    EXPECT_FALSE(isDeleted(title));
    markDeleted(title);
    EXPECT_EQ(title.text(TitleField::kTitle), std::string(35, 'X'));
}

TEST(TitleRecord, CopyListFollowsTheCountDigit) {
    // Slots hold record numbers 4, 17, 123, 9999 and 5 in that order.
    const std::string slots = "4    17   123  9999 5    ";
    struct Case {
        const char* count;
        std::vector<long> copies;
    };
    // The count decides how many of the five-byte slots are used: "3" yields 4, 17 and 123
    // although two more slots are filled. A count that is no digit gives an empty list rather than
    // an error.
    for (const auto& c : {Case{"1", {4}}, Case{"3", {4, 17, 123}}, Case{"5", {4, 17, 123, 9999, 5}},
                          Case{"0", {}}, Case{"X", {}}, Case{"", {}}, Case{"-", {}}}) {
        TitleRecord title;
        title.setText(TitleField::kCopies, slots);
        title.setText(TitleField::kCopyCount, c.count);
        const TitleCopies copies = titleCopies(title);
        EXPECT_EQ(std::vector<long>(copies.begin(), copies.end()), c.copies)
            << '"' << c.count << '"';
    }
}

TEST(TitleRecord, SettingTheCopyListWritesCountAndSlots) {
    TitleRecord title;
    // Old digits in every slot make leftovers visible if the setter fails to blank the rest of a
    // slot.
    title.setText(TitleField::kCopies, std::string(45, '9'));
    // Nine copies are the limit: the count is one digit and 9 slots of 5 bytes fill the 45-byte
    // field. The last number has five digits, so it ends right at the field's end.
    const std::vector<long> nine{1, 2, 3, 4, 5, 6, 7, 8, 17000};
    setTitleCopies(title, nine);
    EXPECT_EQ(title.text(TitleField::kCopyCount), "9");
    EXPECT_EQ(title.text(TitleField::kCopies), "1    2    3    4    5    6    7    8    17000");
    const TitleCopies back = titleCopies(title);
    EXPECT_EQ(std::vector<long>(back.begin(), back.end()), nine);

    // A shorter list must blank the seven slots it no longer uses. The order is kept as given, not
    // sorted: 31 stays before 12.
    const std::vector<long> two{31, 12};
    setTitleCopies(title, two);
    EXPECT_EQ(title.text(TitleField::kCopyCount), "2");
    EXPECT_EQ(title.text(TitleField::kCopies), "31   12" + std::string(38, ' '));

    // An empty list stores the digit "0", not a blank count.
    setTitleCopies(title, {});
    EXPECT_EQ(title.text(TitleField::kCopyCount), "0");
    EXPECT_TRUE(titleCopies(title).empty());

    // A tenth copy has no slot and no one-digit count, so the list is refused with an exception
    // instead of being cut.
    const std::vector<long> ten(10, 1);
    EXPECT_THROW(setTitleCopies(title, ten), std::invalid_argument);
}

class StockFiles : public ::testing::Test {
  protected:
    // Members are built in this order, and files needs both the directory's prefix and the error
    // context, so it must come last. The false opens the files without network use.
    ScratchDir dir;
    platform::ErrorContext errors;
    DataFiles files{dir.prefix(), false, errors};
};

TEST_F(StockFiles, WritingBackChangesOnlyTheFieldsChanged) {
    const std::string movies = patternedBytes(158 * 2, 1);
    const std::string titles = patternedBytes(195 * 2, 2);
    dir.write("MOVIES.FIL", movies);
    dir.write("TITLES.FIL", titles);
    kCopyFile.open(files);
    kTitleFile.open(files);

    CopyRecord copy;
    kCopyFile.read(files, 2, copy);
    // Record 2 starts at byte 158, and the media type is the first two bytes of a copy record.
    EXPECT_EQ(copy.text(CopyField::kMediaType), std::string_view(movies).substr(158, 2));
    copy.setNumber(takingsField(Period::kB), 12.5);
    kCopyFile.write(files, 2, copy);
    // Takings for period B sit at 139 within the record, so the change begins at byte 297 and
    // covers 7 bytes, the number at the left and blanks behind it.
    expectChangedOnly(movies, dir.read("MOVIES.FIL"), 158 + 139, "12.5   ");

    TitleRecord title;
    kTitleFile.read(files, 1, title);
    EXPECT_EQ(title.text(TitleField::kTitle), std::string_view(titles).substr(0, 35));
    // The count byte at 149 and the slots from 150 adjoin, so one range of 46 bytes covers the
    // whole change.
    const std::vector<long> copies{2};
    setTitleCopies(title, copies);
    kTitleFile.write(files, 1, title);
    // The count "1", then the slots: copy record 2, all others blank.
    expectChangedOnly(titles, dir.read("TITLES.FIL"), 149, "12" + std::string(44, ' '));
}

TEST(StockKeys, KeysGiveTheStockInUseAndKeepTheirOtherFields) {
    // Both modes must leave the same bytes. Each pass makes its own directory, so the second does
    // not start from the first one's counts.
    for (bool network : {false, true}) {
        ScratchDir dir;
        platform::ErrorContext errors;
        DataFiles files{dir.prefix(), network, errors};
        std::string keys = patternedBytes(80 * 10, 3);
        keys.replace(10, 10, "37        ");       // record 1 field 2: copies in use
        keys.replace(80 + 10, 10, "   12     ");  // record 2 field 2: titles in use
        dir.write("KEYS.FIL", keys);
        kKeyFile.open(files);

        // The highest movie number follows from the copies in use: 1000 + 37. The leading blanks
        // in the title count do not disturb its reading.
        EXPECT_EQ(highestMovieNumber(files), 1037);
        EXPECT_EQ(titleCount(files), 12);

        setCopiesInUse(files, 38);
        std::string expected = keys;
        expected.replace(10, 10, "38        ");
        EXPECT_EQ(dir.read("KEYS.FIL"), expected) << "network " << network;
        setTitlesInUse(files, 12);  // the same count keeps its stored text
        EXPECT_EQ(dir.read("KEYS.FIL"), expected) << "network " << network;
        // A count that changes is written anew from the left of its field, so the leading blanks
        // of "   12" are gone.
        setTitlesInUse(files, 13);
        expected.replace(80 + 10, 10, "13        ");
        EXPECT_EQ(dir.read("KEYS.FIL"), expected) << "network " << network;
        EXPECT_EQ(highestMovieNumber(files), 1038);
    }
}

TEST_F(StockFiles, EmptyKeysAndRecordsPastTheEndReadAsNothing) {
    dir.write("KEYS.FIL", "");
    dir.write("MOVIES.FIL", patternedBytes(158));
    kKeyFile.open(files);
    kCopyFile.open(files);
    // With no counts stored, copies in use is 0 and the result is 1000, one below the first movie
    // number.
    EXPECT_EQ(highestMovieNumber(files), 1000);
    EXPECT_EQ(titleCount(files), 0);

    CopyRecord copy;
    // The file holds one record. Reading record 5 raises no error, and what comes back has no
    // deletion mark, no title link and no known status.
    kCopyFile.read(files, 5, copy);
    EXPECT_FALSE(isDeleted(copy));
    EXPECT_EQ(titleOf(copy), std::nullopt);
    EXPECT_EQ(copyStatus(copy), CopyStatus::kUnknown);
}

TEST_F(StockFiles, HeldTitlesReadAsTheFileItselfReadsThem) {
    // Two whole titles and the first 100 bytes of a third.
    const std::string titles = patternedBytes(195 * 2 + 100, 4);
    dir.write("TITLES.FIL", titles);
    kTitleFile.open(files);
    HeldRecords<TitleRecord> held(files, slot::kTitles);
    // Covers whole records out of order, the cut-off third, the first number past the end and one
    // far beyond it.
    for (const long number : {2L, 1L, 3L, 4L, 40L}) {
        TitleRecord fromFile;
        kTitleFile.read(files, number, fromFile);
        TitleRecord fromMemory;
        // The filler proves that a held read overwrites the whole record, even for numbers past
        // the end; a byte left alone would stay '?'.
        fromMemory.fill('?');
        held.read(number, fromMemory);
        EXPECT_EQ(fromMemory, fromFile) << "title " << number;
    }
    TitleRecord title;
    held.read(3, title);
    // Record 3 starts at byte 390 and has 100 bytes on file. Its title lies within them; its copy
    // slots start at 150 and so read as blanks.
    EXPECT_EQ(title.text(TitleField::kTitle), std::string_view(titles).substr(390, 35));
    EXPECT_EQ(title.text(TitleField::kCopies), std::string(45, ' '));

    // Record 0 fails as reading it from the file does.
    try {
        held.read(0, title);
        FAIL() << "read title 0";
    } catch (const platform::RunError& e) {
        // The location must name the titles slot and a read, so a handler cannot tell a held read
        // from a file read.
        EXPECT_EQ(e.code(), platform::kBadRecordNumber);
        EXPECT_EQ(e.location(), fileLocation(slot::kTitles, kReadOp));
    }
}

TEST_F(StockFiles, MissingStockFileReachesTheErrorHandlerWithItsName) {
    try {
        kCopyFile.open(files, OpenMode::kReadOnly);
        FAIL() << "opened a missing file";
    } catch (const platform::RunError& e) {
        EXPECT_EQ(e.code(), platform::kFileNotFound);
        // The fixture's error context was handed to files, so the full name, directory included,
        // can be checked there after the throw.
        EXPECT_EQ(errors.recordedFile, dir.prefix() + "MOVIES.FIL");
    }
}

}  // namespace
}  // namespace reelkeep::data
