#pragma once
// HUB, the suite's main menu: the program a store starts in the morning and
// every other program of the suite returns to.
//
// Started by hand it fills the hand-off block once, from the settings (as
// every program started by hand does) and from the data directory (the
// company settings, daily values, option lists and skip table), and from
// then on that block travels: the menu hands it to the program it starts,
// and takes it back as the program hands it on when it switches back here
// (the statistics program's return marker "TALLY5", the customer the
// maintenance program worked on), without filling anything again.
//
// The menu lists the programs by number; Esc leaves the suite to the shell.
// A program that cannot be found or started shows the error screen, whose
// reset brings the menu back.

#include <span>
#include <string_view>

#include "common/fieldeditor.h"
#include "common/main_loop.h"

namespace reelkeep::menu {

inline constexpr const char* kMainMenuProgramName = "HUB.EXE";

// A program the menu starts: its number on the menu, its line, its file in
// the program directory and the message shown while it starts.
struct MenuEntry {
    int selection;
    std::string_view line;
    std::string_view file;
    std::string_view message;
};

// The programs in their menu order.
std::span<const MenuEntry> menuEntries();

// The menu's one place: its screen.
enum class MenuPlace { Menu };

struct MainMenu {
    explicit MainMenu(common::Frame& frame) : frame(frame), fieldEditor(frame) {}

    common::Frame& frame;
    common::FieldEditor fieldEditor;
};

// The start-up (the block filled from the data directory when the menu was
// started by hand) and the menu, for the screen loop.
common::ProgramPlaces<MenuPlace> mainMenuPlaces(MainMenu& menu);

// The whole program on a frame; the exit status when it leaves the suite.
int runMainMenu(common::Frame& frame);

}  // namespace reelkeep::menu
