#pragma once
// A statistics program on a data directory of its own: KEYS.FIL with the
// copies and titles in use, and empty stock files, built through the data
// layer; the whole program run on the screen loop from its start-up, with
// the places it ran noted.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/main_loop.h"
#include "common/settings.h"
#include "data/stock.h"
#include "data/tests/scratch_dir.h"
#include "platform/glyphs.h"
#include "stats/program.h"
#include "stats/start_up.h"
#include "support/harness.h"

namespace reelkeep::stats::testing {

using namespace reelkeep::testing;

class StatsFixture {
  public:
    // The stock holds `copies` copies (movie numbers 1001 up to 1000 +
    // copies) and `titles` titles.
    explicit StatsFixture(long copies = 500, long titles = 120)
        : h(common::kStatisticsProgram, "TALLY.EXE") {
        common::fillBlockFromSettings(h.block(), common::Settings{});
        h.block().dataDirectory = dir.prefix();
        h.block().programDirectory = "/progs/";
        data::kKeyFile.open(setup, data::OpenMode::kCreate);
        data::KeyRecord blank;
        for (long r = 1; r <= data::keys::kRecordCount; ++r) data::kKeyFile.write(setup, r, blank);
        data::setCopiesInUse(setup, copies);
        data::setTitlesInUse(setup, titles);
        data::kCopyFile.open(setup, data::OpenMode::kCreate);
        data::kTitleFile.open(setup, data::OpenMode::kCreate);
        setup.closeAll();
    }

    // The program, made on first use so that a test can set up the block
    // first.
    StatisticsProgram& program() {
        if (!program_) program_.emplace(h.frame());
        return *program_;
    }

    // Runs the whole program from its start-up until it starts another
    // program or the script ends: the program it started, if any.
    std::optional<RecordingPrograms::Start> runWholeProgram() {
        common::ProgramPlaces<Place> places = programPlaces(program());
        places.run = [this, run = places.run](common::Frame& frame, Place place) {
            placesRun.push_back(place);
            return run(frame, place);
        };
        return h.runUntilProgramStart([&] { common::runProgram(h.frame(), places); });
    }

    // The block cursor of an entry stands at the row's answer column.
    bool cursorAt(int row, int column) const {
        return h.text(row, column, 1) == std::string(1, platform::glyph::kFullBlock);
    }
    int bells() {
        const auto& played = h.speaker().played;
        return static_cast<int>(std::count(played.begin(), played.end(), "bell"));
    }

    Harness h;
    data::testing::ScratchDir dir;
    platform::ErrorContext setupErrors;
    data::DataFiles setup{dir.prefix(), false, setupErrors};
    std::vector<Place> placesRun;

  private:
    std::optional<StatisticsProgram> program_;
};

}  // namespace reelkeep::stats::testing
