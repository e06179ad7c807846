#pragma once
// The field editor: every typed entry and menu selection of both programs
// passes through it. It shows a field, lets the operator type into it under
// the rules of the field's kind, and returns the typed text.
//
// Control flow. Each entry is one call with its whole request: nothing of
// one entry carries over into the next. Enter accepts the entry. The
// request names the other keys that end it (any of F1-F10, and Esc), and
// the editor tells its caller which key did: the screen handles its keys in
// one place, in a switch on EntryResult::keyClass (the forms through the
// form loop of common/form_loop.h). Jumps that cross screens are the exceptions
// of common/jumps.h, thrown by the handlers, never by the editor. Ctrl-C
// and Ctrl-D go to the break screen and the operating-system command screen
// through EntryInterrupts; those leave by a jump, and should one come back
// the entry goes on.
//
// Cursor keys. Up and Down act as F1 and F2, PgUp and PgDn as F3 and F4,
// wherever the request lets those function keys work (F2 acting as Enter
// too); elsewhere they ring the bell like the function key would.
//
// Waits (see common/waits.h for the whole mapping):
//   - a limit message ("TOO LARGE!", "TOO SMALL!") stays until a key is
//     typed, at most kLimitMessageWait (1200 ms, for the 700 polls it was);
//     the key wipes it and is handled as if just typed; when nobody types,
//     a program whose differences say so also discards what was typed
//     ahead;
//   - between keys the editor polls the keyboard every kIdlePoll (10 ms);
//     after the block's idle poll limit of empty polls in a row it waits for
//     a key instead (limit 0: it keeps polling); whatever key ends that
//     wait is taken, a function key too.
//
// Macros. Alt-1 ... Alt-0 type the block's macro texts 1-10 in front of
// whatever was typed ahead. In a macro text, codes 201-210 stand for F1-F10
// and 211-220 for Alt-1 ... Alt-0 (another macro, played in its place). A
// macro is never played inside itself, directly or through another one: it
// would type for ever; the bell marks the reference left out.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "common/frame.h"
#include "platform/keyboard.h"

namespace reelkeep::common {

enum class FieldKind {
    Text = 1,         // any character but codes 0 and 9
    YesNo = 2,        // "Y" or "N" ("y", "1" / "n", "2"), then Enter
    Date = 3,         // digits and "-" (other separators become "-"), 10 long
    WholeNumber = 4,  // digits, "-" first, within smallest..largest
    Decimal = 5,      // as WholeNumber, with one "."
    Selection = 6,    // one digit 1 up to largest, taken at once (menus)
    YesNoAtOnce = 7,  // as YesNo, taken at once
};

// The key that ended an entry.
enum class KeyClass { Enter, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, Esc };

// F1-F10 by number 1-10.
constexpr KeyClass functionKey(int number) {
    return static_cast<KeyClass>(number);
}

// A set of the keys that may end an entry besides Enter: F1-F10 and Esc.
class EndingKeys {
  public:
    constexpr EndingKeys() = default;
    constexpr EndingKeys(std::initializer_list<KeyClass> keys) {
        for (KeyClass key : keys) add(key);
    }
    constexpr bool has(KeyClass key) const { return (bits_ & bit(key)) != 0; }
    constexpr void add(KeyClass key) { bits_ |= bit(key); }

  private:
    static constexpr std::uint16_t bit(KeyClass key) {
        return static_cast<std::uint16_t>(1U << static_cast<unsigned>(key));
    }
    std::uint16_t bits_ = 0;
};

// Everything one entry needs.
struct EntryRequest {
    FieldKind kind = FieldKind::Text;
    // Where the field's first column is (the block cursor stands there).
    // A selection is always read at row 24, column 21, after the prompt
    // "Enter Selection -> ( )".
    int row = 1;
    int column = 1;
    // At most this many characters; a yes/no field always takes 1 and a
    // date 10.
    int length = 1;
    // Value range of the numeric kinds and the selection (largest only).
    double smallest = 0;
    double largest = 0;
    // The field's current value, shown when the entry starts; its trailing
    // blanks are dropped and it is cut to the field length.
    std::string initialText{};
    // The keys besides Enter that end the entry. A function key not among
    // them is refused with the bell; Esc not among them is an ordinary
    // character, judged by the field kind.
    EndingKeys endingKeys{};
    // F2 accepts the entry as Enter does (the forms' "cursor down").
    bool f2AsEnter = false;
    // Takes a typed double quote as an apostrophe.
    bool quoteAsApostrophe = false;
    // Blanks written after the field when it is first shown, to wipe a
    // longer old value.
    int trailingBlanks = 0;
    // The screen's "moving backward" flag (the last move was to the previous
    // field), cleared when an entry is accepted; null when the screen has
    // none.
    bool* movingBackward = nullptr;
};

struct EntryResult {
    // What was typed: after Enter the value (empty = nothing typed, the
    // caller keeps the old value); after a function key or Esc whatever had
    // been typed so far.
    std::string text;
    KeyClass keyClass = KeyClass::Enter;

    bool accepted() const { return keyClass == KeyClass::Enter; }
    bool esc() const { return keyClass == KeyClass::Esc; }
    bool functionKey(int number) const { return keyClass == common::functionKey(number); }
};

// Where Ctrl-C and Ctrl-D lead. Each is expected to leave by a jump; an
// empty one rings the bell instead.
struct EntryInterrupts {
    std::function<void()> breakScreen;
    std::function<void()> commandScreen;
};

// What a selection typed ahead (while a menu was painting) turned out to be.
struct TypedAhead {
    enum class Kind { None = 0, Selection = 1, Esc = 2 };
    Kind kind = Kind::None;
    std::string selection;  // the digit, for Kind::Selection
};

class FieldEditor {
  public:
    // Ctrl-C leads to the break screen and Ctrl-D to the operating-system
    // command screen of common/prompts.h unless the interrupts are replaced.
    explicit FieldEditor(Frame& frame);

    void setInterrupts(EntryInterrupts interrupts) { interrupts_ = std::move(interrupts); }

    // Runs one entry.
    EntryResult edit(const EntryRequest& request);

    // Without waiting, takes one key if one was typed: a digit 1 up to
    // largest is a selection, Esc is Esc, anything else is dropped.
    TypedAhead typedAheadSelection(int largest);

  private:
    Frame& frame_;
    EntryInterrupts interrupts_;
};

// An answer that comes from elsewhere than the keyboard (a file of answers
// for a run without the screen) meets the rules of the entry it stands for:
// its characters as if typed one by one into the field, then Enter. The text
// the entry would return, or why it refuses it ("TOO LARGE!", "TOO SMALL!" or
// the character it refuses).
struct TypedEntry {
    std::optional<std::string> text;
    std::string refusal;
};
TypedEntry typeWithoutScreen(const EntryRequest& request, const ProgramDifferences& differences,
                             std::string_view text);

}  // namespace reelkeep::common
