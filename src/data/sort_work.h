#pragma once
// The statistics program's sort work file ARRANGE.HLD: one record per copy
// or title that met the report's criteria, holding the statistic value as a
// number text (the sort key, compared by value) and the record number of
// the copy or title it belongs to.

#include "data/record_file.h"
#include "data/record_layout.h"

namespace reelkeep::data {

inline constexpr FieldTable<2> kSortWorkLayout{{16, 5}};

enum class SortWorkField {
    kKey = 1,  // the value as a single-precision number text ("1.5E+07")
    kRecord,   // MOVIES.FIL record for copies, TITLES.FIL record for titles
};

using SortWorkRecord = Record<kSortWorkLayout, SortWorkField>;

// In the work directory, not the data directory.
inline constexpr RecordFile<SortWorkRecord> kSortWorkFile{slot::kInvoices, files::kSortWork};

}  // namespace reelkeep::data
