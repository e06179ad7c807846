/*
 * Checks when the terminal speaker rings and how long it holds up the program, using a clock that
 * adds up the requested sleeps and a callback that counts the rings.
 */
#include "platform/terminal_speaker.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace reelkeep::platform {
namespace {

class CountingClock final : public Clock {
  public:
    CivilDate today() override { return {}; }
    TimeOfDay now() override { return {}; }
    // Returns at once, so the test can check a wait of a second without spending it.
    void sleep(std::chrono::milliseconds duration) override { slept += duration; }
    std::chrono::milliseconds slept{0};
};

TEST(TerminalSpeaker, TunesRingOnceAndForegroundOnesTakeTheirTime) {
    struct Case {
        const char* music;
        long sleptMs;
    };
    // A foreground tune waits for its whole length: two fifteenths at tempo 255 are 2 x 62.7 ms,
    // so 125. A background tune waits 0. Four whole notes at tempo 32 would last 30 seconds, but
    // the wait ends at 1000 ms.
    for (auto c : {Case{"MF O5 T255 L15 CA", 125}, Case{"mB o3 t116 l16;D O2 E", 0},
                   Case{"MF O2 T255 L16;A", 59},
                   Case{"MF T32 L1 CCCC", 1000}}) {  // a long tune is cut short
        CountingClock clock;
        int rings = 0;
        TerminalSpeaker speaker(clock, [&] { ++rings; });
        speaker.play(c.music);
        EXPECT_EQ(rings, 1) << c.music;
        EXPECT_EQ(clock.slept.count(), c.sleptMs) << c.music;
    }
}

TEST(TerminalSpeaker, BellAndBeepRingWithoutWaiting) {
    CountingClock clock;
    int rings = 0;
    TerminalSpeaker speaker(clock, [&] { ++rings; });
    speaker.bell();
    speaker.beep();
    EXPECT_EQ(rings, 2);
    EXPECT_EQ(clock.slept.count(), 0);
}

TEST(TerminalSpeaker, MalformedTuneIsRefusedWithoutASound) {
    CountingClock clock;
    int rings = 0;
    TerminalSpeaker speaker(clock, [&] { ++rings; });
    EXPECT_THROW(speaker.play("O9 C"), std::invalid_argument);
    EXPECT_EQ(rings, 0);
}

}  // namespace
}  // namespace reelkeep::platform
