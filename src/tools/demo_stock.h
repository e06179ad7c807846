#pragma once
// The demo store's stock: titles bought over the years with their copies,
// in every media type, price code, sale type and status, with rentals and
// takings in the three periods and rating cards; and the players, other
// rental items and merchandise.

#include "tools/demo.h"
#include "tools/demo_model.h"

namespace reelkeep::tools {

void makeStock(DemoWorld& world, DemoRandom& random, const DemoStock& stock);
void makeItems(DemoWorld& world);

// Rentals and rating cards once the invoices have marked the copies out.
void finishStock(DemoWorld& world, DemoRandom& random);

}  // namespace reelkeep::tools
