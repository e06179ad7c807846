#include "common/startup.h"

#include "common/dates.h"
#include "common/handoff_codec.h"
#include "common/screen.h"
#include "data/company_file.h"
#include "data/options.h"

namespace reelkeep::common {

HandOffBlock startingBlock(std::string_view received, const StartRequest& request, bool colours) {
    HandOffBlock block;
    if (received.empty()) {
        Settings settings = request.settings;
        if (!settings.displayChosen && !colours)
            settings.displayMode = std::string(kMonochromeDisplay);
        fillBlockFromSettings(block, settings);
        return block;
    }
    block = decodeHandOff(received);
    if (request.dataFromCommandLine) block.dataDirectory = request.settings.dataDirectory;
    return block;
}

bool startedByHand(Frame& frame) {
    return frame.console.programs.receivedHandOff().empty();
}

bool loadDataDirectoryValues(data::DataFiles& files, HandOffBlock& block) {
    if (files.exists(data::files::kCompany))
        data::loadCompany(files, block.companySettings, block.companyTable);
    if (files.exists(data::files::kDaily)) data::loadDaily(files, block.dailyValues);
    const bool optionsRead = files.exists(data::files::kOptions);
    if (optionsRead) data::loadOptions(files, block.options);
    block.skipTable = data::loadSkipTable(files);
    return optionsRead;
}

bool coloursWanted(bool terminalHasColours, const char* noColor) {
    return terminalHasColours && (noColor == nullptr || *noColor == '\0');
}

void setToday(Frame& frame) {
    const platform::CivilDate today = frame.console.clock.today();
    frame.todayText = todayText(today);
    frame.todayNumber = todayNumber(frame.block, today);
}

}  // namespace reelkeep::common
