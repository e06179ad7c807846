#include "common/startup.h"

#include "common/dates.h"
#include "common/handoff_codec.h"

namespace reelkeep::common {

HandOffBlock startingBlock(std::string_view received, const StartRequest& request) {
    HandOffBlock block;
    if (received.empty()) {
        fillBlockFromSettings(block, request.settings);
        return block;
    }
    block = decodeHandOff(received);
    if (request.dataFromCommandLine) block.dataDirectory = request.settings.dataDirectory;
    return block;
}

void setToday(Frame& frame) {
    const platform::CivilDate today = frame.console.clock.today();
    frame.todayText = todayText(today);
    frame.todayNumber = todayNumber(frame.block, today);
}

}  // namespace reelkeep::common
