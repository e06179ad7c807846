/*
 * Reads a tune in a single pass from left to right. Each command either changes the octave,
 * length, tempo or mode for what follows, or appends one tone, whose length and pitch are fixed at
 * that moment from the settings in force. Pauses are tones of frequency 0. The first thing that
 * does not fit the language throws, so a caller gets a whole tune or none.
 */
#include "platform/tune.h"

#include <cctype>
#include <cmath>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>

namespace reelkeep::platform {

namespace {

constexpr int kNoteOfA4 = 46;  // note number of the A of octave 3 (440 Hz)

// Semitones above C of the note letters A-G.
constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

class TuneParser {
  public:
    explicit TuneParser(std::string_view music) : music_(music) {}

    Tune parse() {
        while (!atEnd()) command();
        return tune_;
    }

  private:
    // Also moves past blanks and semicolons, so that when it returns false pos_ is on a character
    // that take() can read.
    bool atEnd() {
        while (pos_ < music_.size() && (music_[pos_] == ' ' || music_[pos_] == ';')) ++pos_;
        return pos_ >= music_.size();
    }
    // Does not check for the end; callers ask atEnd() first.
    char take() {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(music_[pos_++])));
    }
    // Skips no blanks, so a sign or dot must stand directly behind what it changes. c must be
    // given in upper case.
    bool peekIs(char c) const {
        return pos_ < music_.size() && std::toupper(static_cast<unsigned char>(music_[pos_])) == c;
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw std::invalid_argument("music \"" + std::string(music_) + "\" at position " +
                                    std::to_string(pos_) + ": " + what);
    }

    // Gives nothing if no digit follows, which lets a note fall back on the set length. Blanks
    // before the digits are allowed, semicolons are not.
    std::optional<int> number() {
        while (pos_ < music_.size() && music_[pos_] == ' ') ++pos_;
        if (pos_ >= music_.size() || !std::isdigit(static_cast<unsigned char>(music_[pos_]))) {
            return std::nullopt;
        }
        int value = 0;
        while (pos_ < music_.size() && std::isdigit(static_cast<unsigned char>(music_[pos_]))) {
            // The cap keeps long digit strings from overflowing an int and still lies above every
            // limit checked later, so such a number is refused as out of range.
            value = std::min(value * 10 + (music_[pos_++] - '0'), 100000);
        }
        return value;
    }

    int requiredNumber(int low, int high, const char* what) {
        const auto value = number();
        if (!value) fail(std::string("missing ") + what);
        if (*value < low || *value > high) fail(std::string(what) + " out of range");
        return *value;
    }

    double dotted(double milliseconds) {
        while (peekIs('.')) {
            ++pos_;
            milliseconds *= 1.5;
        }
        return milliseconds;
    }

    // A whole note is four beats of 60000 / tempo ms. At tempo 120 that is 2000 ms, and length 4
    // gives 500.
    double lengthMs(int length) const { return 240000.0 / (tempo_ * length); }

    void sound(int noteNumber, double milliseconds) {
        if (noteNumber == 0) {
            tune_.tones.push_back({0, milliseconds, 0});
            return;
        }
        // Twelve steps double the frequency: number 46 gives 440 Hz, number 34 gives 220.
        const double frequency = 440.0 * std::pow(2.0, (noteNumber - kNoteOfA4) / 12.0);
        tune_.tones.push_back({frequency, milliseconds, milliseconds * articulation_});
    }

    void note(char letter) {
        // Numbers run from 1, the C of octave 0, to 84, the B of octave 6. C in octave 4 is 48 + 0
        // + 1 = 49, or 523 Hz.
        int noteNumber = octave_ * 12 + kSemitone[letter - 'A'] + 1;
        if (peekIs('#') || peekIs('+')) {
            ++pos_;
            ++noteNumber;
        } else if (peekIs('-')) {
            ++pos_;
            --noteNumber;
        }
        // Checked after the sign, so a note may cross into the next octave but not leave the
        // range. Without this check C- in octave 0 would become 0, which sound() takes for a
        // pause.
        if (noteNumber < 1 || noteNumber > 84) fail("note outside the octaves");
        // A length written behind the note holds for that note alone and leaves length_ as it was.
        const auto length = number();
        if (length && (*length < 1 || *length > 64)) fail("note length out of range");
        sound(noteNumber, dotted(lengthMs(length.value_or(length_))));
    }

    void mode() {
        if (atEnd()) fail("missing mode");
        switch (take()) {
            case 'F':
                tune_.background = false;
                break;
            case 'B':
                tune_.background = true;
                break;
            case 'N':
                articulation_ = 7.0 / 8.0;
                break;
            case 'L':
                articulation_ = 1.0;
                break;
            case 'S':
                articulation_ = 3.0 / 4.0;
                break;
            default:
                // Steps back so that the position in the message is that of the unknown letter.
                --pos_;
                fail("unknown mode");
        }
    }

    void command() {
        const char c = take();
        if (c >= 'A' && c <= 'G') return note(c);
        switch (c) {
            // Takes no length of its own; N0 is a pause of the set length.
            case 'N': {
                const int noteNumber = requiredNumber(0, 84, "note number");
                return sound(noteNumber, dotted(lengthMs(length_)));
            }
            case 'O':
                octave_ = requiredNumber(0, 6, "octave");
                return;
            case '>':
                // Steps past either end stay at the end, whereas an octave given by number outside
                // 0 to 6 is refused.
                octave_ = std::min(octave_ + 1, 6);
                return;
            case '<':
                octave_ = std::max(octave_ - 1, 0);
                return;
            case 'L':
                length_ = requiredNumber(1, 64, "length");
                return;
            case 'T':
                tempo_ = requiredNumber(32, 255, "tempo");
                return;
            case 'P': {
                const int length = requiredNumber(1, 64, "pause length");
                return sound(0, dotted(lengthMs(length)));
            }
            case 'M':
                return mode();
            default:
                --pos_;
                fail("unknown command");
        }
    }

    std::string_view music_;
    std::size_t pos_ = 0;
    Tune tune_;
    // The settings a tune starts with: octave 4, quarter notes, 120 beats a minute, and seven
    // eighths of each note sounding.
    int octave_ = 4;
    int length_ = 4;
    int tempo_ = 120;
    double articulation_ = 7.0 / 8.0;
};

}  // namespace

// Adds up whole notes, including their silent ends, so it is the time the tune takes and not the
// time it sounds.
double Tune::milliseconds() const {
    return std::accumulate(tones.begin(), tones.end(), 0.0,
                           [](double sum, const Tone& tone) { return sum + tone.milliseconds; });
}

Tune parseTune(std::string_view music) {
    return TuneParser(music).parse();
}

}  // namespace reelkeep::platform
