/*
 * Runs the program loop on small made-up programs whose places are integers, and checks what
 * follows from each way a place can end: a next number, none, a thrown jump or a fault. Keys that
 * answer the error screen are queued on the harness before the run, and the fixture's run gives no
 * status when that script ends first. Further tests check the block a program starts with, whether
 * received from another program or filled from the settings, and the date fields of the frame.
 */
#include "common/main_loop.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/handoff_codec.h"
#include "common/jumps.h"
#include "common/settings.h"
#include "common/startup.h"
#include "platform/glyphs.h"
#include "support/harness.h"

namespace reelkeep::common {
namespace {

namespace glyph = platform::glyph;

using testing::Harness;
using testing::kEnter;

// The places of a test program are numbered; each test says what place n
// does, and the program begins at place 1.
using Places = ProgramPlaces<int>;
using Next = std::optional<int>;
using PlaceBody = std::function<Next(Frame&, int)>;

// Leaves the start-up and file-closing hooks alone; a test that needs one assigns it to the result
// before running.
Places placesOf(PlaceBody run) {
    Places places;
    places.first = 1;
    places.run = std::move(run);
    return places;
}

class MainLoopTest : public ::testing::Test {
  protected:
    // The date text is emptied so that a date seen by a start-up hook can only have been put there
    // by the loop.
    MainLoopTest() {
        fillBlockFromSettings(h.block(), Settings{});
        h.block().soundSwitch = "OFF";
        h.frame().todayText.clear();
    }

    // Runs the program; its exit status, or nothing when the script ended.
    std::optional<int> run(const Places& places) {
        std::optional<int> status;
        // The status is assigned only when runProgram returns. If the script runs out inside it,
        // the optional stays empty, which no exit status can be mistaken for.
        h.run([&] { status = runProgram(h.frame(), places); });
        return status;
    }

    Harness h;
};

TEST_F(MainLoopTest, StartUpRunsOnceAfterTodayIsSetThenTheFirstScreen) {
    std::vector<std::string> events;
    Places places = placesOf([&](Frame&, int place) -> Next {
        events.push_back("first " + std::to_string(place));
        // Start-up is the first event, so the place resets when there are 2 and 3 events and ends
        // the program at 4: two resets, three visits and still a single start-up.
        if (events.size() < 4) throw ResetToFirstScreen{};
        return std::nullopt;
    });
    places.startUp = [&](Frame& frame) {
        events.push_back("start-up " + frame.todayText + " " +
                         std::to_string(static_cast<long>(frame.todayNumber)));
    };
    EXPECT_EQ(run(places), kEndedNormally);
    // The harness's date is one day after the first case of the Today test below, hence 740338
    // against 740337 there.
    EXPECT_EQ(events, (std::vector<std::string>{"start-up 12-22-2026 740338", "first 1", "first 1",
                                                "first 1"}));
}

TEST_F(MainLoopTest, FailedStartUpGoesToTheErrorScreenAndItsResetSkipsIt) {
    int startUps = 0;
    int firsts = 0;
    Places places = placesOf([&](Frame&, int) -> Next {
        ++firsts;
        return std::nullopt;
    });
    places.startUp = [&](Frame& frame) {
        ++startUps;
        // The error screen takes the file name from this field, so it has to be recorded before
        // the error is thrown.
        frame.errors.recordedFile = "/data/KEYS.FIL";
        throw platform::RunError(53, 1141);
    };
    h.then([&] {
        // Error code, places run and beginnings: no place has run when start-up fails, so the
        // middle number is 0, while the last is already 1.
        EXPECT_EQ(h.text(3, 26, 8), " 53/0/1 ");
        EXPECT_TRUE(h.shows(" FILE NOT FOUND - /data/KEYS.FIL "));
        EXPECT_TRUE(h.shows("ON LINE NUMBER:  1141 "));
    });
    h.press(kEnter);
    EXPECT_EQ(run(places), kEndedNormally);
    // Enter on the error screen resets to the first place. Going back to start-up instead would
    // fail again and count a second one.
    EXPECT_EQ(startUps, 1);
    EXPECT_EQ(firsts, 1);
}

TEST_F(MainLoopTest, FailuresOfEveryKindReachTheErrorScreen) {
    struct Case {
        std::string name;
        std::function<void()> fault;
        std::string number;  // code and counters as shown
    };
    // Only a RunError brings its own code; the other exceptions are shown as 99. The second case
    // throws out_of_range from the standard library. All fail in the third place of the first
    // round, so the counters are 3 and 1 throughout.
    const Case cases[] = {
        {"run-time error", [] { throw platform::RunError(61, 1073); }, " 61/3/1 "},
        {"library fault", [] { std::vector<int>().at(3); }, " 99/3/1 "},
        {"own fault", [] { throw std::logic_error("menu without entries"); }, " 99/3/1 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int firsts = 0;
        // 1 -> 2 -> 3, which fails; after the reset place 1 ends the program.
        const Places places = placesOf([&](Frame&, int place) -> Next {
            if (place == 3) c.fault();
            if (place == 2) return 3;
            if (++firsts > 1) return std::nullopt;
            return 2;
        });
        h.then([&] { EXPECT_EQ(h.text(3, 26, 8), c.number); }).press(kEnter);
        EXPECT_EQ(run(places), kEndedNormally);
        // One visit before the fault and one after the reset. The harness is shared by the cases,
        // so each must use up exactly the script it queued.
        EXPECT_EQ(firsts, 2);
    }
}

TEST_F(MainLoopTest, CountersShowPlacesSinceTheFirstAndHowOftenItBegan) {
    // A jump to a place counts as the place it runs; only a reset (or the
    // error screen's) begins again.
    int firsts = 0;
    std::vector<int> visited;
    const Places places = placesOf([&](Frame&, int place) -> Next {
        visited.push_back(place);
        switch (place) {
            case 1:
                // First beginning: jump to 2, which resets. Second: jump to 3, which names 4,
                // which fails after places 1, 3 and 4, giving 72/3/2. Enter resets, and the third
                // beginning fails in place 1 itself, giving 72/1/3.
                ++firsts;
                if (firsts == 3) throw platform::RunError(72, 2);
                throw GoTo<int>{firsts == 1 ? 2 : 3};
            case 2:
                throw ResetToFirstScreen{};
            case 3:
                return 4;
            default:
                throw platform::RunError(72, 1);
        }
    });
    h.then([&] { EXPECT_EQ(h.text(3, 26, 8), " 72/3/2 "); }).press(kEnter);
    // The x ends the program from the error screen, so place 1 is not visited a fourth time.
    h.then([&] { EXPECT_EQ(h.text(3, 26, 8), " 72/1/3 "); }).type("x");
    EXPECT_EQ(run(places), kEndedNormally);
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 1, 3, 4, 1}));
}

TEST_F(MainLoopTest, ExitsAndTheEndOfThePlaces) {
    struct Case {
        std::string name;
        PlaceBody first;
    };
    // An exit jump without arguments and a place that names no successor must be indistinguishable
    // by status.
    const Case cases[] = {
        {"exit jump", [](Frame&, int) -> Next { throw ExitToSystem{}; }},
        {"no next place", [](Frame&, int) -> Next { return std::nullopt; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(placesOf(c.first)), kEndedNormally);
    }
    // An end the user did not choose keeps its status and says why.
    EXPECT_EQ(run(placesOf([](Frame&, int) -> Next { throw ExitToSystem{3, "why"}; })), 3);
    EXPECT_EQ(h.frame().exitReason, "why");
    // X on the error screen ends it too.
    h.type("x");
    EXPECT_EQ(run(placesOf([](Frame&, int) -> Next { throw platform::RunError(25, 20, "LPT1:"); })),
              kEndedNormally);
}

TEST_F(MainLoopTest, ProgramSwitchShowsItsMessageClosesFilesAndHandsOnTheBlock) {
    struct Case {
        ProgramSwitch target;
        std::string path;
        bool filesClosed;
        bool messageScreen;
    };
    const Case cases[] = {
        {{"/suite/", "HUB.EXE", "PROCEEDING TO MAIN MENU", true}, "/suite/HUB.EXE", true, true},
        {{"", "LEND.EXE", "RETURNING TO INVOICE", false}, "LEND.EXE", false, true},
        {{"bin/", "GLANCE.EXE", "", false}, "bin/GLANCE.EXE", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The harness serves all rows, so starts and screen contents of the row before are removed
        // first.
        h.programs().started.clear();
        h.video().clearScreen();
        bool closed = false;
        Places places = placesOf([&](Frame& frame, int) -> Next {
            // The block is changed just before the switch, so the started program must get the
            // block as it is at the throw and not an earlier copy.
            frame.block.settings[setting::kReturnMarker] = "TALLY5";
            throw c.target;
        });
        places.closeFiles = [&](Frame& frame) {
            // The position from find counts from 0: the message box begins in column 7 with two
            // blanks, so the text itself begins in column 9, which is position 8. This runs only
            // for a target that asks for its files to be closed.
            closed = true;
            // Files close after the message screen is up.
            EXPECT_EQ(c.messageScreen, frame.console.video.rowText(1).find(c.target.message) == 8);
        };
        // A started program does not give control back to the loop; the harness shows this by
        // throwing ProgramStarted, which its run lets through, unlike the end of a script.
        EXPECT_THROW(run(places), testing::ProgramStarted);
        ASSERT_EQ(h.programs().started.size(), 1u);
        // The path is the directory and the program name joined as they are, so a directory has to
        // bring its own slash.
        EXPECT_EQ(h.programs().started[0].path, c.path);
        const HandOffBlock sent = decodeHandOff(h.programs().started[0].handOff);
        EXPECT_EQ(sent.settings[setting::kReturnMarker], "TALLY5");
        // Decoding must give back the whole block, not just the field changed above.
        EXPECT_EQ(sent, h.block());
        EXPECT_EQ(closed, c.filesClosed);
        if (c.messageScreen) {
            // The 4 stands for two blanks on each side: a message of 23 characters fills 27
            // columns from column 7.
            EXPECT_EQ(h.text(1, 7, static_cast<int>(c.target.message.size()) + 4),
                      "  " + c.target.message + "  ");
            EXPECT_EQ(h.text(1, 1, 6), std::string(6, glyph::kRightAngles));
            EXPECT_EQ(h.row(22), std::string(80, glyph::kRightAngles));
        } else {
            // Without a message there is no message screen, and the row stays as it was cleared at
            // the top of the loop.
            EXPECT_EQ(h.row(1), std::string(80, ' '));
        }
    }
}

TEST_F(MainLoopTest, ProgramThatCannotBeStartedIsAFileErrorNamingTheProgram) {
    // The harness refuses to start a path on this list, which must match the joined directory and
    // name exactly.
    h.programs().missing.push_back("/suite/HUB.EXE");
    h.frame().errors.recordedFile = "/data/OPTIONS.DTA";
    int firsts = 0;
    const Places places = placesOf([&](Frame&, int) -> Next {
        // The first visit tries the switch; the second, after Enter on the error screen, ends the
        // program.
        if (++firsts > 1) return std::nullopt;
        throw ProgramSwitch{"/suite/", "HUB.EXE", "PROCEEDING TO MAIN MENU"};
    });
    h.then([&] {
        // The user is told which program is missing, not the data file
        // used last.
        EXPECT_TRUE(h.shows(" FILE NOT FOUND - /suite/HUB.EXE "));
        EXPECT_FALSE(h.shows("OPTIONS.DTA"));
        EXPECT_TRUE(h.shows("ON LINE NUMBER:  10 "));
    });
    h.press(kEnter);
    EXPECT_EQ(run(places), kEndedNormally);
    EXPECT_EQ(firsts, 2);
}

TEST_F(MainLoopTest, TestScriptEndsPassThrough) {
    // The script's end is no failure of the program: no error screen, and
    // the loop does not go on.
    int firsts = 0;
    const Places places = placesOf([&](Frame& frame, int) -> Next {
        // Nothing is queued, so this wait ends the script at once and the count below it is never
        // reached.
        frame.console.keyboard.wait();
        ++firsts;
        return std::nullopt;
    });
    // Had the loop taken the script's end for a failure or gone on, there would be an error screen
    // or a status here.
    EXPECT_EQ(run(places), std::nullopt);
    EXPECT_EQ(firsts, 0);
    EXPECT_FALSE(h.shows("ERROR"));
}

TEST_F(MainLoopTest, LongSessionsDoNotGrowTheStack) {
    // A hundred thousand resets to the first place, as many places each
    // naming the next, and as many jumps: were any of them nested, the stack
    // would overflow.
    constexpr int kRounds = 100000;
    int resets = 0;
    EXPECT_EQ(run(placesOf([&](Frame&, int) -> Next {
                  // Rounds 1 to 99999 reset and round 100000 exits, so the first place begins
                  // exactly kRounds times, which counter2 must show.
                  if (++resets < kRounds) throw ResetToFirstScreen{};
                  throw ExitToSystem{};
              })),
              kEndedNormally);
    EXPECT_EQ(resets, kRounds);
    EXPECT_EQ(h.frame().errors.counter2, kRounds);

    int steps = 0;
    EXPECT_EQ(run(placesOf([&](Frame&, int place) -> Next {
                  ++steps;
                  // Next is spelled out because a plain int and nullopt have no common type for
                  // the conditional.
                  return place < kRounds ? Next(place + 1) : std::nullopt;
              })),
              kEndedNormally);
    EXPECT_EQ(steps, kRounds);

    int jumps = 0;
    EXPECT_EQ(run(placesOf([&](Frame&, int place) -> Next {
                  ++jumps;
                  if (place < kRounds) throw GoTo<int>{place + 1};
                  return std::nullopt;
              })),
              kEndedNormally);
    EXPECT_EQ(jumps, kRounds);
    // Jumps count as places run without a new beginning. That counter2 is 1 again after the 100000
    // of the first run shows that runProgram starts the counters afresh.
    EXPECT_EQ(h.frame().errors.counter1, kRounds);
    EXPECT_EQ(h.frame().errors.counter2, 1);
}

TEST(StartingBlock, ReceivedOrFilledFromTheSettings) {
    StartRequest request;
    request.settings.dataDirectory = "/given/";
    request.settings.terminal = "3";

    const HandOffBlock filled = startingBlock("", request);
    EXPECT_EQ(filled.settings[setting::kTerminalNumber], "3");
    EXPECT_EQ(filled.dataDirectory, "/given/");
    EXPECT_EQ(filled.colorNumbers[23], 79);

    HandOffBlock sent;
    sent.dataDirectory = "/hub/";
    sent.settings[setting::kTerminalNumber] = "9";
    const std::string bytes = encodeHandOff(sent);
    // A received block is taken whole: the 3 and /given/ of the request do not show through.
    EXPECT_EQ(startingBlock(bytes, request), sent);

    // With this flag the request's data directory wins over the received one, and nothing else
    // does: the terminal number stays 9.
    request.dataFromCommandLine = true;
    const HandOffBlock overridden = startingBlock(bytes, request);
    EXPECT_EQ(overridden.dataDirectory, "/given/");
    EXPECT_EQ(overridden.settings[setting::kTerminalNumber], "9");

    // Bytes that cannot be decoded are an error; the settings do not quietly take their place.
    EXPECT_THROW(startingBlock("not a block", request), HandOffFormatError);
}

TEST(StartingBlock, TerminalWithoutColoursOrNoColorIsTheMonochromeDisplayUnlessTheSettingsSay) {
    struct Case {
        const char* what;
        std::optional<std::string> display;  // in the settings file
        bool colourTerminal;
        const char* noColor;  // NO_COLOR's value, null when not set
        bool received;        // a block came from the program that started this one
        std::string mode;
        int editingAttribute;
    };
    // The order of precedence is: a received block, then a display named in the settings, then the
    // surroundings, where either a terminal without colours or a NO_COLOR with some text is enough
    // for monochrome.
    const Case cases[] = {
        {"colour terminal", std::nullopt, true, nullptr, false, "GRAPHICS/COLOR", 79},
        {"terminal without colours", std::nullopt, false, nullptr, false, "MONOCHROME", 112},
        {"NO_COLOR set", std::nullopt, true, "1", false, "MONOCHROME", 112},
        {"NO_COLOR set but empty", std::nullopt, true, "", false, "GRAPHICS/COLOR", 79},
        {"the settings choose colour", "GRAPHICS/COLOR", false, nullptr, false, "GRAPHICS/COLOR",
         79},
        {"the settings choose colour over NO_COLOR", "GRAPHICS/COLOR", true, "1", false,
         "GRAPHICS/COLOR", 79},
        {"the settings choose monochrome", "MONOCHROME", true, nullptr, false, "MONOCHROME", 112},
        {"a received block keeps its own", std::nullopt, false, "1", true, "GRAPHICS/COLOR", 79},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = c.display ? "display = " + *c.display : "";
        StartRequest request;
        // The get throws if parsing gave anything but settings, so a mistake in a row's text fails
        // the test instead of testing defaults.
        request.settings = std::get<Settings>(parseSettings(text, "site.cfg"));
        HandOffBlock sent;
        // The sender uses default settings and so has colours, which the last row must keep
        // although its terminal has none and NO_COLOR is set.
        fillBlockFromSettings(sent, Settings{});
        const std::string received = c.received ? encodeHandOff(sent) : "";
        const HandOffBlock block =
            startingBlock(received, request, coloursWanted(c.colourTerminal, c.noColor));
        EXPECT_EQ(block.displayMode, c.mode);
        EXPECT_EQ(block.colorNumbers[23], c.editingAttribute);
    }
}

TEST(Today, TextAndDayNumberFromTheSystemDate) {
    struct Case {
        platform::CivilDate date;
        std::string text;
        double number;
    };
    // The numbers count days, leap days included: from the second date to the third are 20 years
    // of 7305 days plus 59 days, and 723181 + 7364 = 730545.
    const Case cases[] = {
        {{2026, 12, 21}, "12-21-2026", 740337},
        {{1980, 1, 1}, "01-01-1980", 723181},
        {{2000, 2, 29}, "02-29-2000", 730545},
    };
    for (const auto& c : cases) {
        Harness h;
        fillBlockFromSettings(h.block(), Settings{});
        h.clock().setToday(c.date);
        setToday(h.frame());
        EXPECT_EQ(h.frame().todayText, c.text);
        // Whole day numbers are held exactly in a double, so plain equality is enough.
        EXPECT_EQ(h.frame().todayNumber, c.number);
    }
}

}  // namespace
}  // namespace reelkeep::common
