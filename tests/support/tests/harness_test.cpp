#include "support/harness.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace reelkeep::testing {
namespace {

// A tiny screen: echoes typed characters on row 1 until Enter.
std::string echoLine(Harness& h) {
    std::string typed;
    for (;;) {
        Key key = h.keyboard().wait();
        if (key == kEnter) return typed;
        typed.push_back(static_cast<char>(key.code));
        h.video().put(0, 1, 1, typed, 7);
    }
}

TEST(Harness, ChecksRunWhenTheProgramAsksForTheNextKey) {
    Harness h;
    std::vector<std::string> seen;
    std::string result;
    // The check sits between B and C, so it runs when the program asks for its third key. Row 1
    // shows AB by then, but not yet C.
    h.type("AB").then([&] { seen.push_back(h.text(1, 1, 2)); }).type("C").press(kEnter);
    EXPECT_TRUE(h.run([&] { result = echoLine(h); }));
    EXPECT_EQ(result, "ABC");
    EXPECT_EQ(seen, std::vector<std::string>{"AB"});
}

TEST(Harness, UsedUpScriptEndsTheProgramInsteadOfHanging) {
    Harness h;
    h.type("A");
    // A is used up by the first wait; the second finds the script empty, so run returns false.
    EXPECT_FALSE(h.run([&] { echoLine(h); }));
    // Even a program that only ever polls comes to an end.
    EXPECT_FALSE(h.run([&] {
        for (;;) h.keyboard().poll();
    }));
}

TEST(Harness, TimeoutLetsATimedWaitPassAndMovesTheClock) {
    Harness h;
    std::optional<Key> first, second;
    // The timeout answers the first wait with no key, leaving X for the second.
    h.timeout().type("X");
    EXPECT_TRUE(h.run([&] {
        first = h.keyboard().waitFor(std::chrono::milliseconds(1200));
        second = h.keyboard().waitFor(std::chrono::milliseconds(1200));
    }));
    EXPECT_FALSE(first);
    EXPECT_EQ(second, platform::character('X'));
    // Only the wait that timed out moves the clock; the one that got X adds nothing to the 1200
    // ms.
    EXPECT_EQ(h.clock().elapsed(), std::chrono::milliseconds(1200));
}

TEST(Harness, ACheckThatNeverRanFailsTheTest) {
    // The harness lives inside the block, so a failure reported as late as its destruction is
    // still caught by the macro.
    EXPECT_NONFATAL_FAILURE(
        {
            Harness h;
            h.then([] {});
            h.run([] {});
        },
        "never ran");
}

TEST(Harness, RecordingStandInsKeepWhatHappened) {
    Harness h;
    h.video().locate(1, 1);
    h.video().print("\a");
    h.console().printer.write("LINE\r\n");
    EXPECT_EQ(h.speaker().played, std::vector<std::string>{"bell"});
    EXPECT_EQ(h.printer().output, "LINE\r\n");
    h.programs().missing.push_back("HUB.EXE");
    EXPECT_THROW(h.programs().startProgram("HUB.EXE", ""), platform::RunError);
    EXPECT_THROW(h.programs().startProgram("LEND.EXE", "block"), ProgramStarted);
    // The failed start of HUB.EXE leaves no record, so LEND.EXE is the single entry.
    ASSERT_EQ(h.programs().started.size(), 1u);
    EXPECT_EQ(h.programs().started[0].handOff, "block");
}

}  // namespace
}  // namespace reelkeep::testing
