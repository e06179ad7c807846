#pragma once
// The check of the stock: the copy and title records with their links, the
// counts of records in use in KEYS.FIL, and the item files.

#include "tools/check_fields.h"

namespace reelkeep::tools {

// Fills context.stock with the sizes of the stock and item files.
void checkStock(CheckContext& context);

}  // namespace reelkeep::tools
