#pragma once
// Tunes in the music language of the PC speaker, as the programs write them
// ("MF O2 T255 L16;A", "mB o3 t116 l16;D O2 E").
//
// Commands (letters in either case; blanks and ";" only separate):
//   A-G     a note of the current octave; "#" or "+" after it raises it a
//           semitone, "-" lowers it; a length 1-64 may follow (4 = quarter)
//   N n     note number n, 1-84 (C of octave 0 is 1); 0 is a rest
//   O n     octave 0-6 (octave 3 begins at middle C, so O2 A is 220 Hz);
//   > <     one octave up or down (kept within 0-6)
//   L n     length of the following notes, 1-64 (default 4)
//   T n     tempo, quarter notes per minute, 32-255 (default 120)
//   P n     a pause of length n
//   .       after a note or pause: half as long again, for every dot
//   MN ML MS  normal (7/8 of the note sounds), legato (all), staccato (3/4)
//   MF MB   the tune plays in the foreground (the program waits for it,
//           the default) or in the background
// A note of length n at tempo t lasts 240000 / (t * n) ms: a sixteenth at
// tempo 255 is about 59 ms. The default octave is 4.
// A string outside this language is a fault of the program that wrote it:
// std::invalid_argument, naming the position.

#include <string_view>
#include <vector>

namespace reelkeep::platform {

struct Tone {
    double frequency = 0;             // Hz; 0 for a rest
    double milliseconds = 0;          // the whole length of the note
    double soundingMilliseconds = 0;  // the part that sounds, the rest is silence
};

struct Tune {
    std::vector<Tone> tones;
    bool background = false;
    double milliseconds() const;
};

Tune parseTune(std::string_view music);

}  // namespace reelkeep::platform
