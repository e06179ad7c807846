#pragma once
// The ranking of a report: the sort work file ARRANGE.HLD in the work
// directory, one 21-byte record per copy or title that met the criteria
// (its statistic value as a number text and its record number), put in
// descending order of value by the suite's iterative quicksort.
//
// The quicksort's steps fix the order of equal values, and the listings
// print that order, so the steps are followed exactly: the first record of
// a range is the pivot and leaves a hole, a scan from the right stops at the
// first value not below the pivot and fills the hole, a scan from the left
// stops at the first value not above it and fills the new hole, and the
// pivot goes into the last hole; the larger part is stacked and the smaller
// one sorted next. A sentinel record of value -9999999 after the last one
// stops the scans from the left. The steps run over the records held in
// memory, with each value read from its text once; the file is written as
// the steps leave it.
//
// Every failure to open or write the file is a run-time error naming it.

#include <optional>
#include <string>
#include <string_view>

#include "data/access.h"
#include "data/sort_work.h"

namespace reelkeep::stats {

// Told how far the sort has come; it may abandon the report.
class SortObserver {
  public:
    virtual ~SortObserver() = default;
    // Called whenever the sort's right scan ends further on than ever
    // before, with the records still ahead of it. False abandons the sort.
    virtual bool sortProgressed(long remaining) = 0;
};

class SortWork {
  public:
    SortWork(std::string workDirectory, platform::ErrorContext& errors);
    // The same on another file system, which must outlive the SortWork.
    SortWork(platform::FileSystem& fileSystem, std::string workDirectory,
             platform::ErrorContext& errors);

    // Opens the file afresh and forgets the records of the last report.
    void open();

    // Adds a record at the next position (1, 2, ...).
    void add(float value, long record);
    long count() const { return count_; }
    // Writes the records added since the last write (they are written in
    // batches; sort() writes the rest itself).
    void flush();

    // Sorts the records into descending order of value and writes them
    // back. Abandoned by the observer, the file keeps the records as the
    // sort had left them so far, and false is returned.
    bool sort(SortObserver& observer);

    // The record at a position, 1 to count(): its value's text and the
    // record number it belongs to.
    std::string_view keyAt(long position) const;
    long recordAt(long position) const;

  private:
    std::string_view fieldAt(long position, data::SortWorkField field) const;

    data::DataFiles files_;
    std::string records_;  // records 1 to count_, as the file holds them
    long count_ = 0;
    long written_ = 0;  // how many of them are in the file already
    // The record number of the record added last, which the sentinel
    // takes as its own: the file's record buffer still held it when the
    // sentinel was written. Blank when nothing was added.
    std::optional<long> lastRecord_;
};

}  // namespace reelkeep::stats
