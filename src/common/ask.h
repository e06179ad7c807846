#pragma once
// The two simplest ways a screen asks the operator something: one field
// left with Enter or Esc (the prompts of the menus, the store and number
// prompts, the questions), and a wait for one of a few keys.

#include <initializer_list>
#include <optional>
#include <string>

#include "common/fieldeditor.h"
#include "platform/keyboard.h"

namespace reelkeep::common {

// One field through the editor, ended by Enter or Esc whatever keys the
// request names: function keys have no function at such a prompt and are
// refused. The typed text (empty when nothing was typed) on Enter, nothing
// on Esc.
std::optional<std::string> askField(FieldEditor& editor, EntryRequest request);

// Waits for one of the accepted keys and returns it; every other key
// sounds the speaker's beep.
platform::Key waitForKey(Frame& frame, std::initializer_list<platform::Key> accepted);
// The same, where every other key rings the block's bell (the alert).
platform::Key waitForKeyRingingBell(Frame& frame, std::initializer_list<platform::Key> accepted);

}  // namespace reelkeep::common
