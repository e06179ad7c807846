#pragma once
// What the fuzz targets share: a data directory in memory that each input
// fills anew, fixture files for it, and the check that stops the run when a
// promise of the code does not hold.

#include <functional>
#include <string>
#include <string_view>

#include "data/access.h"
#include "data/store_counters.h"
#include "memory_file_system.h"
#include "tools/check_fields.h"
#include "tools/check_report.h"

namespace reelkeep::fuzz {

// The data directory of this process, its files at the top. libFuzzer
// hands each input to a plain function, so the directory lives as long as
// the process does; each input clears it first.
MemoryFileSystem& memoryFiles();

// Ends the run with the message (libFuzzer keeps the input that did it).
void require(bool holds, std::string_view promise);

// Runs the load of a text file read item by item: true when it loaded,
// false when the file was too short (the runtime's input past end); any
// other failure ends the run.
bool loadsWhole(const std::function<void()>& load);

// KEYS.FIL with store 1 open under `counters` (the other stores closed)
// and the counts of copy and title records in use.
std::string keysFile(const data::StoreCounters& counters, long copiesInUse = 0,
                     long titlesInUse = 0);

// An index file with every slot unused.
const std::string& emptyIndex();

// The memory directory's files as a program opens them (one PC, no network),
// with a report for the tool's check of them.
struct DirectoryCheck {
    platform::ErrorContext errors;
    data::DataFiles files{memoryFiles(), "", false, errors};
    tools::CheckReport report;
    tools::CheckContext context{files, report, tools::Calendar(), {}};
};

}  // namespace reelkeep::fuzz
