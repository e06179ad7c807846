#include "stats/sort_work.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "data/number_text.h"

namespace reelkeep::stats {

namespace {

using data::SortWorkField;

constexpr std::size_t kLength = data::SortWorkRecord::kLength;
constexpr int kSlot = data::kSortWorkFile.slot;
constexpr std::string_view kSentinelKey = "-9999999";
// Records are added to the file in batches rather than one write each.
constexpr long kWriteBatch = 4096;

// A number's text put into a field of a record, as the field holds texts.
void putNumber(std::span<char> record, SortWorkField field, double value) {
    char text[data::kLongestNumberText];
    const std::size_t length = data::writeNumberText(value, data::Precision::kSingle, text);
    data::field_text::put(record, data::SortWorkRecord::span(field),
                          std::string_view(text, length));
}

// A record in the sort's hands: its value, read once, and the position its
// bytes had before the sort.
struct Entry {
    double key;
    long from;
};

// The quicksort's steps (see sort_work.h) over entries 1 to n, with the
// sentinel in entry n + 1. The scan from the left stops at the sentinel's
// place even when the values lie below the sentinel's (a damaged record can
// give any value), where it would otherwise run on past the records.
bool quicksortDescending(std::vector<Entry>& a, long n, SortObserver& observer) {
    struct Range {
        long left = 0;
        long right = 0;
    };
    std::vector<Range> stack(1);  // entry 0 is never written
    long stacked = 0;
    long left = 1;
    long right = n;
    long mark = 0;  // the furthest the right scan has ended
    for (;;) {
        long i = left;
        long j = right + 1;
        const Entry pivot = a[static_cast<std::size_t>(left)];
        for (;;) {
            do --j;
            while (j != 0 && pivot.key > a[static_cast<std::size_t>(j)].key);
            if (i >= j) break;
            a[static_cast<std::size_t>(i)] = a[static_cast<std::size_t>(j)];
            do ++i;
            while (i <= n && a[static_cast<std::size_t>(i)].key > pivot.key);
            if (i >= j) {
                i = j;
                break;
            }
            a[static_cast<std::size_t>(j)] = a[static_cast<std::size_t>(i)];
        }
        a[static_cast<std::size_t>(i)] = pivot;
        ++stacked;
        if (j > mark) {
            mark = j;
            if (!observer.sortProgressed(n - j)) return false;
        }
        if (stack.size() <= static_cast<std::size_t>(stacked)) stack.resize(stack.size() * 2);
        Range& larger = stack[static_cast<std::size_t>(stacked)];
        if (i - left < right - i) {
            larger = {i + 1, right};
            right = i - 1;
        } else {
            larger = {left, i - 1};
            left = i + 1;
        }
        while (left >= right) {
            const Range popped = stack[static_cast<std::size_t>(stacked)];
            left = popped.left;
            right = popped.right;
            if (--stacked < 0) return true;
        }
    }
}

}  // namespace

// Nobody else reads the work file, so its records need not reach the disk
// one by one as shared data files' records do.
SortWork::SortWork(std::string workDirectory, platform::ErrorContext& errors)
    : files_(std::move(workDirectory), false, errors) {}

SortWork::SortWork(platform::FileSystem& fileSystem, std::string workDirectory,
                   platform::ErrorContext& errors)
    : files_(fileSystem, std::move(workDirectory), false, errors) {}

void SortWork::open() {
    data::kSortWorkFile.open(files_, data::OpenMode::kCreate);
    records_.clear();
    count_ = 0;
    written_ = 0;
    lastRecord_.reset();
}

void SortWork::add(float value, long record) {
    const std::size_t at = records_.size();
    records_.resize(at + kLength);
    const std::span<char> bytes(records_.data() + at, kLength);
    putNumber(bytes, SortWorkField::kKey, value);
    putNumber(bytes, SortWorkField::kRecord, static_cast<double>(record));
    lastRecord_ = record;
    ++count_;
    if (count_ - written_ >= kWriteBatch) flush();
}

void SortWork::flush() {
    if (written_ == count_) return;
    const auto from = static_cast<std::size_t>(written_) * kLength;
    files_.writeRecords(kSlot, written_ + 1, std::string_view(records_).substr(from));
    written_ = count_;
}

bool SortWork::sort(SortObserver& observer) {
    flush();
    data::SortWorkRecord sentinel;
    if (lastRecord_) {
        putNumber(sentinel.mutableBytes(), SortWorkField::kRecord,
                  static_cast<double>(*lastRecord_));
    }
    sentinel.setText(SortWorkField::kKey, kSentinelKey);
    data::kSortWorkFile.write(files_, count_ + 1, sentinel);

    std::vector<Entry> entries(static_cast<std::size_t>(count_) + 2);
    for (long p = 1; p <= count_; ++p)
        entries[static_cast<std::size_t>(p)] = {data::readNumber(fieldAt(p, SortWorkField::kKey)),
                                                p};
    entries[static_cast<std::size_t>(count_) + 1] = {data::readNumber(kSentinelKey), count_ + 1};
    const bool finished = quicksortDescending(entries, count_, observer);

    std::string sorted(records_.size(), ' ');
    for (long p = 1; p <= count_; ++p) {
        const auto from = static_cast<std::size_t>(entries[static_cast<std::size_t>(p)].from - 1);
        std::memcpy(sorted.data() + static_cast<std::size_t>(p - 1) * kLength,
                    records_.data() + from * kLength, kLength);
    }
    records_ = std::move(sorted);
    if (count_ > 0) files_.writeRecords(kSlot, 1, records_);
    return finished;
}

std::string_view SortWork::fieldAt(long position, SortWorkField field) const {
    if (position < 1 || position > count_)
        throw std::out_of_range("no sort record " + std::to_string(position));
    const std::string_view record = std::string_view(records_).substr(
        static_cast<std::size_t>(position - 1) * kLength, kLength);
    return data::field_text::text(record, data::SortWorkRecord::span(field));
}

std::string_view SortWork::keyAt(long position) const {
    return data::field_text::trimmed(fieldAt(position, SortWorkField::kKey));
}

long SortWork::recordAt(long position) const {
    return static_cast<long>(data::readWhole(fieldAt(position, SortWorkField::kRecord)));
}

}  // namespace reelkeep::stats
