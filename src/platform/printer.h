#pragma once
// The printer: a stream of bytes (text lines, form feeds, control texts).
// A destination that fails throws a device RunError for the error screen.

#include <string_view>

namespace reelkeep::platform {

class Printer {
  public:
    virtual ~Printer() = default;
    virtual void write(std::string_view bytes) = 0;
    // Ends a printout: everything written so far reaches its destination
    // (a print command is run to its end and its exit status checked).
    virtual void finish() = 0;
};

}  // namespace reelkeep::platform
