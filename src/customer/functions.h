#pragma once
// The add, edit and remove functions of the menu, each a loop that brings the
// user back to its start after every customer until a prompt's Esc leads to
// the menu entry.

#include <string_view>

#include "customer/flow.h"

namespace reelkeep::customer {

struct CustomerProgram;

enum class AddStart { PasswordCheck, StorePrompt };

// Each runs one pass and returns the next place: its own start again, the
// menu entry or the exit.
Place addFunction(CustomerProgram& program, AddStart start);
Place editFunction(CustomerProgram& program);
Place removeFunction(CustomerProgram& program);

// The password of a menu function (common::checkPassword with its slot),
// asked once per visit from the menu: MaintenanceState::levelAsked.
bool passwordAccepted(CustomerProgram& program, int slot, std::string_view caption);

}  // namespace reelkeep::customer
