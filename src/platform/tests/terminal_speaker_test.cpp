#include "platform/terminal_speaker.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace reelkeep::platform {
namespace {

class CountingClock final : public Clock {
  public:
    CivilDate today() override { return {}; }
    TimeOfDay now() override { return {}; }
    void sleep(std::chrono::milliseconds duration) override { slept += duration; }
    std::chrono::milliseconds slept{0};
};

TEST(TerminalSpeaker, TunesRingOnceAndForegroundOnesTakeTheirTime) {
    struct Case {
        const char* music;
        bool tunesOn;
        int rings;
        long sleptMs;
    };
    for (auto c :
         {Case{"MF O5 T255 L15 CA", true, 1, 125}, Case{"mB o3 t116 l16;D O2 E", true, 1, 0},
          Case{"MF T32 L1 CCCC", true, 1, 1000},  // a long tune is cut short
          Case{"MF O5 T255 L15 CA", false, 0, 0}}) {
        CountingClock clock;
        int rings = 0;
        TerminalSpeaker speaker(clock, c.tunesOn, [&] { ++rings; });
        speaker.play(c.music);
        EXPECT_EQ(rings, c.rings) << c.music;
        EXPECT_EQ(clock.slept.count(), c.sleptMs) << c.music;
    }
}

TEST(TerminalSpeaker, BellAndBeepRingWhateverTheSoundSwitch) {
    CountingClock clock;
    int rings = 0;
    TerminalSpeaker speaker(clock, false, [&] { ++rings; });
    speaker.bell();
    speaker.beep();
    EXPECT_EQ(rings, 2);
    speaker.setTunesOn(true);
    speaker.play("L4 C");
    EXPECT_EQ(rings, 3);
}

TEST(TerminalSpeaker, MalformedTuneIsFoundEvenWhenSilent) {
    CountingClock clock;
    TerminalSpeaker speaker(clock, false, [] {});
    EXPECT_THROW(speaker.play("O9 C"), std::invalid_argument);
}

}  // namespace
}  // namespace reelkeep::platform
