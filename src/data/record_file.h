#pragma once
// A fixed-record file of the data directory, described once: the handle slot
// it always lives in, its name and the record it holds. Every open, read and
// write of the file goes through its description, so slot, name and record
// length can never disagree from one caller to the next.

#include <algorithm>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "data/access.h"
#include "data/record_layout.h"

namespace reelkeep::data {

template <typename Rec>
struct RecordFile {
    using Record = Rec;

    int slot;
    std::string_view name;

    void open(DataFiles& files, OpenMode mode = OpenMode::kExisting) const {
        files.open(slot, name, Rec::kLength, mode);
    }
    void read(DataFiles& files, long number, Rec& record) const {
        files.read(slot, number, record.mutableBytes());
    }
    void write(DataFiles& files, long number, const Rec& record) const {
        files.write(slot, number, record.bytes());
    }
};

// A file read record after record a run of records at a time, for scans
// that pass over many records. A record outside the run read last starts a
// new run there, reaching in the scan's direction (1 onward, -1 back); the
// first run is one record, and each further run twice the one before, up
// to kLongestRun records, so a scan that stops at the next record reads no
// more than that record and a long one reads the file in large blocks. A
// record is as the file held it when its run was read; past the end of the
// file records read as blanks.
template <typename Rec>
class RecordScan {
  public:
    static constexpr long kLongestRun = 256;
    using View = RecordView<Rec::kLayout, typename Rec::FieldId, const char>;
    // Reads the records from `first` on into the span (its size a multiple
    // of the record length).
    using ReadRun = std::function<void(long first, std::span<char> run)>;

    RecordScan(ReadRun readRun, int direction = 1)
        : readRun_(std::move(readRun)), direction_(direction < 0 ? -1 : 1) {}
    RecordScan(DataFiles& files, int slot)
        : RecordScan([&files, slot](long first, std::span<char> run) {
              files.readRecords(slot, first, run);
          }) {}

    // Record `number` where it lies in the run, valid until the next call.
    View at(long number) {
        if (number < first_ || number >= first_ + count_) readRunAt(number);
        const auto offset = static_cast<std::size_t>(number - first_) * Rec::kLength;
        return View(std::span<const char>(run_).subspan(offset, Rec::kLength));
    }
    void read(long number, Rec& record) {
        const View view = at(number);
        std::copy_n(view.data().data(), Rec::kLength, record.mutableBytes().data());
    }
    // Drops the records read so far, for a scan of another file opened in
    // the same slot; the memory of the runs stays for it.
    void forget() {
        first_ = 0;
        count_ = 0;
        next_ = 1;
    }

  private:
    void readRunAt(long number) {
        count_ = direction_ > 0 ? next_ : std::min(next_, number);
        first_ = direction_ > 0 ? number : number - count_ + 1;
        next_ = std::min(next_ * 2, kLongestRun);
        run_.resize(static_cast<std::size_t>(count_) * Rec::kLength);
        readRun_(first_, run_);
    }

    ReadRun readRun_;
    int direction_;
    std::vector<char> run_;
    long first_ = 0;
    long count_ = 0;
    long next_ = 1;
};

// A file's records read into memory with one read of the whole file, for
// lookups in no particular order over many of its records (the title of
// every copy a report passes over). The file is read at the first lookup,
// as it is then; a record outside it is read from the file itself, so a
// record past the end reads as blanks and a number that is no record fails
// as a read of it does.
template <typename Rec>
class HeldRecords {
  public:
    HeldRecords(DataFiles& files, int slot) : files_(files), slot_(slot) {}

    void read(long number, Rec& record) {
        if (!held_) hold();
        if (number < 1 || number > count_) return files_.read(slot_, number, record.mutableBytes());
        const auto offset = static_cast<std::size_t>(number - 1) * Rec::kLength;
        std::copy_n(bytes_.data() + offset, Rec::kLength, record.mutableBytes().data());
    }

  private:
    void hold() {
        count_ = files_.recordCount(slot_);
        bytes_.resize(static_cast<std::size_t>(count_) * Rec::kLength);
        if (count_ > 0) files_.readRecords(slot_, 1, bytes_);
        held_ = true;
    }

    DataFiles& files_;
    int slot_;
    bool held_ = false;
    long count_ = 0;
    std::vector<char> bytes_;
};

}  // namespace reelkeep::data
