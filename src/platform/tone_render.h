#pragma once
// A tune as the samples a sound card plays: 16-bit signed mono PCM. Each
// note is a square wave at its frequency, as the PC speaker made it, for
// the part of the note that sounds; the rest of the note and every pause
// are silence. Note boundaries are placed on the running total of the
// tune's time, so a long tune does not drift from its tempo by rounding.

#include <cstdint>
#include <vector>

#include "platform/tune.h"

namespace reelkeep::platform {

inline constexpr int kToneSampleRate = 48000;
// A quarter of full scale: a square wave at full scale is painfully loud.
inline constexpr std::int16_t kToneAmplitude = 8192;

std::vector<std::int16_t> renderTune(const Tune& tune, int sampleRate = kToneSampleRate);

}  // namespace reelkeep::platform
