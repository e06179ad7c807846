#pragma once
// A reason the tool cannot do what it was asked, in words for the user (a
// bad argument, a directory that is in the way). The tool prints it and
// ends with a failure status; nothing half-done is left claiming success.

#include <stdexcept>
#include <string>

namespace reelkeep::tools {

class ToolError : public std::runtime_error {
  public:
    explicit ToolError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace reelkeep::tools
