/*
 * Checks the name and phone indexes, which are hash tables of four-character slots holding
 * customer numbers. The first tests cover the pure steps: text to key, key to hash, hash to a
 * probe sequence, and slot text to customer. The fixture's tests then insert, search and remove
 * entries, comparing the raw slots on disk. A search reads the customer's record to confirm a
 * match, so tests normally write the record with addCustomer before they search. An IndexSearch
 * carries the position from first to next.
 */
#include "data/indexes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace reelkeep::data {
namespace {

using testing::ScratchDir;

TEST(IndexKeys, KeysOfNamesAndPhones) {
    struct Case {
        IndexKind kind;
        const char* text;
        const char* key;
    };
    // A name's key is its first four characters and a phone's its last four, both without the
    // padding blanks. A blank name still gets a key of one blank and can be filed, while a blank
    // phone gets an empty key and cannot.
    for (const Case& c : {
             Case{IndexKind::kName, "SMITH", "SMIT"},
             Case{IndexKind::kName, "SMITH       ", "SMIT"},
             Case{IndexKind::kName, "LEE", "LEE"},
             Case{IndexKind::kName, "O BRIEN", "O BR"},
             Case{IndexKind::kName, "", " "},
             Case{IndexKind::kName, "    ", " "},
             Case{IndexKind::kPhone, "555-1234", "1234"},
             Case{IndexKind::kPhone, "555-1234    ", "1234"},
             Case{IndexKind::kPhone, "12", "12"},
             Case{IndexKind::kPhone, "   ", ""},
         }) {
        EXPECT_EQ(indexKey(c.kind, c.text), c.key) << '"' << c.text << '"';
    }
}

TEST(IndexKeys, HashesWrapIntoTheTable) {
    struct Case {
        const char* key;
        long hash;
    };
    for (const Case& c : {Case{"SMIT", 11545}, Case{"LEE", 6765}, Case{"1234", 4741},
                          Case{"ZZZZ", 1402}, Case{" ", 10349}, Case{"A", 19}}) {
        EXPECT_EQ(indexHash(c.key), c.hash) << c.key;
    }
    struct Wrap {
        long position, slot;
    };
    // Slots run from 1 to 14999, so there is no slot 0: position 0 wraps to the last one. Negative
    // positions wrap too: -10258 + 14999 = 4741, the hash expected for 1234 above. 30000 takes two
    // turns: 30000 - 2 * 14999 = 2.
    for (const Wrap& w : {Wrap{1, 1}, Wrap{14999, 14999}, Wrap{15000, 1}, Wrap{0, 14999},
                          Wrap{-10258, 4741}, Wrap{30000, 2}}) {
        EXPECT_EQ(wrapSlot(w.position), w.slot) << w.position;
    }
}

TEST(IndexKeys, ProbeSequenceStepsByOddNumbersAndWraps) {
    struct Case {
        long hash;
        std::vector<long> slots;
    };
    // The steps are 1, 3, 5, 7, so probe t lies at hash + t * t. From 14998 the third probe is at
    // 14998 + 4 = 15002, which wraps to 3.
    for (const Case& c : {Case{11545, {11545, 11546, 11549, 11554, 11561}},
                          Case{14998, {14998, 14999, 3, 8, 15}}}) {
        ProbeSequence probes(c.hash);
        std::vector<long> slots;
        for (std::size_t i = 0; i < c.slots.size(); ++i) slots.push_back(probes.next());
        EXPECT_EQ(slots, c.slots) << c.hash;
    }
}

TEST(IndexKeys, SlotTexts) {
    EXPECT_EQ(slotText(27), "27  ");
    EXPECT_EQ(slotText(1234), "1234");
    // Four characters hold at most 9999, and 0 is refused because it stands for no customer when a
    // slot is read back.
    EXPECT_THROW(slotText(10000), std::out_of_range);
    EXPECT_THROW(slotText(0), std::out_of_range);
    struct Case {
        const char* text;
        long customer;
    };
    // XXXX marks an unused slot and **** a deleted one. Those and texts that give no positive
    // number all read as 0, so a caller that needs to tell unused from deleted must look at the
    // text itself.
    for (const Case& c : {Case{"27  ", 27}, Case{"1234", 1234}, Case{"XXXX", 0}, Case{"****", 0},
                          Case{"0   ", 0}, Case{"ab  ", 0}, Case{"-5  ", 0}, Case{"    ", 0}}) {
        EXPECT_EQ(slotCustomer(c.text), c.customer) << c.text;
    }
}

class StoreIndexesTest : public ::testing::Test {
  protected:
    StoreIndexesTest() {
        // One empty cell is enough for the customer file to exist; writing a higher cell makes it
        // grow. Both indexes start with each slot unused.
        dir.write("PATRA-1.FIL", std::string(264, 'X'));
        createEmptyIndex(files, "PATR-1.NDX");
        createEmptyIndex(files, "PHN-1.NDX");
    }

    // Files customer `cell` in customer file A with a name and a phone.
    void addCustomer(long cell, std::string_view name, std::string_view phone = "") {
        // Only the record is written, not the index. Tests call insert themselves, which lets some
        // of them leave the record and the index in disagreement.
        CustomerRecordA a;
        a.setText(CustomerA::kLastName, name);
        a.setText(CustomerA::kHomePhone, phone);
        a.setNumber(CustomerA::kCity, 0);
        customers.writeA(cell, a);
    }

    std::string slotOf(std::string_view index, long slotNumber) const {
        // Slots count from 1 and take 4 bytes each, so slot 11545 starts at byte 11544 * 4 =
        // 46176.
        return dir.read(index).substr(static_cast<std::size_t>(slotNumber - 1) * 4, 4);
    }

    std::vector<IndexMatch> allMatches(IndexKind kind, std::string text) {
        IndexSearch search(kind, std::move(text));
        std::vector<IndexMatch> matches;
        for (IndexMatch m = indexes.first(search); m; m = indexes.next(search))
            matches.push_back(m);
        EXPECT_FALSE(indexes.next(search)) << "a search that ended stays ended";
        return matches;
    }

    ScratchDir dir;
    platform::ErrorContext errors;
    DataFiles files{dir.prefix(), false, errors};
    CustomerFiles customers{files, "1"};
    StoreIndexes indexes{customers};
};

TEST_F(StoreIndexesTest, AnInsertedNameIsFoundByItsBeginning) {
    EXPECT_EQ(dir.read("PATR-1.NDX"), std::string(14999 * 4, 'X'));
    addCustomer(1, "SMITH");
    EXPECT_EQ(indexes.insert(IndexKind::kName, 1, "SMITH"), InsertResult::kFiled);
    EXPECT_EQ(slotOf("PATR-1.NDX", 11545), "1   ");

    // A text of fewer than 4 characters has a key of its own, so it does not
    // reach names filed under a longer key.
    struct Case {
        const char* text;
        long customer;
    };
    // SMITHSON has the key SMIT and so reaches slot 11545, but the record's name SMITH does not
    // begin with the longer text and the entry is rejected. SMI hashes as a key of three
    // characters and looks elsewhere.
    for (const Case& c : {Case{"SMITH", 1}, Case{"SMI", 0}, Case{"SMIT", 1}, Case{"SMITHSON", 0},
                          Case{"SMYTHE", 0}}) {
        IndexSearch search(IndexKind::kName, c.text);
        const IndexMatch match = indexes.first(search);
        EXPECT_EQ(match.customer, c.customer) << c.text;
        if (match) {
            EXPECT_EQ(match.slot, 11545) << c.text;
        }
    }
}

TEST_F(StoreIndexesTest, AContinuedCallBeforeAnyFirstCallFindsNothing) {
    addCustomer(1, "SMITH");
    indexes.insert(IndexKind::kName, 1, "SMITH");
    IndexSearch search(IndexKind::kName, "SMITH");
    // A search that has no position yet ends at once, and this must not spoil the first call that
    // follows.
    EXPECT_FALSE(indexes.next(search));
    EXPECT_EQ(indexes.first(search).customer, 1);
}

TEST_F(StoreIndexesTest, NamesakesFollowEachOtherAlongTheSequence) {
    addCustomer(1, "SMITH");
    addCustomer(2, "SMITH");
    indexes.insert(IndexKind::kName, 1, "SMITH");
    indexes.insert(IndexKind::kName, 2, "SMITH");
    // Slot 11545 is taken by customer 1, so the second insert moves one step along the probe
    // sequence.
    EXPECT_EQ(slotOf("PATR-1.NDX", 11546), "2   ");
    const auto matches = allMatches(IndexKind::kName, "SMITH");
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].customer, 1);
    EXPECT_EQ(matches[1].customer, 2);
    EXPECT_EQ(matches[1].slot, 11546);
}

TEST_F(StoreIndexesTest, DeletedSlotsArePassedOverAndReused) {
    addCustomer(1, "SMITH");
    addCustomer(2, "SMITH");
    addCustomer(3, "SMITHERS");
    indexes.insert(IndexKind::kName, 1, "SMITH");
    indexes.insert(IndexKind::kName, 2, "SMITH");

    EXPECT_TRUE(indexes.remove(IndexKind::kName, 1, "SMITH"));
    EXPECT_EQ(slotOf("PATR-1.NDX", 11545), "****");
    // A deleted slot must not end the search as an unused one does. If it did, customer 2, filed
    // one step further on, could no longer be found.
    const auto matches = allMatches(IndexKind::kName, "SMITH");
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].customer, 2);

    // SMITHERS shares the key SMIT. The insert takes the first slot that is deleted or unused, so
    // it stops at 11545 and leaves 11549, the next unused slot of the sequence, alone.
    EXPECT_EQ(indexes.insert(IndexKind::kName, 3, "SMITHERS"), InsertResult::kFiled);
    EXPECT_EQ(slotOf("PATR-1.NDX", 11545), "3   ");
    EXPECT_EQ(slotOf("PATR-1.NDX", 11549), "XXXX");
}

TEST_F(StoreIndexesTest, DeleteLeavesOtherCustomersAndMissingEntriesAlone) {
    addCustomer(1, "SMITH", "555-1234");
    addCustomer(2, "SMITH");
    indexes.insert(IndexKind::kName, 2, "SMITH");
    indexes.insert(IndexKind::kPhone, 1, "555-1234");
    const std::string names = dir.read("PATR-1.NDX");

    // Customer 1 was never filed by name (or its entry is already gone).
    EXPECT_FALSE(indexes.remove(IndexKind::kName, 1, "SMITH"));
    EXPECT_EQ(dir.read("PATR-1.NDX"), names);
    EXPECT_TRUE(indexes.remove(IndexKind::kPhone, 1, "555-1234"));
    EXPECT_EQ(slotOf("PHN-1.NDX", indexHash("1234")), "****");
    // A blank phone has no key, so removing it reports that there was no entry instead of throwing
    // as insert does.
    EXPECT_FALSE(indexes.remove(IndexKind::kPhone, 1, "   "));
}

TEST_F(StoreIndexesTest, DeleteFindsTheEntryEvenWhenTheRecordNowHoldsANewName) {
    addCustomer(1, "JONES");
    indexes.insert(IndexKind::kName, 1, "JONES");
    addCustomer(1, "BAKER");  // record rewritten before the old entry goes
    // The entry is found by the old name's hash and the customer number. Comparing against the
    // record would fail here, since it already says BAKER, and the old entry would stay behind.
    EXPECT_TRUE(indexes.remove(IndexKind::kName, 1, "JONES"));
    EXPECT_EQ(slotOf("PATR-1.NDX", indexHash("JONE")), "****");
}

TEST_F(StoreIndexesTest, StaleAndBrokenEntriesArePassedOver) {
    const long h = indexHash("SMIT");
    addCustomer(5, "JONES");  // filed under SMIT by mistake
    addCustomer(6, "SMITH");
    std::string index = dir.read("PATR-1.NDX");
    // Slot s starts at (s - 1) * 4, so these four lines fill slots h, h + 1, h + 4 and h + 9, the
    // first four probes. The first names a customer with another name, the next two give no
    // customer number, and the search has to go on past all three to reach customer 6.
    index.replace(static_cast<std::size_t>(h - 1) * 4, 4, "5   ");
    index.replace(static_cast<std::size_t>(h) * 4, 4, "ab  ");
    index.replace(static_cast<std::size_t>(h + 3) * 4, 4, "0   ");
    index.replace(static_cast<std::size_t>(h + 8) * 4, 4, "6   ");
    dir.write("PATR-1.NDX", index);
    const auto matches = allMatches(IndexKind::kName, "SMITH");
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].customer, 6);
    EXPECT_EQ(matches[0].slot, h + 9);
}

TEST_F(StoreIndexesTest, PhonesMatchByTheirEnd) {
    addCustomer(1, "SMITH", "555-1234");
    addCustomer(2, "LEE", "12");
    addCustomer(3, "WU", "212-771-1234");
    indexes.insert(IndexKind::kPhone, 1, "555-1234");
    indexes.insert(IndexKind::kPhone, 2, "12");
    indexes.insert(IndexKind::kPhone, 3, "212-771-1234");
    EXPECT_EQ(slotOf("PHN-1.NDX", indexHash("12")), "2   ");

    struct Case {
        const char* text;
        std::vector<long> customers;
    };
    // The key picks the slots and then the whole search text is compared with the end of the
    // stored phone. 5-1234 and 1-1234 share the key 1234 but fit only one customer each. 12 is a
    // key of its own and does not reach phones ending in 1234.
    for (const Case& c : {Case{"1234", {1, 3}}, Case{"5-1234", {1}}, Case{"1-1234", {3}},
                          Case{"12", {2}}, Case{"4321", {}}}) {
        std::vector<long> found;
        for (const IndexMatch& m : allMatches(IndexKind::kPhone, c.text))
            found.push_back(m.customer);
        EXPECT_EQ(found, c.customers) << c.text;
    }
}

TEST_F(StoreIndexesTest, TheIndexesShareOneSlot) {
    addCustomer(1, "SMITH", "555-1234");
    indexes.insert(IndexKind::kName, 1, "SMITH");
    EXPECT_TRUE(files.holds(slot::kIndex, "PATR-1.NDX"));
    IndexSearch search(IndexKind::kPhone, "1234");
    // This insert replaces the name index in the shared slot. Had the name index stayed open, the
    // entry would have gone into the wrong file, which the last check of this test rules out.
    indexes.insert(IndexKind::kPhone, 1, "555-1234");
    EXPECT_EQ(indexes.first(search).customer, 1);
    EXPECT_TRUE(files.holds(slot::kIndex, "PHN-1.NDX"));
    EXPECT_EQ(slotOf("PATR-1.NDX", indexHash("1234")), "XXXX");
}

TEST_F(StoreIndexesTest, AContinuedCallStaysInItsIndexWhenTheOtherWasOpenedBetween) {
    addCustomer(1, "SMITH", "555-1234");
    addCustomer(2, "SMITH", "555-1234");
    for (long customer : {1, 2}) {
        indexes.insert(IndexKind::kName, customer, "SMITH");
        indexes.insert(IndexKind::kPhone, customer, "555-1234");
    }
    IndexSearch byName(IndexKind::kName, "SMITH");
    EXPECT_EQ(indexes.first(byName).customer, 1);
    IndexSearch byPhone(IndexKind::kPhone, "1234");
    EXPECT_EQ(indexes.first(byPhone).customer, 1);
    // The phone search has put its own index into the slot since byName last read. next must bring
    // the name index back and continue from the position kept in the search object, or it would
    // probe the phone index.
    const IndexMatch second = indexes.next(byName);
    EXPECT_EQ(second.customer, 2);
    EXPECT_EQ(second.slot, 11546);
    EXPECT_EQ(indexes.next(byPhone).customer, 2);
    EXPECT_FALSE(indexes.next(byName));
}

TEST_F(StoreIndexesTest, FourDigitCustomersFillTheSlot) {
    addCustomer(9999, "LEE");
    indexes.insert(IndexKind::kName, 9999, "LEE");
    EXPECT_EQ(slotOf("PATR-1.NDX", 6765), "9999");
    EXPECT_EQ(allMatches(IndexKind::kName, "LEE").at(0).customer, 9999);
    // 10000 does not fit into four characters, and a blank phone gives no key to hash. Both throw
    // instead of filing something that could not be found again.
    EXPECT_THROW(indexes.insert(IndexKind::kName, 10000, "LEE"), std::out_of_range);
    EXPECT_THROW(indexes.insert(IndexKind::kPhone, 1, "  "), std::invalid_argument);
}

TEST_F(StoreIndexesTest, ABlankNameIsFiledAsOneBlank) {
    addCustomer(4, "");
    indexes.insert(IndexKind::kName, 4, "");
    EXPECT_EQ(slotOf("PATR-1.NDX", indexHash(" ")), "4   ");
}

// The different slots the probe sequence of a hash meets within one period,
// in the order it first meets them, from the closed form h + t*t.
std::vector<long> slotsAlong(long h) {
    std::vector<long> slots;
    std::set<long> seen;
    // One turn of kIndexSlots values of t is enough, because (t + 14999) squared leaves the same
    // remainder as t squared when divided by 14999. From there on the slots repeat.
    for (long t = 0; t < kIndexSlots; ++t) {
        const long slotNumber = wrapSlot(h + t * t);
        // Different values of t can share a slot within the turn: 168 * 168 = 28224 is 115 * 115 +
        // 14999, so t = 168 lands where t = 115 did. Only the first visit is kept.
        if (seen.insert(slotNumber).second) slots.push_back(slotNumber);
    }
    return slots;
}

TEST(IndexKeys, AWalkMeetsEachSlotOfThePeriodOnce) {
    for (long h : {11545L, 1L, 14999L}) {
        const std::vector<long> expected = slotsAlong(h);
        // 14999 is 53 * 283, both prime, so the squares leave (53 + 1) / 2 * (283 + 1) / 2 = 27 *
        // 142 = 3834 different remainders. The start h shifts the slots but does not change how
        // many there are.
        EXPECT_EQ(expected.size(), 3834u) << h;
        // Unlike ProbeSequence, the walk skips slots it has already given and ends with 0, which
        // is no slot number.
        ProbeWalk walk(h);
        std::vector<long> walked;
        while (const long slotNumber = walk.next()) walked.push_back(slotNumber);
        EXPECT_EQ(walked, expected) << h;
        EXPECT_EQ(walk.next(), 0) << "a walk that ended stays ended";
    }
}

TEST_F(StoreIndexesTest, ManyNamesakesAreEachListedOnce) {
    // Past about 270 probes the sequence meets slots it met before; the
    // customers filed there must not come back as further matches.
    constexpr long kNamesakes = 400;
    for (long cell = 1; cell <= kNamesakes; ++cell) {
        addCustomer(cell, "THOMPSON");
        ASSERT_EQ(indexes.insert(IndexKind::kName, cell, "THOMPSON"), InsertResult::kFiled);
    }
    std::set<long> customers;
    std::set<long> slots;
    const auto matches = allMatches(IndexKind::kName, "THOMPSON");
    for (const IndexMatch& m : matches) {
        customers.insert(m.customer);
        slots.insert(m.slot);
    }
    // The list and both sets must have the same size; a customer or slot reported twice would make
    // the list longer than its set.
    EXPECT_EQ(matches.size(), static_cast<std::size_t>(kNamesakes));
    EXPECT_EQ(customers.size(), static_cast<std::size_t>(kNamesakes));
    EXPECT_EQ(slots.size(), static_cast<std::size_t>(kNamesakes));
}

TEST_F(StoreIndexesTest, AnInsertWalksTheWholePeriodBeforeGivingUp) {
    const std::vector<long> along = slotsAlong(indexHash("SMIT"));
    auto fullIndexExcept = [&](long freeSlot) {
        std::string index;
        // Each slot but one holds customer 7, so an insert can succeed only by reaching freeSlot.
        for (long s = 1; s <= kIndexSlots; ++s) index += s == freeSlot ? "XXXX" : "7   ";
        dir.write("PATR-1.NDX", index);
        return index;
    };

    // The last slot the sequence reaches lies far beyond 1000 steps.
    fullIndexExcept(along.back());
    EXPECT_EQ(indexes.insert(IndexKind::kName, 12, "SMITH"), InsertResult::kFiled);
    EXPECT_EQ(slotOf("PATR-1.NDX", along.back()), "12  ");

    // A free slot off the sequence is never reached: the index is damaged.
    long offSequence = 1;
    const std::set<long> reached(along.begin(), along.end());
    while (reached.count(offSequence) != 0) ++offSequence;
    const std::string unreachable = fullIndexExcept(offSequence);
    EXPECT_EQ(indexes.insert(IndexKind::kName, 12, "SMITH"), InsertResult::kDamaged);
    // A failed insert must leave the index as it was, without overwriting an entry.
    EXPECT_EQ(dir.read("PATR-1.NDX"), unreachable);
}

TEST_F(StoreIndexesTest, AFullSequenceOfOneCustomerListsEachSlotOnce) {
    addCustomer(7, "SMITH");
    std::string index;
    for (long s = 1; s <= kIndexSlots; ++s) index += "7   ";
    dir.write("PATR-1.NDX", index);
    const std::vector<long> along = slotsAlong(indexHash("SMIT"));
    std::vector<long> slots;
    // The same customer may appear in several slots and is reported for each. Repeats are judged
    // by slot, so the result is the whole period in probe order.
    for (const IndexMatch& m : allMatches(IndexKind::kName, "SMITH")) slots.push_back(m.slot);
    EXPECT_EQ(slots, along);
}

TEST_F(StoreIndexesTest, SearchesEndOnAnIndexWithoutUnusedSlots) {
    addCustomer(7, "JONES");
    std::string index;
    for (long s = 1; s <= kIndexSlots; ++s) index += "7   ";
    dir.write("PATR-1.NDX", index);
    // No XXXX is left to stop the search and no record matches, so only the end of the period can
    // end it. The remove below depends on the same limit.
    EXPECT_TRUE(allMatches(IndexKind::kName, "SMITH").empty());
    EXPECT_FALSE(indexes.remove(IndexKind::kName, 8, "SMITH"));
    EXPECT_EQ(dir.read("PATR-1.NDX"), index);
}

TEST_F(StoreIndexesTest, NetworkInsertsAndDeletesWorkUnderTheirLocks) {
    // A second set of objects works on the same directory with network use on, while the fixture's
    // own set stands for another workstation. An entry written by one must be on disk for the
    // other to find.
    DataFiles network(dir.prefix(), true, errors);
    CustomerFiles networkCustomers(network, "1");
    StoreIndexes networkIndexes(networkCustomers);
    addCustomer(1, "SMITH");
    EXPECT_EQ(networkIndexes.insert(IndexKind::kName, 1, "SMITH"), InsertResult::kFiled);
    EXPECT_EQ(allMatches(IndexKind::kName, "SMITH").at(0).customer,
              1);  // seen by the other workstation
    EXPECT_TRUE(networkIndexes.remove(IndexKind::kName, 1, "SMITH"));
    EXPECT_EQ(slotOf("PATR-1.NDX", 11545), "****");
}

}  // namespace
}  // namespace reelkeep::data
