#pragma once
// The demo store's day invoice files: the last invoices of every active
// customer, with rentals of copies, players and other items, sales,
// credits, fees and payments, some back and some still out.

#include "tools/demo_model.h"

namespace reelkeep::tools {

// Makes the invoices, numbers them within their days, marks the copies and
// items still out and gives each customer its invoices, out counts and
// invoice titles.
void makeInvoices(DemoWorld& world, DemoRandom& random);

}  // namespace reelkeep::tools
