#pragma once
// The entries of the customer program's own prompts (menu, store and number
// prompts, lookup, the questions of the invoice review and the last-titles
// printout): one field through the program's field editor, left with Enter
// or Esc. Function keys have no function at these prompts and are refused by
// the editor. And the single keys its screens wait for.

#include <cstdint>
#include <optional>
#include <string>

#include "common/fieldeditor.h"
#include "platform/keyboard.h"

namespace reelkeep::customer {

struct CustomerProgram;

using common::FieldKind;

struct FieldRequest {
    FieldKind kind = FieldKind::Text;
    int row = 1;
    int column = 1;
    int length = 1;
    double smallest = 0;
    double largest = 0;
    std::string initial;
    // The editor's moving-backward flag for a question asked from an editor
    // page, cleared by Enter like a field of the page; null elsewhere.
    bool* movingBackward = nullptr;
};

// The typed text (empty when nothing was typed) on Enter, nothing on Esc.
std::optional<std::string> askField(CustomerProgram& program, const FieldRequest& request);

// The key is the character `c` (an extended key never is).
inline bool isKey(platform::Key key, char c) {
    return !key.extended() && key.code == static_cast<std::uint8_t>(c);
}

// Waits for a key among the accepted ones; every other key beeps.
platform::Key waitForKey(CustomerProgram& program, bool (*accept)(platform::Key));

}  // namespace reelkeep::customer
