#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "curses_screen.h"
#include "key_printing.h"
#include "platform/curses_wide.h"
#include "platform/terminal_display.h"
#include "platform/video.h"

namespace reelkeep::platform {

namespace {

// The keys a burst of terminal bytes gives once the input has gone quiet.
std::vector<Key> decode(std::string_view bytes) {
    KeyDecoder decoder;
    std::vector<Key> keys;
    for (char byte : bytes) decoder.feed(static_cast<unsigned char>(byte));
    decoder.timeout();
    while (auto key = decoder.take()) keys.push_back(*key);
    return keys;
}

std::vector<Key> decodeCodes(const std::vector<int>& codes) {
    KeyDecoder decoder;
    std::vector<Key> keys;
    for (int code : codes) decoder.feed(code);
    decoder.timeout();
    while (auto key = decoder.take()) keys.push_back(*key);
    return keys;
}

Key ext(int scanCode) {
    return Key{0, static_cast<std::uint8_t>(scanCode)};
}
Key chr(int code) {
    return Key{static_cast<std::uint8_t>(code), 0};
}

struct Case {
    const char* what;
    std::string bytes;
    std::vector<Key> keys;
};

void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
}

TEST(KeyDecoder, FunctionKeysInEveryTerminalsForm) {
    expectCases({
        {"xterm and tmux F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
        {"VT220 F1-F5",
         "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
         {ext(59), ext(60), ext(61), ext(62), ext(63)}},
        {"F6-F10 skip 16",
         "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         {ext(64), ext(65), ext(66), ext(67), ext(68)}},
        {"Linux console F1-F5",
         "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
         {ext(59), ext(60), ext(61), ext(62), ext(63)}},
        {"F11 F12", "\x1b[23~\x1b[24~", {ext(133), ext(134)}},
        {"Shift-F1, Ctrl-F5, Alt-F10, Ctrl-Alt-F2",
         "\x1b[1;2P\x1b[15;5~\x1b[21;3~\x1b[12;7~",
         {ext(84), ext(98), ext(113), ext(105)}},
    });
}

TEST(KeyDecoder, CursorAndEditingKeys) {
    expectCases({
        {"arrows, normal mode", "\x1b[A\x1b[B\x1b[D\x1b[C", {ext(72), ext(80), ext(75), ext(77)}},
        {"arrows, application mode",
         "\x1bOA\x1bOB\x1bOD\x1bOC",
         {ext(72), ext(80), ext(75), ext(77)}},
        {"Home and End forms",
         "\x1b[H\x1bOH\x1b[1~\x1b[7~\x1b[F\x1bOF\x1b[4~\x1b[8~",
         {ext(71), ext(71), ext(71), ext(71), ext(79), ext(79), ext(79), ext(79)}},
        {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {ext(82), ext(83), ext(73), ext(81)}},
        {"Ctrl-Left, Alt-Up, Shift-Right",
         "\x1b[1;5D\x1b[1;3A\x1b[1;2C",
         {ext(115), ext(152), ext(77)}},
        {"Shift-Tab", "\x1b[Z", {ext(15)}},
        {"keypad in application mode",
         "\x1bOq\x1bOp\x1bOn\x1bOM\x1bOk",
         {chr('1'), chr('0'), chr('.'), chr(13), chr('+')}},
    });
}

TEST(KeyDecoder, EscAltAndControlCharacters) {
    expectCases({
        {"Esc alone", "\x1b", {chr(27)}},
        {"Esc twice", "\x1b\x1b", {chr(27), chr(27)}},
        {"Alt-1 .. Alt-0",
         "\x1b"
         "1\x1b"
         "5\x1b"
         "9\x1b"
         "0",
         {ext(120), ext(124), ext(128), ext(129)}},
        {"Alt letters either case, Alt-minus",
         "\x1bq\x1b"
         "A\x1bm\x1b-",
         {ext(16), ext(30), ext(50), ext(130)}},
        {"Esc then an arrow", "\x1b\x1b[A", {chr(27), ext(72)}},
        {"Ctrl-C Ctrl-D Ctrl-S Ctrl-Z", "\x03\x04\x13\x1a", {chr(3), chr(4), chr(19), chr(26)}},
        {"Enter as CR and LF", "\r\n", {chr(13), chr(13)}},
        {"Tab and both Backspaces", "\t\x08\x7f", {chr(9), chr(8), chr(8)}},
        {"NUL is the PC's Ctrl-2", std::string(1, '\0'), {ext(3)}},
        {"text", "Ab 1", {chr('A'), chr('b'), chr(' '), chr('1')}},
    });
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
    expectCases({
        {"mouse report", "\x1b[<0;12;5Mx", {chr('x')}},
        {"private mode answer", "\x1b[?1;2cx", {chr('x')}},
        {"unknown tilde key", "\x1b[99~x", {chr('x')}},
        {"Alt with a sign the PC has no code for", "\x1b!x", {chr('x')}},
        {"sequence broken by a control byte", "\x1b[1\x03", {}},
        {"sequence cut short", "\x1b[1;", {}},
        {"introducer alone is Alt-[", "\x1b[", {ext(26)}},
    });
}

TEST(KeyDecoder, Utf8TextBecomesCp437) {
    expectCases({
        {"accented letters", "\xc3\xa9\xc3\x91", {chr(130), chr(165)}},
        {"box line and block", "\xe2\x95\x90\xe2\x96\x88", {chr(205), chr(219)}},
        {"no CP437 code: euro, emoji", "\xe2\x82\xac\xf0\x9f\x98\x80x", {chr('x')}},
        {"broken character then text", "\xc3x", {chr('x')}},
        {"overlong encoding of a slash", "\xc0\xaf\xe0\x80\xafx", {chr('x')}},
        {"character cut off at the end", "\xe2\x95", {}},
    });
}

TEST(KeyDecoder, CursesKeyCodes) {
    struct CodeCase {
        const char* what;
        std::vector<int> codes;
        std::vector<Key> keys;
    };
    for (const CodeCase& c : std::vector<CodeCase>{
             {"F1 F10 F12", {KEY_F(1), KEY_F(10), KEY_F(12)}, {ext(59), ext(68), ext(134)}},
             {"terminfo's shifted F keys",
              {KEY_F(13), KEY_F(25), KEY_F(49)},
              {ext(84), ext(94), ext(104)}},
             {"navigation",
              {KEY_UP, KEY_NPAGE, KEY_DC, KEY_IC, KEY_HOME, KEY_END},
              {ext(72), ext(81), ext(83), ext(82), ext(71), ext(79)}},
             {"VT220 Find and Select", {KEY_FIND, KEY_SELECT}, {ext(71), ext(79)}},
             {"Backspace, keypad Enter, Shift-Tab",
              {KEY_BACKSPACE, KEY_ENTER, KEY_BTAB},
              {chr(8), chr(13), ext(15)}},
             {"Esc before a decoded key is Alt",
              {27, KEY_LEFT, 27, KEY_F(2)},
              {ext(155), ext(105)}},
             {"unknown code", {KEY_MOUSE, 'x'}, {chr('x')}},
         }) {
        EXPECT_EQ(decodeCodes(c.codes), c.keys) << c.what;
    }
}

TEST(KeyDecoder, WaitsOnlyWhileASequenceIsOpen) {
    KeyDecoder decoder;
    decoder.feed('\x1b');
    EXPECT_TRUE(decoder.waiting());
    EXPECT_FALSE(decoder.take());
    decoder.feed('[');
    decoder.feed('A');
    EXPECT_FALSE(decoder.waiting());
    EXPECT_EQ(decoder.take(), ext(72));
    decoder.feed(0xe2);
    EXPECT_TRUE(decoder.waiting());
    decoder.timeout();
    EXPECT_FALSE(decoder.waiting());
    EXPECT_FALSE(decoder.take());
}

// Terminal input as it comes over a link: each byte at its moment, on a
// clock of its own that only the waits move, so no test waits itself.
class LinkInput final : public TerminalInput {
  public:
    struct Arrival {
        int atMs;
        char byte;
    };
    explicit LinkInput(std::vector<Arrival> arrivals)
        : arrivals_(arrivals.begin(), arrivals.end()) {}

    std::optional<int> get(std::optional<std::chrono::milliseconds> wait) override {
        if (arrivals_.empty()) throw std::logic_error("read past the last byte");
        const Arrival next = arrivals_.front();
        if (wait && next.atMs > nowMs_ + wait->count()) {
            nowMs_ += static_cast<int>(wait->count());
            return std::nullopt;
        }
        nowMs_ = std::max(nowMs_, next.atMs);
        arrivals_.pop_front();
        return static_cast<unsigned char>(next.byte);
    }

    // The link's clock: the last byte's arrival, or the end of the last wait.
    int nowMs() const { return nowMs_; }

  private:
    std::deque<Arrival> arrivals_;
    int nowMs_ = 0;
};

TEST(TerminalKeys, ASequenceSplitWithinTheEscapeWaitIsOneKey) {
    struct Case {
        const char* what;
        std::chrono::milliseconds escapeWait;
        int pauseMs;  // between the ESC of F1 and its "OP"
        std::vector<Key> keys;
    };
    using std::chrono::milliseconds;
    const Case cases[] = {
        {"a slow link within the default wait", kDefaultEscapeWait, 60, {ext(59)}},
        {"a wait too short for the link", milliseconds(25), 60, {chr(27), chr('O'), chr('P')}},
        {"Esc, then O and P typed later", kDefaultEscapeWait, 150, {chr(27), chr('O'), chr('P')}},
    };
    CursesScreen screen("xterm-256color", 25, 80);
    Video video;
    TerminalDisplay display(video, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The x typed a second later ends the keys to read.
        LinkInput input({{0, '\x1b'}, {c.pauseMs, 'O'}, {c.pauseMs, 'P'}, {1000, 'x'}});
        TerminalKeys keys(display, input, c.escapeWait);
        std::vector<Key> read;
        for (Key key = keys.read(std::nullopt).value(); key != chr('x');
             key = keys.read(std::nullopt).value())
            read.push_back(key);
        EXPECT_EQ(read, c.keys);
    }
}

// Esc is told from the start of a sequence by one escape wait after its
// ESC, and a key that starts no sequence answers the moment it comes.
TEST(TerminalKeys, EscAnswersAfterOneEscapeWaitAndOtherKeysAtOnce) {
    struct Case {
        const char* what;
        char byte;
        std::chrono::milliseconds escapeWait;
        Key key;
        int answeredAtMs;
    };
    using std::chrono::milliseconds;
    const Case cases[] = {
        {"Esc with the default wait", '\x1b', kDefaultEscapeWait, chr(27), 100},
        {"Esc with a short wait", '\x1b', milliseconds(25), chr(27), 25},
        {"Esc with a long wait", '\x1b', milliseconds(250), chr(27), 250},
        {"a letter", 'a', kDefaultEscapeWait, chr('a'), 0},
        {"Enter", '\r', kDefaultEscapeWait, chr(13), 0},
    };
    CursesScreen screen("xterm-256color", 25, 80);
    Video video;
    TerminalDisplay display(video, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkInput input({{0, c.byte}, {1000, 'x'}});
        TerminalKeys keys(display, input, c.escapeWait);
        EXPECT_EQ(keys.read(std::nullopt), c.key);
        EXPECT_EQ(input.nowMs(), c.answeredAtMs);
    }
}

}  // namespace
}  // namespace reelkeep::platform
