#include "menu/main_menu.h"

#include <algorithm>
#include <string>

#include "common/ask.h"
#include "common/fixed_text.h"
#include "common/jumps.h"
#include "common/screen.h"
#include "common/startup.h"
#include "data/access.h"
#include "data/number_text.h"

namespace reelkeep::menu {

namespace {

using common::Frame;

constexpr MenuEntry kEntries[] = {
    {1, "    1 - Customer Maintenance", "PATR.EXE", "PROCEEDING TO CUSTOMER MAINTENANCE"},
    {2, "    2 - Movie Statistics Reports", "TALLY.EXE", "PROCEEDING TO MOVIE STATISTICS"},
    {3, "    3 - Suite Diagnostics", "GLANCE.EXE", "PROCEEDING TO SUITE DIAGNOSTICS"},
    {4, "    4 - Re-index Customer Files", "ARRANGE.EXE", "PROCEEDING TO RE-INDEX MENU"},
};
constexpr int kLargestSelection = 4;
constexpr int kFirstMenuRow = 4;
constexpr int kLeaveRow = 11;

// The title row holds the title from column 9 up to the date at column 61.
constexpr std::size_t kTitleRoom = 50;
constexpr std::string_view kMenuTitle = "MAIN MENU";

std::string title(const common::HandOffBlock& block) {
    const std::string_view company = common::trimmed(block.companySettings[data::company::kName]);
    if (company.empty()) return std::string(kMenuTitle);
    const std::size_t room = kTitleRoom - kMenuTitle.size() - 3;
    return std::string(company.substr(0, room)) + " - " + std::string(kMenuTitle);
}

void paint(MainMenu& menu) {
    Frame& frame = menu.frame;
    common::titleFrame(frame, title(frame.block), common::line::kDouble);
    common::setPair(frame, common::pair::kNormal);
    int row = kFirstMenuRow;
    for (const MenuEntry& entry : kEntries) {
        common::put(frame, row, 1, entry.line, common::attr::kNormal);
        // A blank line parts the daily work from the upkeep of the suite.
        row += entry.selection == 2 ? 2 : 1;
    }
    common::put(frame, kLeaveRow, 1, "[Esc] - Leave the Suite", common::attr::kNormal);
}

// The program of a selection, started with the block. The menu started it,
// so it comes back here: a return marker or caller id left in the block
// names another program to return to, and goes.
[[noreturn]] void start(MainMenu& menu, int selection) {
    const MenuEntry& entry = kEntries[selection - 1];
    common::HandOffBlock& block = menu.frame.block;
    block.settings[common::setting::kReturnMarker].clear();
    block.settings[common::setting::kCallerId].clear();
    throw common::ProgramSwitch{block.programDirectory, std::string(entry.file),
                                std::string(entry.message), true};
}

int selectionOf(const std::string& digit) {
    return static_cast<int>(data::readWhole(digit));
}

// Runs the menu until a program is chosen (which ends this one) or Esc
// leaves the suite.
std::optional<MenuPlace> runMenu(MainMenu& menu) {
    const auto ahead = menu.fieldEditor.typedAheadSelection(kLargestSelection);
    if (ahead.kind == common::TypedAhead::Kind::Esc) return std::nullopt;
    if (ahead.kind == common::TypedAhead::Kind::Selection)
        start(menu, selectionOf(ahead.selection));
    paint(menu);
    for (;;) {
        const auto selection = common::askField(
            menu.fieldEditor, {common::FieldKind::Selection, 24, 21, 1, 0, kLargestSelection});
        if (!selection) return std::nullopt;
        if (!selection->empty()) start(menu, selectionOf(*selection));
        common::bell(menu.frame);
    }
}

// Started by hand: what the block is to carry from the data directory, read
// once here for every program started from the menu.
void startUp(Frame& frame) {
    if (!common::startedByHand(frame)) return;
    data::DataFiles files(frame.block.dataDirectory, frame.block.networkMode(), frame.errors);
    common::loadDataDirectoryValues(files, frame.block);
}

}  // namespace

std::span<const MenuEntry> menuEntries() {
    return kEntries;
}

common::ProgramPlaces<MenuPlace> mainMenuPlaces(MainMenu& menu) {
    common::ProgramPlaces<MenuPlace> places;
    places.startUp = startUp;
    places.first = MenuPlace::Menu;
    places.run = [&menu](Frame&, MenuPlace) { return runMenu(menu); };
    return places;
}

int runMainMenu(Frame& frame) {
    MainMenu menu(frame);
    return common::runProgram(frame, mainMenuPlaces(menu));
}

}  // namespace reelkeep::menu
