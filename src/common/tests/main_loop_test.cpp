#include "common/main_loop.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/handoff_codec.h"
#include "common/jumps.h"
#include "common/settings.h"
#include "common/startup.h"
#include "support/harness.h"

namespace reelkeep::common {
namespace {

using testing::Harness;
using testing::kEnter;

class MainLoopTest : public ::testing::Test {
  protected:
    MainLoopTest() {
        fillBlockFromSettings(h.block(), Settings{});
        h.block().soundSwitch = "OFF";
        h.frame().todayText.clear();
    }

    // Runs the program; its exit status, or nothing when the script ended.
    std::optional<int> run(const ProgramParts& parts) {
        std::optional<int> status;
        h.run([&] { status = runProgram(h.frame(), parts); });
        return status;
    }

    // A screen that waits for a key and then runs the body.
    static Screen onKey(std::function<Screen(Frame&)> body) {
        return Screen([body](Frame& frame) {
            frame.console.keyboard.wait();
            return body(frame);
        });
    }

    Harness h;
};

Screen throwing(std::function<void()> jump) {
    return Screen([jump](Frame&) -> Screen {
        jump();
        return {};
    });
}

TEST_F(MainLoopTest, StartUpRunsOnceAfterTodayIsSetThenTheFirstScreen) {
    std::vector<std::string> events;
    ProgramParts parts;
    parts.startUp = [&](Frame& frame) {
        events.push_back("start-up " + frame.todayText + " " +
                         std::to_string(static_cast<long>(frame.todayNumber)));
    };
    parts.firstScreen = Screen([&](Frame&) -> Screen {
        events.push_back("first");
        if (events.size() < 4) throw ResetToFirstScreen{};
        return {};
    });
    EXPECT_EQ(run(parts), kEndedNormally);
    EXPECT_EQ(events,
              (std::vector<std::string>{"start-up 12-22-2026 740338", "first", "first", "first"}));
}

TEST_F(MainLoopTest, FailedStartUpGoesToTheErrorScreenAndItsResetSkipsIt) {
    int startUps = 0;
    int firsts = 0;
    ProgramParts parts;
    parts.startUp = [&](Frame& frame) {
        ++startUps;
        frame.errors.recordedFile = "/data/KEYS.FIL";
        throw platform::RunError(53, 1141);
    };
    parts.firstScreen = Screen([&](Frame&) -> Screen {
        ++firsts;
        return {};
    });
    h.then([&] {
        EXPECT_EQ(h.text(3, 26, 8), " 53/0/1 ");
        EXPECT_TRUE(h.shows(" FILE NOT FOUND - /data/KEYS.FIL "));
        EXPECT_TRUE(h.shows("ON LINE NUMBER:  1141 "));
    });
    h.press(kEnter);
    EXPECT_EQ(run(parts), kEndedNormally);
    EXPECT_EQ(startUps, 1);
    EXPECT_EQ(firsts, 1);
}

TEST_F(MainLoopTest, FailuresOfEveryKindReachTheErrorScreen) {
    struct Case {
        std::string name;
        std::function<void()> fault;
        std::string number;  // code and counters as shown
    };
    const Case cases[] = {
        {"run-time error", [] { throw platform::RunError(61, 1073); }, " 61/3/1 "},
        {"library fault", [] { std::vector<int>().at(3); }, " 99/3/1 "},
        {"own fault", [] { throw std::logic_error("menu without entries"); }, " 99/3/1 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int firsts = 0;
        ProgramParts parts;
        // first -> second -> third, which fails; after the reset the first
        // screen ends the program.
        parts.firstScreen = Screen([&](Frame&) -> Screen {
            if (++firsts > 1) return {};
            return Screen([&](Frame&) { return throwing(c.fault); });
        });
        h.then([&] { EXPECT_EQ(h.text(3, 26, 8), c.number); }).press(kEnter);
        EXPECT_EQ(run(parts), kEndedNormally);
        EXPECT_EQ(firsts, 2);
    }
}

TEST_F(MainLoopTest, CountersShowScreensSinceTheFirstAndHowOftenItBegan) {
    int runs = 0;
    ProgramParts parts;
    parts.firstScreen = Screen([&](Frame&) -> Screen {
        ++runs;
        if (runs == 1) throw ResetToFirstScreen{};
        if (runs == 2) return Screen([](Frame&) -> Screen { throw platform::RunError(72, 1); });
        throw platform::RunError(72, 2);
    });
    h.then([&] { EXPECT_EQ(h.text(3, 26, 8), " 72/2/2 "); }).press(kEnter);
    h.then([&] { EXPECT_EQ(h.text(3, 26, 8), " 72/1/3 "); }).type("x");
    EXPECT_EQ(run(parts), kEndedNormally);
}

TEST_F(MainLoopTest, ExitsAndTheEndOfTheScreens) {
    struct Case {
        std::string name;
        Screen first;
    };
    const Case cases[] = {
        {"exit jump", throwing([] { throw ExitToSystem{}; })},
        {"no next screen", Screen([](Frame&) { return Screen(); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramParts parts;
        parts.firstScreen = c.first;
        EXPECT_EQ(run(parts), kEndedNormally);
    }
    // X on the error screen ends it too.
    ProgramParts failing;
    failing.firstScreen = throwing([] { throw platform::RunError(25, 20, "LPT1:"); });
    h.type("x");
    EXPECT_EQ(run(failing), kEndedNormally);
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
        h.programs().started.clear();
        h.video().clearScreen();
        bool closed = false;
        ProgramParts parts;
        parts.closeFiles = [&](Frame& frame) {
            closed = true;
            // Files close after the message screen is up.
            EXPECT_EQ(c.messageScreen, frame.console.video.rowText(1).find(c.target.message) == 8);
        };
        parts.firstScreen = Screen([&](Frame& frame) -> Screen {
            frame.block.settings[setting::kReturnMarker] = "TALLY5";
            throw c.target;
        });
        EXPECT_THROW(run(parts), testing::ProgramStarted);
        ASSERT_EQ(h.programs().started.size(), 1u);
        EXPECT_EQ(h.programs().started[0].path, c.path);
        const HandOffBlock sent = decodeHandOff(h.programs().started[0].handOff);
        EXPECT_EQ(sent.settings[setting::kReturnMarker], "TALLY5");
        EXPECT_EQ(sent, h.block());
        EXPECT_EQ(closed, c.filesClosed);
        if (c.messageScreen) {
            EXPECT_EQ(h.text(1, 7, static_cast<int>(c.target.message.size()) + 4),
                      "  " + c.target.message + "  ");
            EXPECT_EQ(h.text(1, 1, 6), std::string(6, '\xAF'));
            EXPECT_EQ(h.row(22), std::string(80, '\xAF'));
        } else {
            EXPECT_EQ(h.row(1), std::string(80, ' '));
        }
    }
}

TEST_F(MainLoopTest, ProgramThatCannotBeStartedIsAFileErrorNamingTheProgram) {
    h.programs().missing.push_back("/suite/HUB.EXE");
    h.frame().errors.recordedFile = "/data/OPTIONS.DTA";
    int firsts = 0;
    ProgramParts parts;
    parts.firstScreen = Screen([&](Frame&) -> Screen {
        if (++firsts > 1) return {};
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
    EXPECT_EQ(run(parts), kEndedNormally);
    EXPECT_EQ(firsts, 2);
}

TEST_F(MainLoopTest, TestScriptEndsPassThrough) {
    // The script's end is no failure of the program: no error screen, and
    // the loop does not go on.
    int firsts = 0;
    ProgramParts parts;
    parts.firstScreen = onKey([&](Frame&) -> Screen {
        ++firsts;
        return {};
    });
    EXPECT_EQ(run(parts), std::nullopt);
    EXPECT_EQ(firsts, 0);
    EXPECT_FALSE(h.shows("ERROR"));
}

TEST_F(MainLoopTest, LongSessionsDoNotGrowTheStack) {
    // A hundred thousand jumps back to the first screen, and as many screens
    // each naming the next: were any of them nested, the stack would
    // overflow.
    constexpr int kRounds = 100000;
    int resets = 0;
    ProgramParts jumping;
    jumping.firstScreen = Screen([&](Frame&) -> Screen {
        if (++resets < kRounds) throw ResetToFirstScreen{};
        throw ExitToSystem{};
    });
    EXPECT_EQ(run(jumping), kEndedNormally);
    EXPECT_EQ(resets, kRounds);
    EXPECT_EQ(h.frame().errors.counter2, kRounds);

    int steps = 0;
    std::function<Screen(Frame&)> chain = [&](Frame&) -> Screen {
        return ++steps < kRounds ? Screen(chain) : Screen();
    };
    ProgramParts chained;
    chained.firstScreen = Screen(chain);
    EXPECT_EQ(run(chained), kEndedNormally);
    EXPECT_EQ(steps, kRounds);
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
    EXPECT_EQ(startingBlock(bytes, request), sent);

    request.dataFromCommandLine = true;
    const HandOffBlock overridden = startingBlock(bytes, request);
    EXPECT_EQ(overridden.dataDirectory, "/given/");
    EXPECT_EQ(overridden.settings[setting::kTerminalNumber], "9");

    EXPECT_THROW(startingBlock("not a block", request), HandOffFormatError);
}

TEST(StartingBlock, TerminalWithoutColoursIsTheMonochromeDisplayUnlessTheSettingsSay) {
    struct Case {
        const char* what;
        std::optional<std::string> display;  // in the settings file
        bool colourTerminal;
        bool received;  // a block came from the program that started this one
        std::string mode;
        int editingAttribute;
    };
    const Case cases[] = {
        {"colour terminal", std::nullopt, true, false, "GRAPHICS/COLOR", 79},
        {"terminal without colours", std::nullopt, false, false, "MONOCHROME", 112},
        {"the settings choose colour", "GRAPHICS/COLOR", false, false, "GRAPHICS/COLOR", 79},
        {"the settings choose monochrome", "MONOCHROME", true, false, "MONOCHROME", 112},
        {"a received block keeps its own", std::nullopt, false, true, "GRAPHICS/COLOR", 79},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = c.display ? "display = " + *c.display : "";
        StartRequest request;
        request.settings = std::get<Settings>(parseSettings(text, "site.cfg"));
        HandOffBlock sent;
        fillBlockFromSettings(sent, Settings{});
        const std::string received = c.received ? encodeHandOff(sent) : "";
        const HandOffBlock block = startingBlock(received, request, c.colourTerminal);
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
        EXPECT_EQ(h.frame().todayNumber, c.number);
    }
}

}  // namespace
}  // namespace reelkeep::common
