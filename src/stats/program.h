#pragma once
// The movie statistics program: its one state object.
//
// StatisticsProgram is the whole working state of one run: the frame
// (console, hand-off block, today), the data files it reads, the report
// criteria with the highest movie number they were made for, and the state
// of the criteria form. Every screen takes it by reference; there are no
// globals. The program only reads the data directory: every file is opened
// for reading only, and the one file it writes is its sort work file.
//
// The screens are the places of flow.h on the common screen loop
// (programPlaces(), start_up.h): the two criteria pages, the report and the
// exit. A place runs to its end and names the next; a report abandoned
// part-way jumps back to page 1.

#include <optional>
#include <string>

#include "common/fieldeditor.h"
#include "common/frame.h"
#include "data/access.h"
#include "stats/criteria.h"

namespace reelkeep::stats {

// Where the criteria form stands between two entries.
struct CriteriaFormState {
    // The title frame and key bar are on the screen: a page change only
    // clears the work area. Any other screen (a report, the error screen,
    // the break screen) takes them away.
    bool frameDrawn = false;
    // Page 2 has been shown in this run: until it has, Esc shows it instead
    // of starting a report, so that nobody starts one without having seen
    // the listing answers.
    bool listingPageShown = false;
    // The cursor last moved back (F1) rather than on.
    bool movingBackward = false;
};

struct StatisticsProgram {
    explicit StatisticsProgram(common::Frame& frame);

    common::Frame& frame;
    // The one field editor of the run.
    common::FieldEditor fieldEditor;
    // KEYS.FIL, MOVIES.FIL and TITLES.FIL in their handle slots.
    data::DataFiles files;
    // The highest movie number, taken from KEYS.FIL when the form is first
    // shown and kept for the run; the criteria get their defaults then.
    std::optional<long> highestMovieNumber;
    // Started by hand, the values the start-up reads from the data
    // directory are not all in yet: a load that failed is run again when
    // the error screen's reset comes back to the form.
    bool startingValuesPending = false;
    ReportCriteria criteria;
    CriteriaFormState form;

    common::HandOffBlock& block() { return frame.block; }
};

// The purchased-before answer the run starts with: today + 90 days. While
// the answer is still this date, the copy report filters nothing by it.
std::string startPurchasedBefore(const StatisticsProgram& program);

}  // namespace reelkeep::stats
