#pragma once
// The PC keyboard as the programs see it: keys arrive as PC key codes (a
// character code, or code 0 and a scan code for the extended keys) through a
// keyboard buffer that can be polled, waited on, flushed, and filled in front
// of the user's typing (macro playback).

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace reelkeep::platform {

struct Key {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    constexpr bool extended() const { return code == 0; }
    bool operator==(const Key&) const = default;
};

// Character codes of the control keys the programs handle.
namespace code {
inline constexpr std::uint8_t kCtrlC = 3;
inline constexpr std::uint8_t kCtrlD = 4;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;
}  // namespace code

// Scan codes of the extended keys the programs use.
namespace scan {
inline constexpr std::uint8_t kF1 = 59;  // F1-F10 are 59-68
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
inline constexpr std::uint8_t kAlt1 = 120;  // Alt-1 ... Alt-0 are 120-129
inline constexpr std::uint8_t kAlt0 = 129;
}  // namespace scan

constexpr Key character(char c) {
    return Key{static_cast<std::uint8_t>(c), 0};
}
constexpr Key extendedKey(std::uint8_t scanCode) {
    return Key{0, scanCode};
}

// Typed letters change case only within plain ASCII: the accented letters
// of the PC character set have codes of their own.
constexpr bool isLowerLetter(std::uint8_t code) {
    return code >= 'a' && code <= 'z';
}
constexpr bool isCapitalLetter(std::uint8_t code) {
    return code >= 'A' && code <= 'Z';
}
constexpr std::uint8_t capitalOf(std::uint8_t code) {
    return isLowerLetter(code) ? static_cast<std::uint8_t>(code - ('a' - 'A')) : code;
}
constexpr std::uint8_t lowerOf(std::uint8_t code) {
    return isCapitalLetter(code) ? static_cast<std::uint8_t>(code + ('a' - 'A')) : code;
}
inline std::string inCapitals(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(capitalOf(static_cast<std::uint8_t>(c)));
    return out;
}

// The keys the programs name. Screens compare keys with these, never with
// raw codes.
inline constexpr Key kCtrlC = character(code::kCtrlC);
inline constexpr Key kCtrlD = character(code::kCtrlD);
inline constexpr Key kBackspace = character(code::kBackspace);
inline constexpr Key kTab = character(code::kTab);
inline constexpr Key kEnter = character(code::kEnter);
inline constexpr Key kEsc = character(code::kEsc);
inline constexpr Key kHome = extendedKey(scan::kHome);
inline constexpr Key kUp = extendedKey(scan::kUp);
inline constexpr Key kPageUp = extendedKey(scan::kPageUp);
inline constexpr Key kLeft = extendedKey(scan::kLeft);
inline constexpr Key kRight = extendedKey(scan::kRight);
inline constexpr Key kEnd = extendedKey(scan::kEnd);
inline constexpr Key kDown = extendedKey(scan::kDown);
inline constexpr Key kPageDown = extendedKey(scan::kPageDown);
inline constexpr Key kInsert = extendedKey(scan::kInsert);
inline constexpr Key kDelete = extendedKey(scan::kDelete);

// F1-F10 by number 1-10.
constexpr Key functionKey(int number) {
    return extendedKey(static_cast<std::uint8_t>(scan::kF1 + number - 1));
}
// Alt-1 ... Alt-9 by number 1-9, Alt-0 by number 10.
constexpr Key altDigitKey(int number) {
    return extendedKey(static_cast<std::uint8_t>(scan::kAlt1 + number - 1));
}
// The number of an F1-F10 key (1-10), or 0 for any other key.
constexpr int functionKeyNumber(Key key) {
    return key.extended() && key.scan >= scan::kF1 && key.scan <= scan::kF10
               ? key.scan - scan::kF1 + 1
               : 0;
}
// The number of an Alt-digit key (1-10, Alt-0 is 10), or 0 for any other key.
constexpr int altDigitNumber(Key key) {
    return key.extended() && key.scan >= scan::kAlt1 && key.scan <= scan::kAlt0
               ? key.scan - scan::kAlt1 + 1
               : 0;
}

// Where keys come from: the terminal, or a test script.
class KeySource {
  public:
    virtual ~KeySource() = default;
    // Returns the next key, waiting at most the timeout; nullopt when none
    // came. A zero timeout only looks; std::nullopt as timeout waits for ever.
    virtual std::optional<Key> read(std::optional<std::chrono::milliseconds> timeout) = 0;
};

// What Caps Lock does to typed letters. A terminal can neither set Caps
// Lock nor show its light, and people type capitals with Shift, so the
// installation chooses how the programs' Caps Lock works.
enum class Letters {
    Capitals,  // every letter a capital, with or without Shift
    CapsLock,  // the PC's Caps Lock: capitals, and Shift gives lower case
    AsTyped,   // letters as typed
};

class Keyboard {
  public:
    explicit Keyboard(KeySource& source) : source_(source) {}

    // A key if one was typed, without waiting.
    std::optional<Key> poll();
    // Waits for a key.
    Key wait();
    // Waits at most the given time for a key.
    std::optional<Key> waitFor(std::chrono::milliseconds timeout);
    // Discards everything typed ahead.
    void flush();
    // Puts keys in front of whatever the user has typed ahead, in order.
    void queueInFront(const std::deque<Key>& keys);

    // Caps Lock is emulated: while it is on, typed letters arrive as the
    // Letters setting says; while it is off, as typed.
    void setLetters(Letters letters) { letters_ = letters; }
    void setCapsLock(bool on) { capsLock_ = on; }
    bool capsLock() const { return capsLock_; }
    void setNumLock(bool on) { numLock_ = on; }
    bool numLock() const { return numLock_; }

  private:
    std::optional<Key> next(std::optional<std::chrono::milliseconds> timeout);
    Key applyCapsLock(Key key) const;

    KeySource& source_;
    std::deque<Key> queued_;
    Letters letters_ = Letters::Capitals;
    bool capsLock_ = false;
    bool numLock_ = false;
};

}  // namespace reelkeep::platform
