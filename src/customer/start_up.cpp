/*
 * Ties the program's screens to the common loop. runPlace() turns a place into a screen call and
 * gives back the place to go to next; programPlaces() packs it with the start-up and the closing
 * of the files as callbacks, and runCustomerProgram() runs them on one CustomerProgram.
 */
#include "customer/start_up.h"

#include "common/startup.h"
#include "customer/editor.h"
#include "customer/functions.h"
#include "customer/menu.h"
#include "customer/program.h"
#include "data/stock.h"

namespace reelkeep::customer {

namespace {

// Runs one place of the program; returns the next one.
Place runPlace(CustomerProgram& program, Place place) {
    switch (place) {
        case Place::MenuEntry:
            return menuEntry(program);
        case Place::Exit:
            // Has to leave by an exception: with no break here, a return would run on into the add
            // function.
            exitProgram(program);
        case Place::AddFunction:
            return addFunction(program, AddStart::PasswordCheck);
        case Place::AddStorePrompt:
            return addFunction(program, AddStart::StorePrompt);
        case Place::EditFunction:
            return editFunction(program);
        case Place::RemoveFunction:
            return removeFunction(program);
        case Place::CityOptions:
            runCityOptionsEditor(program);
            return Place::MenuEntry;
        case Place::BankCardOptions:
            runBankCardOptionsEditor(program);
            return Place::MenuEntry;
    }
    return Place::MenuEntry;
}

}  // namespace

void startUp(CustomerProgram& program) {
    // Set before the key file is opened, so a failure there still leaves the loads marked as due.
    program.startingValuesPending = common::startedByHand(program.frame);
    data::kKeyFile.open(program.files);
    loadStartingValues(program);
}

void loadStartingValues(CustomerProgram& program) {
    if (!program.startingValuesPending) return;
    // False while the load runs, so a throw leaves the option table marked as not whole. The
    // pending flag is cleared last for a like reason: a throw keeps it set, and the next call
    // loads again.
    program.optionsWhole = false;
    program.optionsWhole = common::loadDataDirectoryValues(program.files, program.block());
    program.skipTableAsRead = program.block().skipTable;
    program.startingValuesPending = false;
}

common::ProgramPlaces<Place> programPlaces(CustomerProgram& program) {
    common::ProgramPlaces<Place> places;
    // The callbacks hold a reference to the program, so it must outlive the returned places.
    places.startUp = [&program](common::Frame&) { startUp(program); };
    places.first = Place::MenuEntry;
    places.run = [&program](common::Frame&, Place place) -> std::optional<Place> {
        return runPlace(program, place);
    };
    places.closeFiles = [&program](common::Frame&) { program.files.closeAll(); };
    return places;
}

int runCustomerProgram(common::Frame& frame) {
    CustomerProgram program(frame);
    return common::runProgram(frame, programPlaces(program));
}

}  // namespace reelkeep::customer
