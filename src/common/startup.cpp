/*
 * Builds the hand-off block, its data directory values and the date a program starts with.
 * Received bytes take precedence: they are decoded, and the settings can then change only the data
 * directory. Without them the block comes from the settings, and the data files are read into it
 * by a separate call. The date comes last, because the day number is computed with the block.
 */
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
        // A copy, since the request is const. A display mode named in the settings stands even
        // when colours is false.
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
    // No exists check here, unlike the three files above: the result replaces the block's table
    // either way.
    block.skipTable = data::loadSkipTable(files);
    return optionsRead;
}

bool coloursWanted(bool terminalHasColours, const char* noColor) {
    // An empty NO_COLOR keeps the colours, while any other text, even "0", turns them off.
    return terminalHasColours && (noColor == nullptr || *noColor == '\0');
}

std::optional<std::string> terminalProblem(const platform::TerminalType& type) {
    constexpr std::string_view kSetType =
        "set TERM to the terminal's type (export TERM=xterm-256color)";
    // The order matters: an unset TERM would otherwise be reported as an unknown type with an
    // empty name.
    if (type.name.empty())
        return "TERM is not set, so the terminal's type is unknown; " + std::string(kSetType);
    if (!type.known)
        return "the terminal type \"" + type.name + "\" is unknown here (no terminfo entry); " +
               std::string(kSetType) + " or install its entry";
    if (!type.placesCursor)
        return "the terminal type \"" + type.name +
               "\" cannot move the cursor, so the screen cannot be drawn; run the program in a "
               "full-screen terminal (xterm, tmux, the Linux console) or " +
               std::string(kSetType);
    return std::nullopt;
}

void setToday(Frame& frame) {
    const platform::CivilDate today = frame.console.clock.today();
    frame.todayText = todayText(today);
    frame.todayNumber = todayNumber(frame.block, today);
}

}  // namespace reelkeep::common
