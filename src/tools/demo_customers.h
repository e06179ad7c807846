#pragma once
// The demo store's customers: two stores that have been signing up
// families for years, with a few cells freed by removals.

#include "tools/demo_model.h"

namespace reelkeep::tools {

void makeCustomers(DemoWorld& world, DemoRandom& random);

// The last titles, out counts and last invoices, once the invoices exist.
void finishCustomers(DemoWorld& world, DemoRandom& random);

}  // namespace reelkeep::tools
