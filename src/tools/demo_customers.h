#pragma once
// The demo store's customers: two stores that have been signing up
// families for years, with a few cells freed by removals.

#include <optional>

#include "tools/demo_model.h"

namespace reelkeep::tools {

// Store 1 holds about 260 customers, or exactly `storeOneCustomers`
// (1 to 9999); store 2 about 160.
void makeCustomers(DemoWorld& world, DemoRandom& random, std::optional<long> storeOneCustomers);

// The last titles, out counts and last invoices, once the invoices exist.
void finishCustomers(DemoWorld& world, DemoRandom& random);

}  // namespace reelkeep::tools
