/*
 * Checks the item record layouts, the write-back of single fields and the lookup from an item
 * number to its kind and description. Fixtures are built as raw bytes, so the record classes under
 * test take no part in preparing their own input. A fixture test first writes its files into the
 * scratch directory, then opens them through the shared DataFiles, then reads or writes records.
 * That order matters, because opening an item file that does not exist raises a run error.
 */
#include "data/items.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/stock.h"
#include "data/tests/scratch_dir.h"
#include "platform/run_error.h"

namespace reelkeep::data {
namespace {

using testing::expectChangedOnly;
using testing::patternedBytes;
using testing::ScratchDir;

// A file of blank records, long enough for the highest record given, with
// the given texts at the start of those records (or at `offset` in them).
std::string fileWith(std::size_t length, const std::map<long, std::string>& texts,
                     std::size_t offset = 0) {
    // The map is sorted, so its last key is the highest record number. The map must not be empty,
    // because rbegin() is dereferenced.
    std::string bytes(length * static_cast<std::size_t>(texts.rbegin()->first), ' ');
    for (const auto& [record, text] : texts) {
        // Record numbers start at 1: with length 158 and offset 153, the text for record 3 goes to
        // 158 * 2 + 153 = 469.
        bytes.replace(length * static_cast<std::size_t>(record - 1) + offset, text.size(), text);
    }
    return bytes;
}

std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

TEST(ItemLayout, RecordsHaveTheirFileLengthsAndFieldsTheirPlaces) {
    EXPECT_EQ(PlayerRecord::kLength, 312u);
    EXPECT_EQ(MiscRecord::kLength, 316u);
    EXPECT_EQ(MerchRecord::kLength, 277u);

    // From here the tail runs to the end of the record: 312 - 215 and 316 - 219 both leave 97
    // bytes. The miscellaneous record is 4 bytes longer ahead of the tail.
    EXPECT_EQ(kPlayerLayout.offset(22), 215u);
    EXPECT_EQ(kMiscLayout.offset(22), 219u);
    EXPECT_EQ(kMerchLayout.offset(20), 184u);
    for (int field : {1, 2, 6, 21}) {
        EXPECT_EQ(kMiscLayout.width(field), kPlayerLayout.width(field)) << field;
    }
    EXPECT_EQ(kMiscLayout.width(3), 1u);
    EXPECT_EQ(kMiscLayout.width(4), 6u);
    EXPECT_EQ(kMiscLayout.width(5), 2u);
    EXPECT_EQ(kMerchLayout.width(1), 20u);
    // The tail of players and miscellaneous items is laid out like movie
    // copy fields 12-27.
    for (int field = 22; field <= 37; ++field) {
        EXPECT_EQ(kPlayerLayout.width(field), kCopyLayout.width(field - 10)) << field;
        EXPECT_EQ(kMiscLayout.width(field), kCopyLayout.width(field - 10)) << field;
    }
}

class ItemFiles : public ::testing::Test {
  protected:
    ScratchDir dir;
    platform::ErrorContext errors;
    // Declared last because it is built from the two members above; it is also destroyed first,
    // before the directory is removed.
    DataFiles files{dir.prefix(), false, errors};
};

// Reads record 2 of a patterned file, changes its description and writes it
// back; nothing but those 20 bytes may change.
template <typename Rec>
void expectDescriptionWriteBack(const ScratchDir& dir, DataFiles& files, std::string_view name,
                                const RecordFile<Rec>& file) {
    // Three records give record 2 a neighbour on both sides. The pattern repeats after 62 bytes
    // and no record length here is a multiple of 62, so the same field holds different bytes in
    // adjacent records.
    const std::string before = patternedBytes(Rec::kLength * 3, 5);
    dir.write(name, before);
    file.open(files, OpenMode::kExisting);
    Rec item;
    file.read(files, 2, item);
    EXPECT_EQ(item.text(kDescriptionField), before.substr(Rec::kLength, 20)) << name;
    item.setText(kDescriptionField, "NEW NAME");
    file.write(files, 2, item);
    // The new text has 8 characters, so the other 12 bytes of the field must become blanks rather
    // than keep the old pattern.
    expectChangedOnly(before, dir.read(name), Rec::kLength, padded("NEW NAME", 20));
}

TEST_F(ItemFiles, WritingBackChangesOnlyTheFieldsChanged) {
    expectDescriptionWriteBack(dir, files, "PLAYERS.FIL", kPlayerFile);
    expectDescriptionWriteBack(dir, files, "MISC.FIL", kMiscFile);
    expectDescriptionWriteBack(dir, files, "MERCH.FIL", kMerchFile);
}

TEST_F(ItemFiles, LookupReadsTheRecordOfEachRange) {
    dir.write("PLAYERS.FIL", fileWith(312, {{1, "VCR ONE"}, {500, "VCR LAST"}}));
    dir.write("MISC.FIL", fileWith(316, {{1, "HEADPHONES"}, {500, "CLEANER"}}));
    dir.write("MERCH.FIL", fileWith(277, {{1, "POPCORN"}, {2, "CANDY"}}));
    // Copy 1 belongs to title 3 and copy 17000 to title 2; copy 2 names no
    // title and copy 3 names title 0.
    dir.write("MOVIES.FIL", fileWith(158, {{1, "3"}, {2, " "}, {3, "0"}, {17000, "2"}}, 153));
    dir.write("TITLES.FIL", fileWith(195, {{2, "THE LAST REEL"}, {3, "FIRST FEATURE"}}));
    openItemFiles(files);

    struct Case {
        long number;
        std::string_view kind;
        std::string description;
    };
    // A copy without a usable title still counts as a movie; its description is blank at the full
    // title width.
    const std::string noTitle(35, ' ');
    // The ranges are probed at their edges: 1-500 players, 501-1000 miscellaneous, 1001-18000
    // copies, and merchandise from 18001. The record is the number less the start of its range, so
    // 18000 reads copy 17000, whose title is 2. Numbers below 1 give an empty kind and
    // description, not blanks.
    for (const auto& c :
         {Case{1, "PLR", padded("VCR ONE", 20)}, Case{500, "PLR", padded("VCR LAST", 20)},
          Case{501, "MISC", padded("HEADPHONES", 20)}, Case{1000, "MISC", padded("CLEANER", 20)},
          Case{1001, "MOV", padded("FIRST FEATURE", 35)},
          Case{18000, "MOV", padded("THE LAST REEL", 35)}, Case{1002, "MOV", noTitle},
          Case{1003, "MOV", noTitle}, Case{18001, "MERCH", padded("POPCORN", 20)},
          Case{18002, "MERCH", padded("CANDY", 20)},
          Case{18003, "MERCH", std::string(20, ' ')},  // past the end
          Case{0, "", ""}, Case{-4, "", ""}}) {
        const ItemDescription item = describeItem(files, c.number);
        EXPECT_EQ(item.kind, c.kind) << c.number;
        EXPECT_EQ(item.description, c.description) << c.number;
    }
}

TEST_F(ItemFiles, MissingItemFileReachesTheErrorHandlerWithItsName) {
    // Empty files are enough to be opened, so MERCH.FIL is the one file that can fail.
    for (const char* name : {"MOVIES.FIL", "TITLES.FIL", "PLAYERS.FIL", "MISC.FIL"}) {
        dir.write(name, "");
    }
    try {
        openItemFiles(files);
        FAIL() << "opened a missing file";
    } catch (const platform::RunError& e) {
        EXPECT_EQ(e.code(), platform::kFileNotFound);
        EXPECT_EQ(errors.recordedFile, dir.prefix() + "MERCH.FIL");
    }
}

}  // namespace
}  // namespace reelkeep::data
