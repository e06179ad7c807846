#pragma once
// The check of the day invoice files, and what they hold for the check of
// the customers' references to their last invoices.

#include <map>
#include <span>
#include <string>
#include <vector>

#include "tools/check_fields.h"

namespace reelkeep::tools {

struct DayInvoice {
    long store = 0;
    long customer = 0;
};

struct DayFile {
    bool holdsInvoices = false;        // marked "321" in its header
    std::vector<DayInvoice> invoices;  // invoice k at k - 1
};

// By file name in capitals ("12-21-88.INV").
using DayFiles = std::map<std::string, DayFile>;

// The day invoice files (MM-DD-YY.INV, in any letter case) of the data
// directory, in order of their names.
std::vector<std::string> dayFileNames(const data::DataFiles& files);

// Checks day invoice files: whole records, a header count the file holds,
// and the fields and item numbers of every invoice. Of two names that
// differ only in letter case the later one is kept.
DayFiles checkDayFiles(CheckContext& context, std::span<const std::string> names);
// Every day invoice file of the data directory.
DayFiles checkDayFiles(CheckContext& context);

}  // namespace reelkeep::tools
