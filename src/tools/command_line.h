#pragma once
// The arrange command line: a command, the data directory and the
// command's options.

#include <optional>
#include <span>
#include <string>
#include <variant>

#include "tools/demo.h"
#include "tools/init.h"

namespace reelkeep::tools {

enum class Command { kHelp, kVersion, kInit, kDemo, kCheck, kReindex, kRepair };

struct ToolRequest {
    Command command = Command::kHelp;
    std::string directory;
    InitRequest init;                   // kInit (its directory is `directory`)
    bool force = false;                 // kInit, kDemo
    DemoStock demoStock;                // kDemo
    std::optional<long> demoCustomers;  // kDemo: store 1's customers
    std::optional<int> store;           // kReindex, kRepair: only this store
};

// What is wrong with a command line, for the user.
struct UsageError {
    std::string message;
};

std::variant<ToolRequest, UsageError> parseToolArguments(std::span<const std::string> arguments);

// The --help text.
std::string usageText();

}  // namespace reelkeep::tools
