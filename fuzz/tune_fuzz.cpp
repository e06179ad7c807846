// Tunes in the speaker's music language: a text outside the language is
// refused, and a tune that is read has notes of sensible lengths and pitches,
// each sounding for no longer than it lasts.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "fuzz_support.h"
#include "platform/tone_render.h"
#include "platform/tune.h"

using namespace reelkeep;

namespace {

// Rendering is checked for tunes short enough to render at every input.
constexpr double kLongestRenderedTune = 2000;

void checkTone(const platform::Tone& tone) {
    fuzz::require(std::isfinite(tone.frequency) && tone.frequency >= 0,
                  "a pitch is a frequency or a rest");
    fuzz::require(std::isfinite(tone.milliseconds) && tone.milliseconds > 0,
                  "a note or pause lasts a while");
    fuzz::require(tone.soundingMilliseconds >= 0 && tone.soundingMilliseconds <= tone.milliseconds,
                  "a note sounds no longer than it lasts");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view music(reinterpret_cast<const char*>(data), size);
    platform::Tune tune;
    try {
        tune = platform::parseTune(music);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    for (const platform::Tone& tone : tune.tones) checkTone(tone);
    if (tune.milliseconds() <= kLongestRenderedTune) {
        const auto samples = platform::renderTune(tune);
        const double expected = tune.milliseconds() * platform::kToneSampleRate / 1000;
        fuzz::require(std::abs(static_cast<double>(samples.size()) - expected) <= 1,
                      "a tune renders to its length in samples");
    }
    return 0;
}
