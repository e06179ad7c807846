#pragma once
// The check of every open store: its customer records, its counters in
// KEYS.FIL and its name and phone indexes.

#include "tools/check_fields.h"
#include "tools/check_invoices.h"

namespace reelkeep::tools {

// Needs the stock sizes in the context (for the last titles) and the day
// files (for the last invoices).
void checkStores(CheckContext& context, const DayFiles& days);

}  // namespace reelkeep::tools
