#pragma once
// The speaker on a terminal: the terminal's bell is the only sound there is.
// The bell, the beep and every tune ring it once; a foreground tune also
// takes its time (at most kLongestForegroundWait), so the program goes on
// when the tune would have ended. The sound switch silences the tunes only,
// as on the PC: a refused key still rings. Tunes are parsed even when
// silent, so a malformed one is found whatever the switch says.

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
    TerminalSpeaker(Clock& clock, bool tunesOn, std::function<void()> ring = {});

    void setTunesOn(bool on) { tunesOn_ = on; }
    void bell() override { ring_(); }
    void beep() override { ring_(); }
    void play(std::string_view music) override;

  private:
    Clock& clock_;
    bool tunesOn_;
    std::function<void()> ring_;
};

}  // namespace reelkeep::platform
