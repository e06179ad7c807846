#pragma once
// PC key codes from terminal input.
//
// The keyboard reaches the program as a terminal byte stream with keys
// decoded by curses from terminfo. The decoder turns both into the PC's
// (code, scan code) pairs:
//   F1-F10        scan 59-68, F11/F12 133/134, in every form terminals send:
//                 terminfo key codes, xterm and tmux/screen ESC O P..S,
//                 VT220/rxvt ESC [11~ .. ESC [21~, Linux console ESC [[A..E;
//                 with Shift, Ctrl or Alt held (xterm ";2" ";5" ";3") the
//                 PC's shifted codes 84-93, 94-103 and 104-113
//   arrows, Home, End, PgUp, PgDn, Ins, Del
//                 scan 72 80 75 77 71 79 73 81 82 83 (ESC [ and ESC O forms,
//                 ESC [1~ .. [8~), with Ctrl or Alt their PC Ctrl/Alt codes
//   Alt-1 .. Alt-0  ESC followed by the digit: scan 120-129; ESC and a
//                 letter is that Alt-letter, ESC "-" and "=" scan 130, 131
//   Esc           alone, as code 27, once no sequence followed it within the
//                 escape wait (a setting; kDefaultEscapeWait)
//   Enter         CR and LF both 13; Tab 9; Backspace 8 and 127 both 8;
//                 Shift-Tab (0, 15); the numeric keypad in application mode
//                 types its digits and signs
//   Ctrl-letters  their control codes (Ctrl-C 3, Ctrl-D 4, Ctrl-S 19,
//                 Ctrl-Z 26): the terminal is in raw mode, so none of them
//                 is a signal or flow control
//   other text    UTF-8 decoded and given as its CP437 code (a typed "é"
//                 is 130); characters without one are dropped
// Sequences not in this list (mouse reports, unknown keys) are swallowed
// whole, so their bytes never arrive as typed text.

#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "platform/keyboard.h"

namespace reelkeep::platform {

class TerminalDisplay;

// How long the rest of an escape sequence may take to arrive after its ESC;
// an ESC with nothing after it by then is the Esc key. A slow link (ssh over
// a busy line) can part a function key's ESC from the rest of it by tens of
// milliseconds, and Esc means SAVE & EXIT in the editor, so the default
// waits long enough for that and is still too short to feel.
inline constexpr std::chrono::milliseconds kDefaultEscapeWait{100};

class KeyDecoder {
  public:
    // One unit of terminal input: a byte 0-255, or a curses key code.
    void feed(int input);
    // Nothing more arrived within the escape wait.
    void timeout();
    // In the middle of an escape sequence or a UTF-8 character.
    bool waiting() const { return !pending_.empty(); }
    std::optional<Key> take();

  private:
    void feedEscapeByte(unsigned char byte);
    void feedUtf8Byte(unsigned char byte);
    void feedFreshByte(unsigned char byte);
    void finishEscape(bool complete);
    void emit(std::optional<Key> key);

    std::string pending_;
    std::size_t utf8Length_ = 0;
    std::deque<Key> keys_;
};

// Where the units of terminal input come from.
class TerminalInput {
  public:
    virtual ~TerminalInput() = default;
    // One unit of input (a byte 0-255 or a curses key code) within the wait
    // (std::nullopt waits for ever); nullopt when none came.
    virtual std::optional<int> get(std::optional<std::chrono::milliseconds> wait) = 0;
};

// The terminal's input as curses reads it.
class CursesInput final : public TerminalInput {
  public:
    std::optional<int> get(std::optional<std::chrono::milliseconds> wait) override;
};

// The real keyboard: terminal input, decoded, an ESC waiting at most the
// escape wait for the rest of its sequence. Every read first brings the
// display up to date, since a program that asks for a key wants the user to
// see its screen. While the terminal is too small to show the screen, typed
// keys are dropped: the user cannot see what they would do.
class TerminalKeys final : public KeySource {
  public:
    TerminalKeys(TerminalDisplay& display, TerminalInput& input,
                 std::chrono::milliseconds escapeWait)
        : display_(display), input_(input), escapeWait_(escapeWait) {}
    std::optional<Key> read(std::optional<std::chrono::milliseconds> timeout) override;

  private:
    TerminalDisplay& display_;
    TerminalInput& input_;
    std::chrono::milliseconds escapeWait_;
    KeyDecoder decoder_;
};

}  // namespace reelkeep::platform
