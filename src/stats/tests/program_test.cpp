// The statistics program as a whole: how it starts, where Esc leads, how it
// leaves for the reports menu, and what a missing data file does.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/handoff_codec.h"
#include "data/company_file.h"
#include "data/options.h"
#include "stats_fixture.h"

namespace reelkeep::stats {
namespace {

using testing::StatsFixture;
using namespace reelkeep::testing;

// Esc on page 1 leads to page 2 the first time, since that page has not been seen yet. After that,
// Esc on page 1 skips it and goes to the report.
TEST(StatisticsProgram, TheFirstEscShowsTheListingPageAndTheNextOnesStartTheReport) {
    // Without stock the report finds no movies and the form comes back.
    StatsFixture f(0, 0);
    auto& h = f.h;
    // Nothing runs yet: keys and checks only queue up here, and runWholeProgram plays them in this
    // order.
    h.press(kEsc).then([&] { EXPECT_EQ(h.text(3, 1, 13), " PAGE 2 OF 2 "); });
    h.press(kEsc).then([&] {
        EXPECT_EQ(h.text(3, 1, 13), " PAGE 1 OF 2 ") << "the report is back at page 1";
        EXPECT_TRUE(f.cursorAt(5, 43));
    });
    h.press(kEsc);  // page 2 has been seen: the report starts at once
    f.runWholeProgram();
    // The first Esc gives page 2 and the second the first report, which returns to page 1. The
    // third gives the second report directly, so page 2 appears once, and the form comes back a
    // last time.
    const std::vector<Place> expected{Place::CriteriaPage1, Place::CriteriaPage2,
                                      Place::Report,        Place::CriteriaPage1,
                                      Place::Report,        Place::CriteriaPage1};
    EXPECT_EQ(f.placesRun, expected);
}

TEST(StatisticsProgram, TheFormComesBackAfterAReportWithItsAnswers) {
    // Without stock the report finds no movies and the form comes back.
    StatsFixture f(0, 0);
    auto& h = f.h;
    // Two Enters go down from row 5 to the answer in row 7, which is set to 3. The first Esc then
    // opens page 2, and the second runs the report that finds nothing.
    h.press({kEnter, kEnter}).type("3").press({kEnter, kEsc, kEsc});
    h.then([&] {
        EXPECT_TRUE(h.shows("PRINT MOVIE STATISTICS ROUTINE"));
        EXPECT_EQ(h.text(7, 43, 25), " 3-# OF RENTS/# DAYS x 30");
        // Page 2 has been seen by now, so the bottom row offers to save and print from page 1.
        EXPECT_EQ(h.text(23, 1, 20), "[Esc] = SAVE & PRINT");
    });
    f.runWholeProgram();
    // The answer must live in the program's criteria and not just on the screen, as the form is
    // drawn anew from it.
    EXPECT_EQ(f.program().criteria[MovieField::kStatistic], "3");
}

// The break screen overwrites the form, so title, bottom row and cursor are each checked; a redraw
// of the current field alone would leave the others wrong.
TEST(StatisticsProgram, TheFormIsDrawnWholeAgainAfterTheBreakScreen) {
    StatsFixture f;
    auto& h = f.h;
    h.press(kCtrlC).then([&] { EXPECT_TRUE(h.shows("CTRL-C PRESSED")) << h.screen(); });
    h.press(kEnter).then([&] {
        EXPECT_TRUE(h.shows("PRINT MOVIE STATISTICS ROUTINE")) << h.screen();
        EXPECT_FALSE(h.shows("CTRL-C PRESSED"));
        EXPECT_EQ(h.text(25, 1, 7), "CURSOR" + std::string(1, platform::glyph::kArrowUp));
        EXPECT_TRUE(f.cursorAt(5, 43));
    });
    f.runWholeProgram();
}

TEST(StatisticsProgram, F10SwitchesToTheReportsMenuWithTheReturnMarker) {
    // The key stands for the starting page: with F10 the loop presses it from page 1, with Esc it
    // goes to page 2 first.
    for (const Key key : {F(10), kEsc}) {
        StatsFixture f;
        auto& h = f.h;
        if (key == kEsc) h.press(kEsc);  // from page 2 as from page 1
        h.press(F(10));
        const auto started = f.runWholeProgram();
        // ASSERT stops the test here if no program was started, because the next lines read
        // through the result.
        ASSERT_TRUE(started);
        EXPECT_EQ(started->path, "/progs/HUB.EXE");
        // The marker is read by decoding the hand-off block, the same form in which the next
        // program receives it.
        EXPECT_EQ(common::decodeHandOff(started->handOff).settings[common::setting::kReturnMarker],
                  "TALLY5");
        EXPECT_TRUE(h.shows("PROCEEDING TO REPORTS MENU")) << h.screen();
    }
}

TEST(StatisticsProgram, AMissingDataFileIsNamedAndEnterResumesAtPageOneOnceItIsBack) {
    for (const char* file : {"MOVIES.FIL", "TITLES.FIL", "KEYS.FIL"}) {
        SCOPED_TRACE(file);
        StatsFixture f;
        auto& h = f.h;
        // The contents are kept before the file is removed, so that a later check can put the same
        // bytes back.
        const std::string bytes = f.dir.read(file);
        std::filesystem::remove(f.dir.path() / file);
        h.then([&] {
            EXPECT_TRUE(h.shows("ERROR DETECTED")) << h.screen();
            // Rows 3 and 4 are joined before the search, because a long directory prefix can push
            // the file name over the end of the first row.
            EXPECT_NE((h.row(3) + h.row(4))
                          .find(std::string("FILE NOT FOUND - ") + f.dir.prefix() + file),
                      std::string::npos)
                << h.screen();
            EXPECT_TRUE(h.shows("TALLY.EXE"));
        });
        // The first Enter tries again while the file is still gone and must end on the same error
        // screen. Only then does the check restore the file, so it is the second Enter that gets
        // through.
        h.press(kEnter).then([&] {
            EXPECT_TRUE(h.shows("ERROR DETECTED")) << "still missing";
            f.dir.write(file, bytes);
        });
        h.press(kEnter).then([&] {
            EXPECT_EQ(h.text(3, 1, 13), " PAGE 1 OF 2 ") << h.screen();
            EXPECT_TRUE(h.shows("PRINT MOVIE STATISTICS ROUTINE"));
            EXPECT_EQ(h.text(6, 43, 6), "  1500");
        });
        // The run must stay inside the loop body, since the queued checks hold references to this
        // round's fixture and bytes.
        f.runWholeProgram();
    }
}

// The same company file lies in the directory both times, and only the received block differs.
// Given a block, the program must leave the name as the block set it, here empty, and not fill it
// from the file.
TEST(StatisticsProgram, StartedByHandTakesTheCompanyValuesFromTheDataDirectory) {
    for (const bool handedOver : {false, true}) {
        SCOPED_TRACE(handedOver ? "handed over" : "by hand");
        StatsFixture f;
        data::CompanySettings settings{};
        settings[data::company::kName] = "MAIN STREET VIDEO";
        data::saveCompany(f.setup, settings, data::CompanyTable{});
        if (handedOver) f.h.programs().handOffReceived = "a block";
        f.runWholeProgram();
        EXPECT_EQ(f.h.block().companySettings[data::company::kName],
                  handedOver ? "" : "MAIN STREET VIDEO");
    }
}

// Started by hand, a start-up file that cannot be read stops the start-up
// on the error screen; each reset reads the files that failed again, so
// the reports never run on a company name or option names that were never
// read.
TEST(StatisticsProgram, TheResetReadsTheStartUpFilesThatFailedAgain) {
    // The damage runs after good files are written, so each case breaks one file and leaves the
    // rest readable.
    struct Case {
        const char* name;
        std::function<void(StatsFixture&)> damage;
    };
    const Case cases[] = {
        {"company file one line short",
         [](StatsFixture& f) { f.dir.write("COMPANY.DTA", "ACME\r\n"); }},
        {"daily file a directory",
         [](StatsFixture& f) { std::filesystem::create_directory(f.dir.path() / "DAILY.DTA"); }},
        {"options file of 50 lines",
         [](StatsFixture& f) {
             // Keeps the text up to and including the 50th line end. Each search starts one past
             // the last line end found, so this needs a file of at least 50 lines.
             const std::string whole = f.dir.read("OPTIONS.DTA");
             std::size_t end = 0;
             for (int line = 0; line < 50; ++line) end = whole.find('\n', end) + 1;
             f.dir.write("OPTIONS.DTA", whole.substr(0, end));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatsFixture f;
        data::CompanySettings company{};
        company[data::company::kName] = "MAIN STREET VIDEO";
        data::OptionTable options{};
        options[data::options::kCategories][1] = "DRAMA";
        // Used twice: to set up, and later to repair. The daily file is removed rather than
        // rewritten, which also clears the directory made in its place; remove_all does nothing if
        // the path is absent.
        const auto writeGoodFiles = [&] {
            std::filesystem::remove_all(f.dir.path() / "DAILY.DTA");
            data::saveCompany(f.setup, company, data::CompanyTable{});
            data::saveOptions(f.setup, options);
        };
        // Must come before the damage, which reads the options file in one case and would
        // otherwise be overwritten by the good files.
        writeGoodFiles();
        c.damage(f);
        auto& h = f.h;
        // No key is needed to reach the error, as the start-up itself fails.
        h.then([&] { EXPECT_TRUE(h.shows("ERROR DETECTED")) << h.screen(); }).press(kEnter);
        h.then([&] {
            // The files are repaired only after this check, which proves that one reset on bad
            // files does not let the program through.
            EXPECT_TRUE(h.shows("ERROR DETECTED")) << "the reset reads the files again";
            writeGoodFiles();
        });
        h.press(kEnter).then([&] {
            EXPECT_EQ(h.text(3, 1, 13), " PAGE 1 OF 2 ") << h.screen();
            // Reaching page 1 is not enough: the name and the category show that the last reset
            // loaded the repaired files.
            EXPECT_EQ(h.block().companySettings[data::company::kName], "MAIN STREET VIDEO");
            EXPECT_EQ(h.block().options[data::options::kCategories][1], "DRAMA");
        });
        f.runWholeProgram();
    }
}

}  // namespace
}  // namespace reelkeep::stats
