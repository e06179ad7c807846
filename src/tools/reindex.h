#pragma once
// Rebuilding a store's name and phone indexes from its customer files, for
// an index that is damaged, too full of deleted entries or missing.

#include <functional>
#include <string>

#include "data/access.h"
#include "data/indexes.h"

namespace reelkeep::tools {

struct IndexRebuild {
    bool complete = false;
    long namesFiled = 0;
    long phonesFiled = 0;  // customers without a home phone are not filed
    // When not complete: why, in words (the old indexes are kept).
    std::string problem;
    // Not even begun: a workstation holds the store (data/store_hold.h).
    bool storeInUse = false;
};

// How far the filing into one index has come: `filed` of `customers` on
// file, told before the first and after each customer.
using RebuildProgress = std::function<void(data::IndexKind index, long filed, long customers)>;

// Files every customer of the store's customer file A, in cell order, into
// new indexes with every slot unused, by the same key, hash, probe and
// insert rules the programs use. Both new indexes are written in a work
// folder inside the data directory and replace the old ones only when both
// are complete, so a failure leaves the old indexes as they were. The
// rebuild holds the whole store while it runs and does not begin while a
// workstation holds it.
IndexRebuild rebuildStoreIndexes(data::DataFiles& files, int store,
                                 const RebuildProgress& progress = {});

}  // namespace reelkeep::tools
