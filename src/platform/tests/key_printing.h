#pragma once
// Keys in test failure messages as (code, scan code).

#include <ostream>

#include "platform/keyboard.h"

namespace reelkeep::platform {

inline void PrintTo(const Key& key, std::ostream* out) {
    *out << "(" << int(key.code) << "," << int(key.scan) << ")";
}

}  // namespace reelkeep::platform
