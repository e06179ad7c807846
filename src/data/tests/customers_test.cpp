/*
 * Checks the two fixed-length customer records, first in memory and then as cells of the per-store
 * files. The record tests need no disk: they set fields and compare the padded text or the values
 * read back. The fixture's tests lay down raw files in a scratch directory, go through
 * CustomerFiles, which reaches them through DataFiles, and compare the resulting bytes.
 */
#include "data/customers.h"

#include <gtest/gtest.h>

#include <string>

#include "scratch_dir.h"

namespace reelkeep::data {
namespace {

using testing::ScratchDir;

std::string bytesOf(std::span<const char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(CustomerRecords, EmptyCellMarks) {
    CustomerRecordA a;
    CustomerRecordB b;
    makeEmptyCell(a, b);
    EXPECT_EQ(bytesOf(a.bytes()), std::string(264, 'X'));
    EXPECT_EQ(bytesOf(b.bytes()), std::string(336, 'X'));

    struct Case {
        const char* what;
        CustomerA field;
        const char* text;
        bool city, lastName, cardHolder, live;
    };
    // Each record starts as all marks and has one field set, so filling a marked field clears only
    // its own mark. A street of XXXX clears none, and isLive stays false while other marks remain.
    for (const Case& c : {
             Case{"empty cell", CustomerA::kStreetAddress, "XXXX", true, true, true, false},
             Case{"city filled in", CustomerA::kCity, "3", false, true, true, false},
             Case{"name filled in", CustomerA::kLastName, "SMITH", true, false, true, false},
             Case{"card holder filled in", CustomerA::kCardHolderName, "JOHN", true, true, false,
                  false},
         }) {
        CustomerRecordA record;
        record.fill(kEmptyMark);
        record.setText(c.field, c.text);
        EXPECT_EQ(cityMarksEmpty(record), c.city) << c.what;
        EXPECT_EQ(lastNameMarksEmpty(record), c.lastName) << c.what;
        EXPECT_EQ(cardHolderMarksEmpty(record), c.cardHolder) << c.what;
        EXPECT_EQ(isLive(record), c.live) << c.what;
    }

    CustomerRecordA customer;
    customer.setText(CustomerA::kLastName, "SMITH");
    customer.setText(CustomerA::kCardHolderName, "JOHN");
    // A city of 0 still counts as filled in: what matters is that the mark is gone, not that the
    // number is nonzero.
    customer.setNumber(CustomerA::kCity, 0);
    EXPECT_TRUE(isLive(customer));
    EXPECT_FALSE(isLive(CustomerRecordA{}));  // the blank record past the end of a file
}

TEST(CustomerRecords, ItemsOutPacksTwoCountsOfThreeCharacters) {
    struct Case {
        double movies, players;
        const char* field;
        int moviesRead, playersRead;
    };
    // Each count takes three characters and the seventh stays blank. For 1234 and 5 the second
    // count starts at the fourth character, over the 4, so the movies read back as 123.
    for (const Case& c : {Case{0, 0, "0  0   ", 0, 0}, Case{12, 3, "12 3   ", 12, 3},
                          Case{999, 100, "999100 ", 999, 100}, Case{1234, 5, "1235   ", 123, 5}}) {
        CustomerRecordB record;
        setItemsOut(record, c.movies, c.players);
        EXPECT_EQ(record.text(CustomerB::kItemsOut), c.field) << c.movies << "/" << c.players;
        EXPECT_EQ(moviesOut(record), c.moviesRead) << c.movies;
        EXPECT_EQ(playersOut(record), c.playersRead) << c.players;
    }
}

TEST(CustomerRecords, LastTitlesAreTwentySlotsOfFive) {
    CustomerRecordB record;
    setLastTitle(record, 1, 417);
    setLastTitle(record, 20, 12345);
    // Zero is stored as five blanks, the same bytes as a slot that was never set, and reads back
    // as 0.
    setLastTitle(record, 2, 0);
    const std::string_view field = record.text(CustomerB::kLastTitles);
    EXPECT_EQ(field.substr(0, 10), "417       ");
    // Slot 20 starts at (20 - 1) * 5 = 95.
    EXPECT_EQ(field.substr(95, 5), "12345");
    EXPECT_EQ(lastTitle(record, 1), 417);
    EXPECT_EQ(lastTitle(record, 2), 0);
    EXPECT_EQ(lastTitle(record, 20), 12345);
    EXPECT_THROW(lastTitle(record, 21), std::out_of_range);
}

class CustomerFilesTest : public ::testing::Test {
  protected:
    // The order matters: files is built from the directory and the error context, and customers
    // from files. Building them opens no customer file, so each test can lay down its own first.
    ScratchDir dir;
    platform::ErrorContext errors;
    DataFiles files{dir.prefix(), false, errors};
    CustomerFiles customers{files, "2"};
};

TEST_F(CustomerFilesTest, RecordsReadAndWriteBackByteForByte) {
    // Two cells whose every byte differs, as another program might leave them.
    const std::string cellA1 = testing::patternedBytes(264, 1),
                      cellA2 = testing::patternedBytes(264, 2);
    const std::string cellB1 = testing::patternedBytes(336, 3),
                      cellB2 = testing::patternedBytes(336, 4);
    dir.write("PATRA-2.FIL", cellA1 + cellA2);
    dir.write("PATRB-2.FIL", cellB1 + cellB2);
    EXPECT_EQ(customers.store(), 2);
    EXPECT_EQ(customers.cellsOnFile(), 2);

    CustomerRecordA a;
    customers.readA(2, a);
    EXPECT_EQ(bytesOf(a.bytes()), cellA2);
    a.setText(CustomerA::kHomePhone, "555-1234");
    customers.writeA(2, a);
    // Cell 2 starts at byte 264 and the phone at 166 within it. The text is padded to the field's
    // 12 characters, and a change to a byte elsewhere fails the check.
    testing::expectChangedOnly(cellA1 + cellA2, dir.read("PATRA-2.FIL"), 264 + 166, "555-1234    ");

    CustomerRecordB b;
    customers.readB(1, b);
    b.setNumber(CustomerB::kCheckOutBalance, -12.5);
    customers.writeB(1, b);
    testing::expectChangedOnly(cellB1 + cellB2, dir.read("PATRB-2.FIL"), 101, "-12.5  ");
    EXPECT_EQ(errors.recordedFile, dir.prefix() + "PATRB-2.FIL");
}

TEST_F(CustomerFilesTest, CellsPastTheEndReadBlankAndGrowTheFilesWhenWritten) {
    dir.write("PATRA-2.FIL", std::string(264, 'X'));
    dir.write("PATRB-2.FIL", std::string(336, 'X'));
    CustomerRecordA a;
    customers.readA(5, a);
    EXPECT_FALSE(isLive(a));
    EXPECT_FALSE(lastNameMarksEmpty(a));  // a blank record holds none of the marks

    // The read of cell 5 added nothing to the file, which now ends at cell 3. The skipped cell 2
    // is filled with blanks, not with marks.
    customers.writeEmptyCell(3);
    EXPECT_EQ(dir.read("PATRA-2.FIL"),
              std::string(264, 'X') + std::string(264, ' ') + std::string(264, 'X'));
    EXPECT_EQ(dir.read("PATRB-2.FIL"),
              std::string(336, 'X') + std::string(336, ' ') + std::string(336, 'X'));
}

TEST_F(CustomerFilesTest, FilesOfAnotherStoreInTheSlotAreReplaced) {
    dir.write("PATRA-1.FIL", std::string(264, '1'));
    dir.write("PATRA-2.FIL", std::string(264, '2'));
    CustomerFiles store1(files, "1");
    CustomerRecordA a;
    store1.readA(1, a);
    // Both stores use the same file slot, so this call has to bring in store 2's file; otherwise
    // it would return the 1s of the file that store1 left open.
    customers.readA(1, a);
    EXPECT_EQ(a.text(CustomerA::kLastName), "222222222222");
    EXPECT_TRUE(files.holds(slot::kCustomerA, "PATRA-2.FIL"));
}

TEST_F(CustomerFilesTest, AMissingCustomerFileIsFileNotFound) {
    CustomerRecordB b;
    try {
        customers.readB(1, b);
        ADD_FAILURE() << "read a missing file";
    } catch (const platform::RunError& e) {
        EXPECT_EQ(e.code(), platform::kFileNotFound);
        EXPECT_EQ(errors.recordedFile, dir.prefix() + "PATRB-2.FIL");
    }
}

}  // namespace
}  // namespace reelkeep::data
