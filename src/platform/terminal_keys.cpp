/*
 * Turns terminal input into PC key codes, plain characters or extended scan codes. The read loop
 * keeps the display current and feeds one byte or curses key code at a time to the decoder, which
 * collects escape sequences and UTF-8 characters in pending_ and queues finished keys until they
 * are taken. ESC may begin a sequence or be the Esc key itself, so the loop calls the decoder's
 * timeout when nothing follows within escapeWait_. Input that matches no PC key is dropped.
 */
#include "platform/terminal_keys.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <vector>

#include "platform/cp437.h"
#include "platform/curses_wide.h"
#include "platform/terminal_display.h"
#include "platform/terminal_session.h"

namespace reelkeep::platform {

namespace {

constexpr unsigned char kEscByte = 27;
// Ends a control sequence that never gets its final byte: at 32 bytes it counts as complete, so
// garbage cannot hold back later keys for ever.
constexpr std::size_t kLongestSequence = 32;

Key extended(int scanCode) {
    return Key{0, static_cast<std::uint8_t>(scanCode)};
}
Key plain(int code) {
    return Key{static_cast<std::uint8_t>(code), 0};
}

struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
Modifiers modifiersFromParameter(int parameter) {
    // Parameter 6 is 5 after the subtraction, bits 1 and 4, so Shift and Ctrl. 0 (left empty) and
    // 1 mean no modifier.
    const int bits = parameter > 1 ? parameter - 1 : 0;
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// F1-F12 with the PC's codes for Shift, Ctrl and Alt; Alt wins over Ctrl
// over Shift, as on the PC.
Key functionKeyWith(int number, Modifiers held) {
    // The codes of F11 and F12 do not follow on from F10: plain F10 is 68 but F11 is 133, and
    // Ctrl-F1 is 94 but Ctrl-F11 is 137.
    const bool low = number <= 10;
    if (held.alt) return extended(low ? 103 + number : 128 + number);
    if (held.ctrl) return extended(low ? 93 + number : 126 + number);
    if (held.shift) return extended(low ? 83 + number : 124 + number);
    return extended(low ? 58 + number : 122 + number);
}

// The order must stay that of the rows in navigationKey's table, which is indexed by the value.
enum class Nav { Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete };

// Alt wins over Ctrl, and Shift is ignored, so Shift-Up gives the same code as Up, 72.
Key navigationKey(Nav nav, Modifiers held) {
    struct Codes {
        int plain, ctrl, alt;
    };
    static constexpr std::array<Codes, 10> kCodes = {{
        {72, 141, 152},  // Up
        {80, 145, 160},  // Down
        {75, 115, 155},  // Left
        {77, 116, 157},  // Right
        {71, 119, 151},  // Home
        {79, 117, 159},  // End
        {73, 132, 153},  // PgUp
        {81, 118, 161},  // PgDn
        {82, 146, 162},  // Ins
        {83, 147, 163},  // Del
    }};
    const Codes& codes = kCodes[static_cast<int>(nav)];
    return extended(held.alt ? codes.alt : held.ctrl ? codes.ctrl : codes.plain);
}

// Alt and a typed character: the PC has codes for the digits, letters, "-"
// and "=" (and Alt-Backspace); other characters have none.
std::optional<Key> altCharacter(unsigned char c) {
    // A letter's place plus 16 is its scan code, and the zero bytes fill the codes between the
    // keyboard rows: Q at 0 gives 16, A at 14 gives 30, Z at 28 gives 44. A filler more or less
    // would shift the rows after it.
    static constexpr char kLetterRows[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
    if (c >= '1' && c <= '9') return extended(scan::kAlt1 + (c - '1'));
    if (c == '0') return extended(scan::kAlt0);
    if (c == '-') return extended(130);
    if (c == '=') return extended(131);
    if (c == 8 || c == 127) return extended(14);
    c = capitalOf(c);
    if (c >= 'A' && c <= 'Z') {
        for (std::size_t i = 0; i < sizeof kLetterRows - 1; ++i) {
            if (kLetterRows[i] == static_cast<char>(c)) return extended(16 + static_cast<int>(i));
        }
    }
    return std::nullopt;
}

std::optional<Key> letterFinal(char final, Modifiers held) {
    switch (final) {
        case 'A':
            return navigationKey(Nav::Up, held);
        case 'B':
            return navigationKey(Nav::Down, held);
        case 'C':
            return navigationKey(Nav::Right, held);
        case 'D':
            return navigationKey(Nav::Left, held);
        case 'H':
            return navigationKey(Nav::Home, held);
        case 'F':
            return navigationKey(Nav::End, held);
        case 'P':
            return functionKeyWith(1, held);
        case 'Q':
            return functionKeyWith(2, held);
        case 'R':
            return functionKeyWith(3, held);
        case 'S':
            return functionKeyWith(4, held);
        default:
            return std::nullopt;
    }
}

// ESC [ n ~ : the VT220 editing and function keys.
std::optional<Key> tildeKey(int number, Modifiers held) {
    switch (number) {
        case 1:
        case 7:
            return navigationKey(Nav::Home, held);
        case 2:
            return navigationKey(Nav::Insert, held);
        case 3:
            return navigationKey(Nav::Delete, held);
        case 4:
        case 8:
            return navigationKey(Nav::End, held);
        case 5:
            return navigationKey(Nav::PageUp, held);
        case 6:
            return navigationKey(Nav::PageDown, held);
        default:
            break;
    }
    // F1-F5 are 11-15, F6-F10 17-21, F11 and F12 23 and 24.
    static constexpr std::array<int, 12> kFunctionNumbers = {11, 12, 13, 14, 15, 17,
                                                             18, 19, 20, 21, 23, 24};
    for (std::size_t i = 0; i < kFunctionNumbers.size(); ++i) {
        if (kFunctionNumbers[i] == number) return functionKeyWith(static_cast<int>(i) + 1, held);
    }
    return std::nullopt;
}

// Reads the numbers between semicolons, then lets the final byte choose the key. For 1;5C the
// numbers are 1 and 5, 5 means Ctrl, and C is Right, which gives scan code 116.
std::optional<Key> controlSequence(std::string_view body) {
    // body: parameters and final byte, after ESC [.
    const char final = body.back();
    const std::string_view parameterText = body.substr(0, body.size() - 1);
    std::vector<int> parameters;
    std::size_t start = 0;
    // The <= lets empty text pass once and store a 0, so parameters[0] exists even for ESC [ ~. A
    // number left out counts as 0.
    while (start <= parameterText.size()) {
        const std::size_t end = std::min(parameterText.find(';', start), parameterText.size());
        int value = 0;
        const auto* first = parameterText.data() + start;
        const auto* last = parameterText.data() + end;
        if (first != last) {
            const auto [stop, error] = std::from_chars(first, last, value);
            if (error != std::errc{} || stop != last) return std::nullopt;  // private forms, mouse
        }
        parameters.push_back(value);
        start = end + 1;
    }
    const Modifiers held = modifiersFromParameter(parameters.size() > 1 ? parameters[1] : 1);
    if (final == '~') return tildeKey(parameters[0], held);
    if (final == 'Z') return extended(15);
    return letterFinal(final, held);
}

// ESC O x: the application-mode cursor, function and keypad keys.
std::optional<Key> singleShift(char c) {
    if (c == 'M') return plain(13);
    if (c == 'X') return plain('=');
    if (c >= 'j' && c <= 'y') {
        static constexpr char kKeypad[] = "*+,-./0123456789";
        // The letters j to y match these 16 characters one for one: p is 6 places after j and
        // gives the digit 0.
        return plain(kKeypad[c - 'j']);
    }
    return letterFinal(c, {});
}

// Needs a sequence that sequenceComplete accepted, since it reads bytes 1 to 3 without checking
// the length. Two bytes can only be ESC and a typed character, as ESC [ and ESC O are not yet
// complete at that length.
std::optional<Key> completeSequence(std::string_view sequence) {
    if (sequence.size() == 2) return altCharacter(static_cast<unsigned char>(sequence[1]));
    if (sequence[1] == 'O') return singleShift(sequence[2]);
    if (sequence[2] == '[') {  // Linux console F1-F5
        const char c = sequence[3];
        if (c >= 'A' && c <= 'E') return functionKey(c - 'A' + 1);
        return std::nullopt;
    }
    return controlSequence(sequence.substr(2));
}

// ESC O and ESC [ [ each take one more byte; other ESC [ sequences run to a byte from 0x40 to
// 0x7E. The second bracket lies in that range itself, so it is tested first, or ESC [ [ A would
// end one byte too early.
bool sequenceComplete(std::string_view sequence) {
    if (sequence.size() < 2) return false;
    if (sequence.size() >= kLongestSequence) return true;
    if (sequence[1] == 'O') return sequence.size() == 3;
    if (sequence[1] != '[') return true;
    if (sequence.size() == 2) return false;
    if (sequence[2] == '[') return sequence.size() == 4;
    const auto last = static_cast<unsigned char>(sequence.back());
    return sequence.size() >= 3 && last >= 0x40 && last <= 0x7E;
}

// Takes curses' own key codes. Shifted navigation keys share a case with the plain ones because
// navigationKey has no codes for Shift.
std::optional<Key> keyCode(int code, bool alt) {
    const Modifiers held{false, alt, false};
    if (code >= KEY_F(1) && code <= KEY_F(63)) {
        // terminfo numbers the shifted function keys on: 13-24 Shift,
        // 25-36 Ctrl, 37-48 Ctrl-Shift, 49-60 Alt, 61-63 Alt-Shift.
        const int index = code - KEY_F(1);
        // KEY_F(30) has index 29: number 6 in group 2, so Ctrl-F6, code 99.
        const int number = index % 12 + 1;
        const int group = index / 12;
        const Modifiers shifted{group == 1, alt || group >= 4, group == 2 || group == 3};
        return functionKeyWith(number, shifted);
    }
    switch (code) {
        case KEY_UP:
        case KEY_SR:
            return navigationKey(Nav::Up, held);
        case KEY_DOWN:
        case KEY_SF:
            return navigationKey(Nav::Down, held);
        case KEY_LEFT:
        case KEY_SLEFT:
            return navigationKey(Nav::Left, held);
        case KEY_RIGHT:
        case KEY_SRIGHT:
            return navigationKey(Nav::Right, held);
        case KEY_HOME:
        case KEY_SHOME:
        case KEY_FIND:
            return navigationKey(Nav::Home, held);
        case KEY_END:
        case KEY_SEND:
        case KEY_SELECT:
            return navigationKey(Nav::End, held);
        case KEY_PPAGE:
        case KEY_SPREVIOUS:
            return navigationKey(Nav::PageUp, held);
        case KEY_NPAGE:
        case KEY_SNEXT:
            return navigationKey(Nav::PageDown, held);
        case KEY_IC:
        case KEY_SIC:
            return navigationKey(Nav::Insert, held);
        case KEY_DC:
        case KEY_SDC:
            return navigationKey(Nav::Delete, held);
        case KEY_BACKSPACE:
            return alt ? extended(14) : plain(8);
        case KEY_ENTER:
            return plain(13);
        case KEY_BTAB:
            return extended(15);
        case KEY_A1:
            return plain('7');
        case KEY_A3:
            return plain('9');
        case KEY_B2:
            return plain('5');
        case KEY_C1:
            return plain('1');
        case KEY_C3:
            return plain('3');
        default:
            return std::nullopt;
    }
}

// Receives all of ASCII except ESC, not only control codes. Line feed becomes 13, the code of
// Enter, and 127 becomes 8, that of Backspace.
std::optional<Key> controlByte(unsigned char byte) {
    switch (byte) {
        case 0:
            return extended(3);  // Ctrl-@ is the PC's (0, 3)
        case 10:
            return plain(13);
        case 127:
            return plain(8);
        default:
            return plain(byte);
    }
}

std::optional<Key> utf8Character(std::string_view bytes) {
    if (const auto c = decodeUtf8(bytes))
        if (const auto code = unicodeToCp437(*c)) return plain(*code);
    return std::nullopt;
}

}  // namespace

void KeyDecoder::emit(std::optional<Key> key) {
    if (key) keys_.push_back(*key);
}

std::optional<Key> KeyDecoder::take() {
    if (keys_.empty()) return std::nullopt;
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

// Empties pending_ in each case, so the next byte starts afresh. When cut short, a longer
// beginning such as ESC [ 1 gives no key.
void KeyDecoder::finishEscape(bool complete) {
    const std::string sequence = pending_;
    pending_.clear();
    if (complete) return emit(completeSequence(sequence));
    // Cut short: ESC alone is the Esc key, and the Alt forms of the two
    // sequence introducers are the keys Alt-[ and Alt-O.
    if (sequence.size() == 1) return emit(plain(kEscByte));
    if (sequence == "\x1b[") return emit(extended(26));
    if (sequence == "\x1bO") return emit(extended(24));
}

// A second ESC ends the sequence in hand and starts a new one: Esc followed quickly by Up arrives
// as ESC ESC [ A and gives both keys.
void KeyDecoder::feedEscapeByte(unsigned char byte) {
    if (byte == kEscByte) {
        finishEscape(false);
        pending_.push_back(static_cast<char>(kEscByte));
        return;
    }
    pending_.push_back(static_cast<char>(byte));
    // A control byte cannot be part of a sequence: the sequence was noise.
    if (pending_.size() > 2 && byte < 0x20) {
        // Right after ESC the size is only 2, so byte 8 gets past this test and becomes
        // Alt-Backspace.
        pending_.clear();
        return;
    }
    if (sequenceComplete(pending_)) finishEscape(true);
}

// Adds continuation bytes (10xxxxxx) until the length set by the first byte is reached. Another
// byte means the character was broken off, and is itself handled as new input: 0xC3 followed by A
// gives just A.
void KeyDecoder::feedUtf8Byte(unsigned char byte) {
    if ((byte & 0xC0) != 0x80) {
        pending_.clear();  // a broken character is dropped
        return feedFreshByte(byte);
    }
    pending_.push_back(static_cast<char>(byte));
    if (pending_.size() == utf8Length_) {
        emit(utf8Character(pending_));
        pending_.clear();
    }
}

// Call with pending_ empty, since the byte may become its first. utf8Length_ is set here for
// feedUtf8Byte; a byte for which it is 0 is dropped.
void KeyDecoder::feedFreshByte(unsigned char byte) {
    if (byte == kEscByte) {
        pending_.push_back(static_cast<char>(kEscByte));
    } else if (byte < 0x80) {
        emit(controlByte(byte));
    } else if ((utf8Length_ = utf8Length(byte)) != 0) {
        pending_.push_back(static_cast<char>(byte));
    }
}

// Values above 0xFF are curses key codes, the rest bytes. A lone ESC before a key code is taken as
// Alt; other unfinished input is settled by timeout first, so keys stay in the order typed.
void KeyDecoder::feed(int input) {
    if (input > 0xFF) {
        const bool alt = pending_ == "\x1b";
        if (alt) {
            pending_.clear();
        } else if (!pending_.empty()) {
            timeout();
        }
        return emit(keyCode(input, alt));
    }
    if (input < 0) return;
    const auto byte = static_cast<unsigned char>(input);
    if (pending_.empty()) return feedFreshByte(byte);
    if (pending_[0] == static_cast<char>(kEscByte)) return feedEscapeByte(byte);
    feedUtf8Byte(byte);
}

// Settles unfinished input: an escape sequence may still give a key, part of a UTF-8 character
// gives none.
void KeyDecoder::timeout() {
    if (pending_.empty()) return;
    if (pending_[0] == static_cast<char>(kEscByte)) return finishEscape(false);
    pending_.clear();
}

namespace {

// Curses answers a terminal that hung up as it answers a wait that found no
// key, at once and for ever; only the input itself tells the two apart: at
// its end it reports a hangup or error, or reads as ready with nothing in it.
bool inputEnded() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, 0) <= 0) return false;
    if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
    int waiting = 0;
    return (input.revents & POLLIN) && ::ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 &&
           waiting == 0;
}

}  // namespace

// No wait given means -1, which blocks. An empty answer is checked for the end of input before it
// is returned, because read tries again after one and could otherwise spin for ever on a dead
// terminal.
std::optional<int> CursesInput::get(std::optional<std::chrono::milliseconds> wait) {
    wtimeout(stdscr, wait ? static_cast<int>(wait->count()) : -1);
    const int input = wgetch(stdscr);
    if (input != ERR) return input;
    if (inputEnded()) endAsOnHangup();
    return std::nullopt;
}

// Returns the next key, or nothing once the time is up. The deadline is fixed at the start, so
// resizes and input that gives no key do not lengthen it.
std::optional<Key> TerminalKeys::read(std::optional<std::chrono::milliseconds> timeout) {
    using Clock = std::chrono::steady_clock;
    const bool limited = timeout.has_value();
    const auto deadline = Clock::now() + timeout.value_or(std::chrono::milliseconds(0));
    for (;;) {
        display_.refresh();
        if (auto key = decoder_.take()) {
            // Keys typed while only the enlarge message shows are thrown away, since the page they
            // would act on is not visible.
            if (!display_.tooSmall()) return key;
            continue;
        }
        std::optional<std::chrono::milliseconds> wait;
        if (decoder_.waiting()) {
            // This wait applies even when the deadline is nearer, so an Esc typed at the last
            // moment is still returned.
            wait = escapeWait_;
        } else if (limited) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // The cast drops fractions of a millisecond, so a wait can end just early; below, the
            // clock decides whether the time is up.
            wait = std::max(left, std::chrono::milliseconds(0));
        }
        const auto input = input_.get(wait);
        if (!input) {
            if (decoder_.waiting()) {
                decoder_.timeout();
                continue;
            }
            // No input: a wait for ever was interrupted, or the time is up.
            if (limited && Clock::now() >= deadline) return std::nullopt;
            continue;
        }
        if (*input == KEY_RESIZE) {
            // Handled before the decoder, where a resize code would cut off a sequence in
            // progress.
            display_.redrawAll();
            continue;
        }
        decoder_.feed(*input);
    }
}

}  // namespace reelkeep::platform
