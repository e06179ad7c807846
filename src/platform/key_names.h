#pragma once
// The names of PC key codes as a person reads them: "F1", "ALT-1", "CTRL-C",
// "'a'".

#include <string>

#include "platform/keyboard.h"

namespace reelkeep::platform {

// The key's name; an extended key without a name is "EXTENDED KEY", a
// character without one (codes above 126) "CHARACTER".
std::string keyName(Key key);

}  // namespace reelkeep::platform
