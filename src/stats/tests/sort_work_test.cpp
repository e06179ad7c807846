#include "stats/sort_work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/number_text.h"
#include "data/tests/scratch_dir.h"
#include "platform/fault_injecting_file_system.h"
#include "platform/file_system.h"
#include "platform/run_error.h"

namespace reelkeep::stats {
namespace {

constexpr std::string_view kWorkFile = "ARRANGE.HLD";

// Notes the sort's progress; abandons it at the call given.
class RecordingObserver final : public SortObserver {
  public:
    explicit RecordingObserver(int abandonAt = 0) : abandonAt_(abandonAt) {}
    bool sortProgressed(long remaining) override {
        remaining_.push_back(remaining);
        return static_cast<int>(remaining_.size()) != abandonAt_;
    }
    const std::vector<long>& remaining() const { return remaining_; }

  private:
    int abandonAt_;
    std::vector<long> remaining_;
};

// A work record as the file holds it: the key in 16 places, the record
// number in 5.
std::string workRecord(std::string_view key, std::string_view record) {
    std::string bytes(21, ' ');
    bytes.replace(0, key.size(), key);
    bytes.replace(16, record.size(), record);
    return bytes;
}

class SortWorkTest : public ::testing::Test {
  protected:
    SortWorkTest() { work.open(); }

    void add(std::initializer_list<std::pair<float, long>> records) {
        for (const auto& [value, record] : records) work.add(value, record);
    }
    std::vector<long> order() const {
        std::vector<long> records;
        for (long p = 1; p <= work.count(); ++p) records.push_back(work.recordAt(p));
        return records;
    }
    std::string file() const { return dir.read(kWorkFile); }

    data::testing::ScratchDir dir;
    platform::ErrorContext errors;
    SortWork work{dir.prefix(), errors};
};

// Worked by hand from the steps: the pivot 5 of record 11 is moved behind
// the other 5, and the two 3s swap places too.
//   start        5/11 3/12 5/13 7/14 3/15   pivot 5/11
//   7/14 fills the hole at 1, 3/12 the one at 4, 5/13 the one at 2, and
//   the pivot goes into 3:        7/14 5/13 5/11 3/12 3/15   stacked (1,2)
//   [4,5], pivot 3/12: 3/15 fills 4, the pivot goes into 5
//   [1,2], pivot 7/14 stays.
TEST_F(SortWorkTest, EqualValuesComeOutInTheOrderOfTheSteps) {
    add({{5, 11}, {3, 12}, {5, 13}, {7, 14}, {3, 15}});
    RecordingObserver observer;
    EXPECT_TRUE(work.sort(observer));
    EXPECT_EQ(order(), (std::vector<long>{14, 13, 11, 15, 12}));
    EXPECT_EQ(observer.remaining(), (std::vector<long>{2, 0}));
    // The sentinel after the last record keeps the record number of the
    // last record written before it.
    EXPECT_EQ(file(), workRecord("7", "14") + workRecord("5", "13") + workRecord("5", "11") +
                          workRecord("3", "15") + workRecord("3", "12") +
                          workRecord("-9999999", "15"));
}

TEST_F(SortWorkTest, AbandonedSortLeavesTheFileAsTheStepsHadLeftIt) {
    add({{5, 11}, {3, 12}, {5, 13}, {7, 14}, {3, 15}});
    RecordingObserver observer(1);
    EXPECT_FALSE(work.sort(observer));
    EXPECT_EQ(file().substr(0, 5 * 21), workRecord("7", "14") + workRecord("5", "13") +
                                            workRecord("5", "11") + workRecord("3", "12") +
                                            workRecord("3", "15"));
}

TEST_F(SortWorkTest, SortOfNothingWritesTheSentinelOnly) {
    RecordingObserver observer;
    EXPECT_TRUE(work.sort(observer));
    EXPECT_EQ(work.count(), 0);
    EXPECT_EQ(file(), workRecord("-9999999", ""));
}

TEST_F(SortWorkTest, KeysAreSingleFiguresComparedByValue) {
    // 12345678 keeps seven digits in exponent form and still sorts above
    // 9999999; 2.5 sorts above 10 by text but not by value; values below
    // the sentinel's stay within the records.
    add({{2.5f, 1}, {10, 2}, {12345678, 3}, {9999999, 4}, {-2e7f, 5}, {-0.5f, 6}, {-3e7f, 7}});
    RecordingObserver observer;
    EXPECT_TRUE(work.sort(observer));
    EXPECT_EQ(order(), (std::vector<long>{3, 4, 2, 1, 6, 5, 7}));
    EXPECT_EQ(work.keyAt(1), "1.234568E+07");
    EXPECT_EQ(work.keyAt(5), "-.5");
    EXPECT_EQ(work.keyAt(7), "-3E+07");
    EXPECT_EQ(file().substr(7 * 21), workRecord("-9999999", "7"));
}

TEST_F(SortWorkTest, ManyRecordsComeOutDescendingWithEveryRecordOnce) {
    std::mt19937 random(8);
    std::uniform_int_distribution<int> value(-40, 40);  // many equal values
    std::vector<std::pair<std::string, long>> added;
    constexpr long kCount = 9000;  // more than one write batch
    for (long record = 1; record <= kCount; ++record) {
        const float v = static_cast<float>(value(random)) / 4;
        work.add(v, record);
        added.emplace_back(data::numberText(v), record);
    }
    RecordingObserver observer;
    ASSERT_TRUE(work.sort(observer));

    std::vector<std::pair<std::string, long>> sorted;
    const std::string bytes = file();
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kCount + 1) * 21);
    for (long p = 1; p <= kCount; ++p) {
        const std::string_view record = std::string_view(bytes).substr((p - 1) * 21, 21);
        EXPECT_EQ(record, workRecord(work.keyAt(p), std::to_string(work.recordAt(p))));
        if (p > 1) {
            ASSERT_GE(data::readNumber(work.keyAt(p - 1)), data::readNumber(work.keyAt(p)));
        }
        sorted.emplace_back(std::string(work.keyAt(p)), work.recordAt(p));
    }
    std::sort(added.begin(), added.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, added);
    // Progress only ever moves on.
    const auto& remaining = observer.remaining();
    EXPECT_FALSE(remaining.empty());
    EXPECT_EQ(std::adjacent_find(remaining.begin(), remaining.end(), std::less_equal<>()),
              remaining.end());
}

TEST_F(SortWorkTest, OpeningAgainStartsANewList) {
    add({{1, 1}, {2, 2}});
    work.open();
    add({{9, 7}});
    RecordingObserver observer;
    work.sort(observer);
    EXPECT_EQ(order(), std::vector<long>{7});
    EXPECT_EQ(file().substr(0, 2 * 21), workRecord("9", "7") + workRecord("-9999999", "7"));
}

TEST(SortWorkFailures, WorkFileThatCannotBeOpenedOrWrittenIsNamed) {
    using platform::FileOperation;
    struct Case {
        FileOperation kind;
        int error;
        int code;
        int location;
    };
    for (const Case& c : {Case{FileOperation::kOpen, ENOENT, platform::kFileNotFound, 1151},
                          Case{FileOperation::kWrite, ENOSPC, platform::kDiskFull, 1153},
                          Case{FileOperation::kWrite, EROFS, platform::kDiskWriteProtect, 1153}}) {
        data::testing::ScratchDir dir;
        platform::PosixFileSystem machine;
        platform::FaultInjectingFileSystem faulty(machine);
        platform::ErrorContext errors;
        SortWork work(faulty, dir.prefix(), errors);
        faulty.failOperation(c.kind, 1, c.error);
        try {
            work.open();
            work.add(1, 1);
            RecordingObserver observer;
            work.sort(observer);
            ADD_FAILURE() << c.error;
        } catch (const platform::RunError& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(error.location(), c.location);
            EXPECT_EQ(errors.recordedFile, dir.prefix() + std::string(kWorkFile));
        }
    }
}

}  // namespace
}  // namespace reelkeep::stats
