#pragma once
// The field editor: every typed entry and menu selection of both programs
// passes through it. It shows a field, lets the operator type into it under
// the rules of the field's kind, and returns the typed text.
//
// Control flow. Enter accepts the entry. F1-F10 (when their context allows
// them) and Esc (when the Esc context is not 0) also end it, and the editor
// tells its caller which key did: the screen that set the key contexts
// handles its keys in one place, in a switch on EntryResult::keyClass (and
// EntryResult::context, the handler the screen chose for that key). Jumps
// that cross screens are the exceptions of common/jumps.h, thrown by the
// handlers, never by the editor. Ctrl-C and Ctrl-D go to the break screen
// and the operating-system command screen through EntryInterrupts; those
// leave by a jump, and should one come back the entry goes on.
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

#include <array>
#include <functional>
#include <string>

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
using KeyClass = int;
namespace key_class {
inline constexpr KeyClass kEnter = 0;  // accepted (also F2 while its context is 1)
inline constexpr KeyClass kF1 = 1;     // F1-F10 are 1-10
inline constexpr KeyClass kF10 = 10;
inline constexpr KeyClass kEsc = 11;
}  // namespace key_class
inline constexpr KeyClass functionKey(int number) {
    return number;
}

// What the caller sets before an entry. The editor keeps one request, and
// its values stay in force from one entry to the next until the caller
// changes them; the screens clear the key contexts when they are left.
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
    std::string initialText;
    // The handler group of Esc; 0 makes Esc an ordinary character.
    int escContext = 0;
    // F1-F10 (index 0-9): 0 refuses the key (bell), anything else ends the
    // entry with that key. F2 with context 1 acts as Enter instead.
    std::array<int, 10> keyContexts{};
    // Takes a typed double quote as an apostrophe; cleared by every Enter.
    bool quoteAsApostrophe = false;
    // Blanks written after the field when it is first shown, to wipe a
    // longer old value; back to 0 after every entry.
    int trailingBlanks = 0;
    // The screen's "moving backward" flag (the last move was to the previous
    // field), cleared when an entry is accepted; null when the screen has
    // none.
    bool* movingBackward = nullptr;

    int& keyContext(int key) { return keyContexts.at(key - 1); }
    int keyContext(int key) const { return keyContexts.at(key - 1); }
    void clearKeyContexts() { keyContexts.fill(0); }
};

struct EntryResult {
    // What was typed: after Enter the value (empty = nothing typed, the
    // caller keeps the old value); after a function key or Esc whatever had
    // been typed so far.
    std::string text;
    KeyClass keyClass = key_class::kEnter;
    // The context of the key that ended the entry (Esc or F1-F10), 0 after
    // Enter: it names the handler the screen chose for the key.
    int context = 0;

    bool accepted() const { return keyClass == key_class::kEnter; }
    bool esc() const { return keyClass == key_class::kEsc; }
    bool functionKey(int number) const { return keyClass == number; }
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

    EntryRequest& request() { return request_; }
    const EntryRequest& request() const { return request_; }
    void setInterrupts(EntryInterrupts interrupts) { interrupts_ = std::move(interrupts); }

    // Runs one entry with the current request.
    EntryResult edit();

    // Without waiting, takes one key if one was typed: a digit 1 up to
    // largest is a selection, Esc is Esc, anything else is dropped.
    TypedAhead typedAheadSelection(int largest);

  private:
    Frame& frame_;
    EntryRequest request_;
    EntryInterrupts interrupts_;
};

}  // namespace reelkeep::common
