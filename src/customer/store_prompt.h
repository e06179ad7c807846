#pragma once
// The store prompts of the add function (for a new customer) and of the
// lookup (for an existing customer). Both set MaintenanceState::storeText and
// ::storeNumber; Esc goes to the menu entry.

namespace reelkeep::customer {

struct CustomerProgram;

// On a single-store system the first prompt of a function takes store 1
// without asking.
void storePromptForNewCustomer(CustomerProgram& program);
// Also opens the store's customer file A and reads its highest number.
void storePromptForExistingCustomer(CustomerProgram& program);

}  // namespace reelkeep::customer
