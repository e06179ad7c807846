#pragma once
// The PC speaker: the bell, the short beep, and tunes written in the music
// language of the PC (notes A-G with sharps and flats, octave O, tempo T,
// length L, MF/MB for playing in the foreground or the background).

#include <string_view>

namespace reelkeep::platform {

class Speaker {
  public:
    virtual ~Speaker() = default;
    // The bell code written to the screen.
    virtual void bell() = 0;
    // The short beep of the speaker.
    virtual void beep() = 0;
    // Plays a tune; a foreground tune is finished when this returns.
    virtual void play(std::string_view music) = 0;
    // Stops a tune that is still sounding, before another program takes
    // the terminal over. A speaker whose tunes end with play() has none.
    virtual void silence() {}
};

}  // namespace reelkeep::platform
