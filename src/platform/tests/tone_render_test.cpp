#include "platform/tone_render.h"

#include <gtest/gtest.h>

#include <string>

namespace reelkeep::platform {
namespace {

// A stretch of a rendered tune: a note that sounds for `sounding` samples
// at `frequency`, then `silent` samples of silence (a rest: frequency 0).
struct Stretch {
    double frequency;
    long sounding;
    long silent;
};

// The frequency of a square wave, from the distance between its first and
// last rising edges.
double measuredFrequency(const std::vector<std::int16_t>& samples, long from, long to) {
    long first = -1, last = -1, edges = 0;
    for (long i = from + 1; i < to; ++i) {
        if (samples[i - 1] < 0 && samples[i] > 0) {
            if (first < 0) first = i;
            last = i;
            ++edges;
        }
    }
    if (edges < 2) return 0;
    return (edges - 1) * static_cast<double>(kToneSampleRate) / static_cast<double>(last - first);
}

TEST(ToneRendering, NotesSoundAtTheirPitchForTheirPartOfTheNote) {
    struct Case {
        std::string music;
        std::vector<Stretch> stretches;
    };
    const Case cases[] = {
        // The password check's A: a sixteenth at tempo 255 is 58.8 ms, 7/8
        // of it sounding.
        {"MF O2 T255 L16;A", {{220.0, 2471, 353}}},
        // The match list's C and A of octave 5.
        {"MF O5 T255 L15 CA", {{1046.50, 2635, 377}, {1760.0, 2635, 377}}},
        // The error screen's D falling to E an octave and more below.
        {"mB o3 t116 l16;D O2 E", {{293.66, 5431, 776}, {164.81, 5431, 776}}},
        // A quarter note, a quarter rest, and a dotted quarter played legato,
        // in the octave a tune starts in (the one above middle C).
        {"T120 L4 C P4 ML C.", {{523.25, 21000, 3000}, {0, 0, 24000}, {523.25, 36000, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.music);
        const auto samples = renderTune(parseTune(c.music));
        long at = 0;
        for (const auto& stretch : c.stretches) {
            ASSERT_LE(at + stretch.sounding + stretch.silent, static_cast<long>(samples.size()));
            if (stretch.frequency > 0) {
                EXPECT_NEAR(measuredFrequency(samples, at, at + stretch.sounding),
                            stretch.frequency, stretch.frequency * 0.002)
                    << "note at sample " << at;
            }
            for (long i = at; i < at + stretch.sounding; ++i)
                ASSERT_NE(samples[i], 0) << "a gap in the note at sample " << i;
            at += stretch.sounding;
            for (long i = at; i < at + stretch.silent; ++i)
                ASSERT_EQ(samples[i], 0) << "sound after the note at sample " << i;
            at += stretch.silent;
        }
        EXPECT_EQ(at, static_cast<long>(samples.size()));
    }
}

TEST(ToneRendering, ALongTuneKeepsItsTempo) {
    // A sixty-fourth at tempo 255 is 705.9 samples: rounding every note
    // would make a hundred of them 12 samples too long.
    const auto samples = renderTune(parseTune("T255 L64 " + std::string(100, 'C')));
    EXPECT_EQ(samples.size(), 70588u);
}

}  // namespace
}  // namespace reelkeep::platform
