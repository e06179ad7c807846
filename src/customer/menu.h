#pragma once
// The menu entry of the customer program and its exits to the program that
// started it.

#include "customer/flow.h"

namespace reelkeep::customer {

struct CustomerProgram;

// Writes a changed skip table, takes the rentals program's caller paths,
// reads a typed-ahead selection or shows the menu; returns the chosen place.
Place menuEntry(CustomerProgram& program);

// The four-way exit: back to the check-in program, the rentals program's
// invoice or menu, or the main menu. Ends the program by a program switch.
[[noreturn]] void exitProgram(CustomerProgram& program);

// Paints the four store status lines (rows 18-21).
void paintStoreStatusLines(CustomerProgram& program);

}  // namespace reelkeep::customer
