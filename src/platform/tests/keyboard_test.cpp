/*
 * Tests how a keyboard merges keys queued by the program with keys read from a source, and how
 * Caps Lock and the letters setting change what was typed. The tests fill a source by hand and
 * drain the keyboard until it has nothing left, then compare the keys in order of arrival.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "key_printing.h"

namespace reelkeep::platform {

namespace {

// What the user has typed so far; a read of an empty source finds nothing.
class TypedKeys final : public KeySource {
  public:
    // The time limit is ignored: an empty source answers at once, so a read never sleeps.
    std::optional<Key> read(std::optional<std::chrono::milliseconds>) override {
        if (typed.empty()) return std::nullopt;
        const Key key = typed.front();
        typed.pop_front();
        return key;
    }
    // Public so that a test can type more keys while a keyboard is already reading from this
    // source.
    std::deque<Key> typed;
};

// Makes one key of each byte, so an accented letter such as \x82 is a single key.
std::vector<Key> keys(const std::string& text) {
    std::vector<Key> out;
    for (char c : text) out.push_back(character(c));
    return out;
}

// Stops at the first poll that finds nothing, so the source has to run dry.
std::vector<Key> pollAll(Keyboard& keyboard) {
    std::vector<Key> out;
    while (auto key = keyboard.poll()) out.push_back(*key);
    return out;
}

TEST(Keyboard, CapsLockTurnsTypedLettersAsTheLettersSettingSays) {
    struct Case {
        Letters letters;
        bool capsLock;
        std::string typed;
        std::string arrives;
    };
    // Capitals only raises letters, while CapsLock turns them both ways: "Newcomb" arrives as
    // "NEWCOMB" under the first and as "nEWCOMB" under the second. Digits, blanks and the hyphen
    // stay the same.
    const Case cases[] = {
        {Letters::Capitals, true, "Newcomb 12-b", "NEWCOMB 12-B"},
        {Letters::CapsLock, true, "Newcomb 12-b", "nEWCOMB 12-B"},
        {Letters::AsTyped, true, "Newcomb 12-b", "Newcomb 12-b"},
        // With Caps Lock off (a command line, the key test) letters always
        // arrive as typed.
        {Letters::Capitals, false, "Newcomb 12-b", "Newcomb 12-b"},
        {Letters::CapsLock, false, "Newcomb 12-b", "Newcomb 12-b"},
        // Accented letters are CP437 codes above 127 and stay as they are.
        {Letters::Capitals, true, "\x82\x90", "\x82\x90"},
        {Letters::CapsLock, true, "\x82\x90", "\x82\x90"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " letters " << static_cast<int>(c.letters)
                                        << " Caps Lock " << c.capsLock);
        TypedKeys source;
        for (Key key : keys(c.typed)) source.typed.push_back(key);
        // A function key behind the letters shows that keys without a character pass unchanged
        // under each setting.
        source.typed.push_back(functionKey(1));
        Keyboard keyboard(source);
        keyboard.setLetters(c.letters);
        keyboard.setCapsLock(c.capsLock);
        std::vector<Key> expected = keys(c.arrives);
        expected.push_back(functionKey(1));
        EXPECT_EQ(pollAll(keyboard), expected);
    }
}

TEST(Keyboard, QueuedKeysComeFirstAndAsTheyWereQueued) {
    // A macro's keys are what the macro says, whatever Caps Lock does to the
    // user's own typing behind them.
    TypedKeys source;
    source.typed = {character('x')};
    Keyboard keyboard(source);
    keyboard.setCapsLock(true);
    keyboard.queueInFront({character('A'), character('b')});
    // A later batch goes ahead of an earlier one, while the keys inside a batch keep their order:
    // F3, then A and b, then the typed x. Only that x is turned into a capital.
    keyboard.queueInFront({functionKey(3)});
    EXPECT_EQ(pollAll(keyboard),
              (std::vector<Key>{functionKey(3), character('A'), character('b'), character('X')}));
}

TEST(Keyboard, FlushDropsQueuedAndTypedAheadKeys) {
    TypedKeys source;
    source.typed = {character('1'), character('2')};
    Keyboard keyboard(source);
    keyboard.queueInFront({character('Q')});
    keyboard.flush();
    EXPECT_EQ(keyboard.poll(), std::nullopt);
    // Flushing drops what is waiting at that moment; a key typed afterwards still arrives.
    source.typed.push_back(character('3'));
    EXPECT_EQ(keyboard.wait(), character('3'));
}

TEST(NamedKeys, FunctionAndAltDigitNumbersCoverOnlyTheirOwnKeys) {
    struct Case {
        const char* what;
        Key key;
        int function;
        int altDigit;
    };
    // Both numberings start at 1, which leaves 0 to mean that the key is not of that kind. Alt-0
    // therefore counts as 10. A key with a character code is no function key even when its scan
    // code matches, as with ';' and 59.
    const Case cases[] = {
        {"F1", functionKey(1), 1, 0},
        {"F10", functionKey(10), 10, 0},
        {"Shift-F1 is no F1", Key{0, 84}, 0, 0},
        {"F11", Key{0, 133}, 0, 0},
        {"Alt-1", altDigitKey(1), 0, 1},
        {"Alt-0", altDigitKey(10), 0, 10},
        {"Alt-minus", Key{0, 130}, 0, 0},
        {"the character with F1's scan code", Key{';', 59}, 0, 0},
        {"Home", kHome, 0, 0},
        {"Esc", kEsc, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(functionKeyNumber(c.key), c.function) << c.what;
        EXPECT_EQ(altDigitNumber(c.key), c.altDigit) << c.what;
    }
}

}  // namespace
}  // namespace reelkeep::platform
