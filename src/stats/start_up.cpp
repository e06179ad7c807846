/*
 * Connects the statistics program to the common screen loop: one start-up, then a function that
 * runs a place and answers with the next one. The form's two pages name their own successor, a
 * report that returns leads back to page 1, and the exit leaves by throwing a program switch. All
 * of them work on one program object, which must outlive the loop because the places hold a
 * reference to it.
 */
#include "stats/start_up.h"

#include "common/startup.h"
#include "data/stock.h"
#include "stats/criteria_form.h"
#include "stats/program.h"
#include "stats/report.h"

namespace reelkeep::stats {

namespace {

constexpr std::string_view kReturnMarker = "TALLY5";

Place runPlace(StatisticsProgram& program, Place place) {
    switch (place) {
        case Place::CriteriaPage1:
            return runMoviePage(program);
        case Place::CriteriaPage2:
            return runListingPage(program);
        case Place::Report:
            runReport(program);
            return Place::CriteriaPage1;
        case Place::Exit:
            leaveForReportsMenu(program);
    }
    return Place::CriteriaPage1;
}

}  // namespace

void startUp(StatisticsProgram& program) {
    // Set before the key file is opened, so that a failed open still leaves the values marked as
    // to be loaded.
    program.startingValuesPending = common::startedByHand(program.frame);
    data::kKeyFile.open(program.files, data::OpenMode::kReadOnly);
    loadStartingValues(program);
}

void loadStartingValues(StatisticsProgram& program) {
    if (!program.startingValuesPending) return;
    common::loadDataDirectoryValues(program.files, program.block());
    // Cleared only after the load has returned: a load that throws leaves it set, and the next
    // call tries again.
    program.startingValuesPending = false;
}

void leaveForReportsMenu(StatisticsProgram& program) {
    auto& block = program.block();
    block.settings[common::setting::kReturnMarker] = std::string(kReturnMarker);
    throw common::ProgramSwitch{block.programDirectory, "HUB.EXE", "PROCEEDING TO REPORTS MENU",
                                false};
}

common::ProgramPlaces<Place> programPlaces(StatisticsProgram& program) {
    common::ProgramPlaces<Place> places;
    places.startUp = [&program](common::Frame&) { startUp(program); };
    places.first = Place::CriteriaPage1;
    places.run = [&program](common::Frame&, Place place) -> std::optional<Place> {
        try {
            return runPlace(program, place);
        } catch (...) {
            // Whatever left the place by a jump or a failure (a report's own
            // screens, the error or break screen) has drawn over the form.
            program.form.frameDrawn = false;
            throw;
        }
    };
    return places;
}

int runStatisticsProgram(common::Frame& frame) {
    StatisticsProgram program(frame);
    return common::runProgram(frame, programPlaces(program));
}

}  // namespace reelkeep::stats
