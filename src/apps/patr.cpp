// patr: the customer maintenance program of the suite.

#include "common/program_runner.h"
#include "customer/start_up.h"

int main(int argc, char** argv) {
    using namespace reelkeep;
    // kWrites is the strictest use: KEYS.FIL must open for writing, new files must be possible,
    // and single-user mode takes the directory's lock.
    const common::ProgramDescription description{
        {"patr", "customer maintenance: add, find, edit and remove customers"},
        "PATR.EXE",
        common::kCustomerProgram,
        customer::runCustomerProgram,
        common::DataUse::kWrites,
    };
    return common::runOnTerminal(argc, argv, description);
}
