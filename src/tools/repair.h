#pragma once
// Putting a store's customer files, counters and indexes right after a
// crash or a failed write, from what the cells themselves hold.

#include <string>
#include <vector>

#include "data/access.h"

namespace reelkeep::tools {

struct StoreRepair {
    // Every change made, and every fault left alone, in words.
    std::vector<std::string> changes;
    // False when something could not be put right (a store another
    // workstation holds, an index without room for a customer).
    bool complete = true;
};

// Repairs store 1-4, whose customer file A must exist:
// - a cell whose record A is marked empty loses what record B still holds
//   (a removal or a first save cut short);
// - a cell whose record A holds a customer but whose record B is empty or
//   blank gets a new customer's account values, so the customer stays;
// - a half-empty or blank record A is cleared when it holds nothing that
//   identifies a customer (last name, card holder, street, home phone),
//   and otherwise reported and left for a clerk;
// - the counters in KEYS.FIL are counted again from the cells;
// - both indexes are rebuilt from the cells.
// Nothing is changed while a workstation holds the store (data/store_hold.h).
StoreRepair repairStore(data::DataFiles& files, int store);

}  // namespace reelkeep::tools
