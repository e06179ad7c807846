/*
 * Turns a parsed tune into samples note by note, filling the sounding part with a wave and padding
 * with zeros up to the note's end.
 */
#include "platform/tone_render.h"

#include <cmath>

namespace reelkeep::platform {

namespace {

long sampleAt(double milliseconds, int sampleRate) {
    return std::lround(milliseconds * sampleRate / 1000.0);
}

// Appends `count` samples of a square wave that starts at its rising edge.
void appendSquareWave(std::vector<std::int16_t>& samples, double frequency, long count,
                      int sampleRate) {
    const double cyclesPerSample = frequency / sampleRate;
    for (long i = 0; i < count; ++i) {
        // Worked out from i each time, not summed up, so rounding errors do not pile up over a
        // long note.
        const double phase = std::fmod(static_cast<double>(i) * cyclesPerSample, 1.0);
        samples.push_back(phase < 0.5 ? kToneAmplitude
                                      : static_cast<std::int16_t>(-kToneAmplitude));
    }
}

}  // namespace

std::vector<std::int16_t> renderTune(const Tune& tune, int sampleRate) {
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(sampleAt(tune.milliseconds(), sampleRate)));
    double elapsed = 0;
    for (const Tone& tone : tune.tones) {
        // Equals samples.size(), as the previous note was padded to this same point. Sixty-fourths
        // at tempo 255 end at 706, 1412, 2118, 2824 and 3529, so the fifth is one sample shorter.
        const long start = sampleAt(elapsed, sampleRate);
        const long soundingEnd = sampleAt(elapsed + tone.soundingMilliseconds, sampleRate);
        elapsed += tone.milliseconds;
        const long end = sampleAt(elapsed, sampleRate);
        if (tone.frequency > 0)
            appendSquareWave(samples, tone.frequency, soundingEnd - start, sampleRate);
        samples.resize(static_cast<std::size_t>(end), 0);
    }
    return samples;
}

}  // namespace reelkeep::platform
