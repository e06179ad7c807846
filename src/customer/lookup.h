#pragma once
// Finding one existing customer of one store for the edit and remove
// functions: by number, by the beginning of the last name or by the end of
// the home phone, the matches shown page by page in the match list.

namespace reelkeep::customer {

struct CustomerProgram;

// Asks for the store and the customer and returns with the chosen customer
// loaded into the work copy (MaintenanceState::customerNumber, and
// ::selectedByNumber set). Called by the rentals program, loads the customer
// it named without asking; when that cell is empty the program goes back to
// the rentals program with customer number 0. Esc at the store prompt goes
// to the menu entry.
void customerLookup(CustomerProgram& program);

}  // namespace reelkeep::customer
