#pragma once
// Giving a new customer a cell, and removing a customer.

#include "data/customers.h"

namespace reelkeep::customer {

struct CustomerProgram;

// The free cell search's walk over customer file A from `scanStart` (1 or
// more) for `terminal`: the cell to suggest (0: none up to cell 9999) and
// the first free cell passed over (0: none). The record A read last is left
// in `last` (it stays untouched when no cell was read).
struct FreeCellFound {
    long suggestion = 0;
    long firstFree = 0;
};
FreeCellFound findFreeCell(data::CustomerFiles& customers, long scanStart, double terminal,
                           data::CustomerRecordA& last);

// The free cell search of the add function: the cell to suggest to the new
// customer of the current store, 0 when none was found. Workstations are
// offered different cells by their terminal number (terminal t takes the
// (4t - 3)-th free cell it meets, falling back to the first one after
// 2t + 20 reads). Moves the store's scan start on.
long freeCellSearch(CustomerProgram& program);

// Asks for the number of the new customer, offering the suggestion; sets
// MaintenanceState::customerNumber. A full file shows the file-full screen
// and goes to the menu entry; Esc restarts the add at its store prompt.
void numberPrompt(CustomerProgram& program, long suggestion);

// The first empty cell from the scan start up to the capacity, for a new
// customer whose offered cell another workstation took meanwhile. None
// left: the file-full screen.
long takeFirstEmptyCell(CustomerProgram& program);

// "FILE FULL", then the menu entry.
[[noreturn]] void fileFullScreen(CustomerProgram& program, double capacity);

// Fills the work copy with the values of a new customer and sets adding.
void newCustomerDefaults(CustomerProgram& program);

// The remove function's summary of the selected customer (rows 6-15).
void customerSummary(CustomerProgram& program);

// Asks whether to remove the selected customer and removes it on yes. A
// removal that waits for another workstation before it has changed
// anything may be given up (common/lock_wait.h): the customer stays.
void confirmRemoval(CustomerProgram& program);

// Removes customer `number` of the current store: its index entries, both
// records and the store counters. A cell that holds no customer any more
// (removed meanwhile by another workstation) is left as it is.
void removeCustomer(CustomerProgram& program, long number);

}  // namespace reelkeep::customer
