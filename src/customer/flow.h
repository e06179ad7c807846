#pragma once
// The places of the customer program: where its screens follow one another
// on the common screen loop (common/main_loop.h). Every place is a function
// that returns the next place; a screen that must leave from inside a nested
// routine (a key handler, a prompt's Esc, the file-full screen) throws GoTo
// instead, and the loop runs that place next. Nothing ever calls the screen
// it returns to, so a long session never grows the stack. The jumps shared
// by both programs (back to the first screen, program switch, exit to the
// system) are in common/jumps.h.

#include "common/jumps.h"

namespace reelkeep::customer {

enum class Place {
    // The menu entry: skip table write, LEND caller paths, typed-ahead
    // selection, the menu itself. Every function ends here; the program
    // begins here, after its start-up and after every reset.
    MenuEntry,
    // The four-way exit to the program that started this one.
    Exit,
    // The add function from its password step.
    AddFunction,
    // The add function from its store prompt (the number prompt's Esc):
    // no password check, no title frame.
    AddStorePrompt,
    EditFunction,
    RemoveFunction,
    CityOptions,
    BankCardOptions,
};

using GoTo = common::GoTo<Place>;

[[noreturn]] inline void goTo(Place place) {
    throw GoTo{place};
}

// Ends the running editor page at once; the editor's page loop (runEditor,
// editor.h) then runs the page that MaintenanceState::editorPage names, 0
// leaving the editor. Customer stepping uses it, so that the page chosen for
// the newly loaded customer starts afresh without one page calling another.
struct RestartEditorPage {};

}  // namespace reelkeep::customer
