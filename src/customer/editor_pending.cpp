// The editor pages and the option editors whose screens are still being
// built. Until a screen lands, reaching it is reported as a fault of the
// program on the error screen, from which Enter resumes at the menu; each
// definition here goes when its screen's own unit defines it.

#include <string>

#include "customer/editor.h"
#include "platform/run_error.h"

namespace reelkeep::customer {

namespace {

[[noreturn]] void notBuilt(const std::string& screen) {
    throw platform::RunError(platform::kInternalFault, 0, {}, screen + " is not built yet");
}

}  // namespace

void runPage2(CustomerProgram&) {
    notBuilt("editor page 2");
}

}  // namespace reelkeep::customer
