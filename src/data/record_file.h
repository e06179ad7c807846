#pragma once
// A fixed-record file of the data directory, described once: the handle slot
// it always lives in, its name and the record it holds. Every open, read and
// write of the file goes through its description, so slot, name and record
// length can never disagree from one caller to the next.

#include <string_view>

#include "data/access.h"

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

}  // namespace reelkeep::data
