/*
 * Answers a tune with one ring of the bell, then holds the caller of a foreground tune for its
 * rounded length, up to the cap.
 */
#include "platform/terminal_speaker.h"

#include <algorithm>
#include <cmath>

#include "platform/curses_wide.h"
#include "platform/tune.h"

namespace reelkeep::platform {

TerminalSpeaker::TerminalSpeaker(Clock& clock, std::function<void()> ring)
    : clock_(clock), ring_(std::move(ring)) {
    if (!ring_) ring_ = [] { ::beep(); };
}

void TerminalSpeaker::play(std::string_view music) {
    // Parsing comes before the ring, so music that makes parseTune throw stays silent.
    const Tune tune = parseTune(music);
    ring_();
    if (tune.background) return;
    const auto length = std::chrono::milliseconds(std::lround(tune.milliseconds()));
    clock_.sleep(std::min(length, kLongestForegroundWait));
}

}  // namespace reelkeep::platform
