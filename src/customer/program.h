#pragma once
// The customer maintenance program: its one state object and its screen loop.
//
// How the program runs
// --------------------
// CustomerProgram is the whole working state of one run: the frame (console,
// hand-off block, today), MaintenanceState, the customer being edited
// (CustomerWorkCopy), EditorState, the open data files and the record A read
// last. Every screen takes it by reference; there are no globals.
//
// The screens are functions `Place f(CustomerProgram&)` (flow.h): each runs
// to its end and returns the place to go next. The common screen loop
// (common/main_loop.h, given the places by programPlaces(), start_up.h) runs
// one place after another, starting at the menu entry, and counts them for
// the error screen. A screen that has to leave from inside a nested routine
// (the Esc of a prompt, the file-full screen, a refused password) throws
// GoTo{place}; the loop catches it and goes there. common::ResetToFirstScreen
// (break screen, DOS screen) and the error screen's reset begin again at the
// menu entry. The program ends only by common::ProgramSwitch (the four exits,
// the damaged-index path) or common::ExitToSystem, which the loop performs.
//
// Keys. Every entry goes through the frame's field editor with its whole
// request. Enter gives the typed text back to the screen; Esc and F1-F10 end
// the entry with their key class when the request names them, and the
// screen that asked turns the key into its handler right there: a local step
// (previous field, leave the page) or a GoTo. A key the request does not
// name is refused by the editor itself with the bell. The prompts ask
// through common::askField(); the editor pages and the option editors walk
// their fields on the common form loop (common/form_loop.h).
//
// The editor pages (editor.h). The add and edit functions set
// state.editorPage to 1 and call runEditor(), which runs page 1, 2 or 3 by
// state.editorPage until a page leaves it at 0. A page returns normally after
// its leave routine has set state.editorPage (Esc, F10: 0; F3/F4: the target
// page). Customer stepping loads the next customer and throws
// RestartEditorPage; runEditor catches it and runs state.editorPage again
// for the new customer. The invoice review is called by page 2 and returns to
// it; the option editors are called by the menu and return to the menu entry.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/fieldeditor.h"
#include "common/frame.h"
#include "common/handoff.h"
#include "common/lock_wait.h"
#include "common/screen.h"
#include "common/waits.h"
#include "customer/flow.h"
#include "customer/records.h"
#include "customer/state.h"
#include "data/access.h"
#include "data/customers.h"
#include "data/store_hold.h"

namespace reelkeep::customer {

struct CustomerProgram {
    explicit CustomerProgram(common::Frame& frame);
    // The same on another file system than the machine's (a test's, which
    // can fail chosen operations); it must outlive the program.
    CustomerProgram(common::Frame& frame, platform::FileSystem& fileSystem);

    common::Frame& frame;
    MaintenanceState state;
    CustomerWorkCopy work;
    EditorState editor;
    // The one field editor, with the program's break and command screens.
    common::FieldEditor fieldEditor;
    // How the program waits for a lock another workstation holds.
    common::LockWaitScreen lockWaits;
    // The data directory's files in their handle slots: KEYS.FIL, and the
    // customer files and indexes of the current store; their locks wait
    // through lockWaits.
    data::DataFiles files;
    // The customer record A read last from customer file A, by whatever
    // read it (lookup, free cell search, stepping, removal), or written last
    // by the editor: the exit to the rentals program and the last-titles
    // printout look at it.
    TextsA lastRecordA{};
    // The one screen save area (match list, removal summary).
    common::ScreenSaveArea savedScreen{};
    // The option table holds every list of OPTIONS.DTA: as the suite's menu
    // program handed it over, or as read whole from the file. Lists that
    // were never read are empty, and saving them would wipe the lists the
    // other programs of the suite use.
    bool optionsWhole = true;
    // The skip table as this run last read or wrote SKIP.DTA (or as the
    // block brought it): what differs from it in the block is this
    // workstation's own change.
    data::SkipTable skipTableAsRead{};
    // Started by hand, the values the start-up reads from the data
    // directory are not all in yet: a load that failed is run again when
    // the error screen's reset comes back to the menu.
    bool startingValuesPending = false;
    // The store chosen at the last store prompt, held for the other
    // workstations to see until the menu is back (data/store_hold.h).
    std::optional<data::StoreHold> storeHold;

    // The customer files of the current store (MaintenanceState::storeText).
    data::CustomerFiles storeFiles() { return data::CustomerFiles(files, state.storeText); }
    common::HandOffBlock& block() { return frame.block; }
    platform::Video& video() { return frame.console.video; }
    platform::Keyboard& keyboard() { return frame.console.keyboard; }
    // Holds the store of MaintenanceState::storeText in place of any other,
    // waiting while the store's indexes are being rebuilt.
    void holdStore();
    // The rentals program started this run to add or edit one customer.
    bool calledByLend() const;
    // How other workstations name this one: by its terminal number.
    std::string workstationName() const;
    // F5/F6 step through customers only while editing outside a call from
    // the rentals program.
    bool steppingOffered() const;
    // Runs an operation that the user may give up while it waits for a lock,
    // as long as it has written nothing (common/lock_wait.h); false when the
    // user gave it up.
    template <typename Operation>
    bool ranUnlessGivenUp(Operation&& operation) {
        return common::ranUnlessGivenUp(files, std::forward<Operation>(operation));
    }
    // Leaves a short message for the hand-off's message delay; keys typed
    // meanwhile stay typed ahead.
    void pauseForMessage(int times = 1) { common::pauseForMessage(frame, times); }

    // The frame's output at a place, beep and bell (common/screen.h), for
    // this program's frame.
    void write(int row, int column, std::string_view text, int pair) {
        common::write(frame, row, column, text, pair);
    }
    // The attribute byte of a colour scheme entry (21-30).
    std::uint8_t attribute(int entry) const { return frame.block.attribute(entry); }
    void put(int row, int column, std::string_view text, int entry) {
        common::put(frame, row, column, text, entry);
    }
    void beep() { common::beep(frame); }
    void bell() { common::bell(frame); }

    // Ends the run by starting a sibling program: the hand-off block takes
    // the customer number and store text; the program runner closes the
    // files and starts it.
    [[noreturn]] void switchTo(const std::string& directory, const std::string& file,
                               const std::string& message);

  private:
    CustomerProgram(common::Frame& frame, platform::FileSystem* fileSystem);
};

}  // namespace reelkeep::customer
