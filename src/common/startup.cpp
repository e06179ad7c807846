#include "common/startup.h"

#include "common/dates.h"
#include "common/handoff_codec.h"
#include "common/screen.h"

namespace reelkeep::common {

HandOffBlock startingBlock(std::string_view received, const StartRequest& request,
                           bool colourTerminal) {
    HandOffBlock block;
    if (received.empty()) {
        Settings settings = request.settings;
        if (!settings.displayChosen && !colourTerminal)
            settings.displayMode = std::string(kMonochromeDisplay);
        fillBlockFromSettings(block, settings);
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
