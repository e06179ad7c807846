#pragma once
// What a customer cell holds, judged from its records as the check and
// the repair both see it.

#include "data/customers.h"

namespace reelkeep::tools {

enum class CellState {
    kLive,
    kEmpty,      // every empty-cell mark set
    kBlank,      // neither a customer nor marked empty
    kHalfEmpty,  // some marks set, others not
};

CellState stateOf(const data::CustomerRecordA& a);

// Record B of an empty cell: every byte the empty mark.
bool allEmptyMarks(const data::CustomerRecordB& b);

}  // namespace reelkeep::tools
