#pragma once
// The customers a store's file A holds, read straight from the data
// directory, and the data tool run as a built program.

#include <string>
#include <vector>

#include "data/access.h"
#include "data/customers.h"
#include "support/pseudo_terminal.h"

namespace reelkeep::testing {

struct FiledCustomer {
    long cell;
    std::string lastName;
    std::string homePhone;
};

inline std::vector<FiledCustomer> filedCustomers(const std::string& directory, long cells) {
    platform::ErrorContext errors;
    data::DataFiles files(directory, false, errors);
    data::CustomerFiles customers(files, "1");
    std::vector<FiledCustomer> found;
    data::CustomerRecordA a;
    for (long cell = 1; cell <= cells; ++cell) {
        customers.readA(cell, a);
        if (!data::isLive(a)) continue;
        found.push_back({cell, std::string(a.trimmed(data::CustomerA::kLastName)),
                         std::string(a.trimmed(data::CustomerA::kHomePhone))});
    }
    return found;
}

// `arrange` of the build with these arguments.
inline ProgramOutcome runArrange(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), builtPrograms() + "/arrange");
    return runInPseudoTerminal(arguments);
}

}  // namespace reelkeep::testing
