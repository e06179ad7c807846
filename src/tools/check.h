#pragma once
// The consistency check of a whole data directory.

#include "data/access.h"
#include "tools/check_report.h"

namespace reelkeep::tools {

// Reads every file of the data directory and reports what does not agree:
// missing files and files of a wrong length; records that do not parse (a
// date that is no date, a code out of range, a number that is none);
// copies and titles that do not point at each other; customers missing
// from an index or filed twice, and index entries pointing to empty or
// mismatching cells; store counters that disagree with the customer files;
// counts of records in use that disagree with the stock files; last titles
// and last invoices that are not on file.
//
// The parts of the check run at the same time, on files of their own
// opened through the file system of `files`, which must take calls from
// several threads at once (the machine's own does); the findings come in
// the same order every time.
CheckReport checkDataDirectory(data::DataFiles& files);

}  // namespace reelkeep::tools
