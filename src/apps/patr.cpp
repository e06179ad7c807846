// patr: the customer maintenance program of the suite.

#include "common/main_loop.h"
#include "common/program_runner.h"
#include "customer/program.h"
#include "customer/start_up.h"

namespace {

using namespace reelkeep;

int runCustomerProgram(common::Frame& frame) {
    customer::CustomerProgram program(frame);
    common::ProgramParts parts;
    parts.startUp = [&](common::Frame&) { customer::startUp(program); };
    parts.firstScreen = common::Screen(
        [&](common::Frame&) -> common::Screen { customer::runCustomerScreens(program); });
    parts.closeFiles = [&](common::Frame&) { program.files.closeAll(); };
    return common::runProgram(frame, parts);
}

}  // namespace

int main(int argc, char** argv) {
    const common::ProgramDescription description{
        {"patr", "customer maintenance: add, find, edit and remove customers"},
        "PATR.EXE",
        common::Program::Customer,
        runCustomerProgram,
    };
    return common::runOnTerminal(argc, argv, description);
}
