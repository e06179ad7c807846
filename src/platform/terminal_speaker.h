#pragma once
// The speaker on a terminal: the terminal's bell is the only sound there is.
// The bell, the beep and every tune ring it once; a foreground tune also
// takes its time (at most kLongestForegroundWait), so the program goes on
// when the tune would have ended. Every tune asked for is played: the sound
// switch silences only some of the programs' tunes (not the password
// check's), so the screens that play those look at the switch themselves.

#include <chrono>
#include <functional>
#include <string_view>

#include "platform/clock.h"
#include "platform/speaker.h"

namespace reelkeep::platform {

inline constexpr std::chrono::milliseconds kLongestForegroundWait{1000};

class TerminalSpeaker final : public Speaker {
  public:
    // ring sounds the bell; by default the terminal's.
    explicit TerminalSpeaker(Clock& clock, std::function<void()> ring = {});

    void bell() override { ring_(); }
    void beep() override { ring_(); }
    void play(std::string_view music) override;

  private:
    Clock& clock_;
    std::function<void()> ring_;
};

}  // namespace reelkeep::platform
