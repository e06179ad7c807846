/*
 * Checks the parser of the music language by turning each parsed tune into a short text of mode,
 * pitches and lengths and comparing that. Articulation and refused strings have tests of their
 * own, as the text does not show them.
 */
#include "platform/tune.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace reelkeep::platform {
namespace {

// Frequencies and lengths rounded to whole Hz and ms, as a listener hears them.
std::string heard(const Tune& tune) {
    // Each tone is written as frequency/length, so a pause reads as 0/500. The length is that of
    // the whole note, including its silent end.
    std::string out = tune.background ? "bg" : "fg";
    for (const Tone& tone : tune.tones) {
        out += " " + std::to_string(std::lround(tone.frequency)) + "/" +
               std::to_string(std::lround(tone.milliseconds));
    }
    return out;
}

TEST(Tune, TheProgramsTunes) {
    struct Case {
        const char* music;
        const char* heard;
    };
    for (auto c : {Case{"MF O2 T255 L16;A", "fg 220/59"},
                   Case{"mB o3 t116 l16;D O2 E", "bg 294/129 165/129"},
                   Case{"MF O5 T255 L15 CA", "fg 1047/63 1760/63"},
                   Case{"T255 L14 O3 MB CDE", "bg 262/67 294/67 330/67"}}) {
        EXPECT_EQ(heard(parseTune(c.music)), c.heard) << c.music;
    }
}

TEST(Tune, NotesLengthsAndOctaves) {
    struct Case {
        const char* music;
        const char* heard;
    };
    // Each dot adds half of the length so far: A2.. is 1000 x 1.5 x 1.5 = 2250 ms. C- in octave 3
    // is the B below it, 247 Hz. The < at octave 0 and the > at octave 6 change nothing.
    for (auto c : {
             // Defaults: octave 4, quarter notes at tempo 120 (500 ms).
             Case{"A", "fg 880/500"},
             Case{"O3 A# B- A+ C-", "fg 466/500 466/500 466/500 247/500"},
             Case{"O3 A8 A A2.. L2 A1", "fg 440/250 440/500 440/2250 440/2000"},
             Case{"O0 C < C O6 B > B", "fg 33/500 33/500 3951/500 3951/500"},
             Case{"O2 C > C > C < C", "fg 131/500 262/500 523/500 262/500"},
             Case{"P4 P8. N46 N0 L8 N34", "fg 0/500 0/375 440/500 0/500 220/250"},
             Case{"T32 L64 A T255 L1 A", "fg 880/117 880/941"},
             Case{"MB MF C", "fg 523/500"},
             Case{"", "fg"},
         }) {
        EXPECT_EQ(heard(parseTune(c.music)), c.heard) << c.music;
    }
}

TEST(Tune, ArticulationShortensTheSoundingPartOnly) {
    const Tune tune = parseTune("L4 MN C ML C MS C P4");
    ASSERT_EQ(tune.tones.size(), 4u);
    EXPECT_DOUBLE_EQ(tune.tones[0].soundingMilliseconds, 437.5);
    EXPECT_DOUBLE_EQ(tune.tones[1].soundingMilliseconds, 500);
    EXPECT_DOUBLE_EQ(tune.tones[2].soundingMilliseconds, 375);
    EXPECT_DOUBLE_EQ(tune.tones[3].soundingMilliseconds, 0);
    // The total stays at four quarters of 500 ms, whatever part of each note sounds.
    EXPECT_DOUBLE_EQ(tune.milliseconds(), 2000);
}

TEST(Tune, StringsOutsideTheLanguageAreRefused) {
    // Besides bad letters and missing or excessive numbers, the list has notes that leave the
    // range through their sign: O0 C- would be number 0 and O6 B# number 85.
    for (const char* music : {"H", "O7", "O", "L0", "L65", "T31", "T256", "A65", "MX", "M", "N85",
                              "O0 C-", "O6 B#", "P", "X1"}) {
        EXPECT_THROW(parseTune(music), std::invalid_argument) << music;
    }
}

}  // namespace
}  // namespace reelkeep::platform
