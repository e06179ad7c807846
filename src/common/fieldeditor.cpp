#include "common/fieldeditor.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string_view>

#include "common/prompts.h"
#include "common/screen.h"
#include "common/waits.h"
#include "data/number_text.h"
#include "platform/glyphs.h"

namespace reelkeep::common {

namespace {

namespace glyph = platform::glyph;

using platform::Key;

// Shows the free places of a field.
constexpr std::string_view kTooLarge = "TOO LARGE!";
constexpr std::string_view kTooSmall = "TOO SMALL!";
constexpr int kMessageColumn = 68;
constexpr std::string_view kSelectionPrompt = "Enter Selection -> ( )";
constexpr int kSelectionRow = 24;
constexpr int kSelectionColumn = 21;
constexpr int kDateLength = 10;

// Macro text codes of the keys without a character.
constexpr int kMacroFunctionKeys = 200;  // 201-210: F1-F10
constexpr int kMacroAltKeys = 210;       // 211-220: Alt-1 ... Alt-0
constexpr int kMacros = 10;
constexpr int kFunctionKeys = 10;

// The initial text as the field shows it: cut at its first run of blanks as
// long as the program's longest field (which drops every trailing blank of
// a field), then to the field length.
std::string shownInitialText(const std::string& text, const ProgramDifferences& program,
                             int length) {
    const std::string run(static_cast<std::size_t>(program.blankRunEndingInitialText), ' ');
    std::string shown = text + run;
    shown.resize(shown.find(run));
    if (static_cast<int>(shown.size()) > length) shown.resize(static_cast<std::size_t>(length));
    return shown;
}

// The keys a macro types, other macros it names played in their place. A
// macro named inside itself (directly or through another) would type for
// ever, so that reference is dropped with the bell.
void expandMacro(const HandOffBlock& block, int number, std::array<bool, kMacros + 1>& playing,
                 std::deque<Key>& keys, int& refused) {
    playing[number] = true;
    for (char ch : block.macros[number]) {
        const auto c = static_cast<unsigned char>(ch);
        if (c > kMacroFunctionKeys && c <= kMacroFunctionKeys + kFunctionKeys) {
            keys.push_back(platform::functionKey(c - kMacroFunctionKeys));
        } else if (c > kMacroAltKeys && c <= kMacroAltKeys + kMacros) {
            const int inner = c - kMacroAltKeys;
            if (playing[inner]) {
                ++refused;
            } else if (block.macros[inner].empty()) {
                // Left as the key: reading it rings the bell, as typing it would.
                keys.push_back(platform::altDigitKey(inner));
            } else {
                expandMacro(block, inner, playing, keys, refused);
            }
        } else {
            keys.push_back(platform::character(static_cast<char>(c)));
        }
    }
    playing[number] = false;
}

// The function key an extended key acts as, 0 for none. The key bar labels
// F1 and F2 "CURSOR" with arrows and F3 and F4 "PAGE", so Up and Down act as
// F1 and F2 and PgUp and PgDn as F3 and F4.
int actingFunctionKey(Key key) {
    if (key == platform::kUp) return 1;
    if (key == platform::kDown) return 2;
    if (key == platform::kPageUp) return 3;
    if (key == platform::kPageDown) return 4;
    return platform::functionKeyNumber(key);
}

// The verdict of the field kind on a typed character.
enum class Verdict { Take, Bell, TooLarge };
struct Check {
    Verdict verdict;
    char taken = 0;
};

// How many characters the entry takes: a yes/no field always 1, a date 10.
int entryLength(const EntryRequest& request) {
    if (request.kind == FieldKind::YesNo || request.kind == FieldKind::YesNoAtOnce) return 1;
    if (request.kind == FieldKind::Date) return kDateLength;
    return std::max(request.length, 0);
}

Check dateCharacterCheck(char c, bool full, const ProgramDifferences& differences) {
    if (full) return {Verdict::TooLarge};
    if (std::string_view("./+'`=[]*").find(c) != std::string_view::npos) c = '-';
    if (c == ' ') return {Verdict::Take, differences.dateBlankBecomesDash ? '-' : ' '};
    if (data::isDigit(c) || c == '-') return {Verdict::Take, c};
    return {Verdict::Bell};
}

// Whether the field kind takes c after what has been typed, and as what.
Check characterCheck(const EntryRequest& request, int length, const ProgramDifferences& differences,
                     const std::string& typed, char c) {
    const int position = static_cast<int>(typed.size()) + 1;
    const bool full = position > length;
    switch (request.kind) {
        case FieldKind::Text:
            if (full) return {Verdict::TooLarge};
            return {Verdict::Take, c};
        case FieldKind::WholeNumber:
        case FieldKind::Decimal:
            if (full || data::readNumber(typed + c) > request.largest) return {Verdict::TooLarge};
            if (data::isDigit(c) || (c == '-' && position == 1)) return {Verdict::Take, c};
            if (c == '.' && request.kind == FieldKind::Decimal &&
                typed.find('.') == std::string::npos)
                return {Verdict::Take, c};
            return {Verdict::Bell};
        case FieldKind::Date:
            return dateCharacterCheck(c, full, differences);
        case FieldKind::YesNo:
        case FieldKind::YesNoAtOnce:
            if (full) return {Verdict::TooLarge};
            if (c == 'y' || c == '1') c = 'Y';
            if (c == 'n' || c == '2') c = 'N';
            if (c == 'Y' || c == 'N') return {Verdict::Take, c};
            return {Verdict::Bell};
        case FieldKind::Selection:
            if (data::readNumber(std::string(1, c)) > request.largest) return {Verdict::TooLarge};
            if (c >= '1' && c <= '9') return {Verdict::Take, c};
            return {Verdict::Bell};
    }
    return {Verdict::Bell};
}

// A numeric entry below its smallest value is refused when Enter ends it.
bool belowSmallest(const EntryRequest& request, const std::string& typed) {
    const bool numeric = request.kind >= FieldKind::WholeNumber;
    return numeric && !typed.empty() && data::readNumber(typed) < request.smallest;
}

// One entry, from showing the field to the key that ends it.
class Entry {
  public:
    Entry(Frame& frame, const EntryRequest& request, const EntryInterrupts& interrupts)
        : frame_(frame), video_(frame.console.video), request_(request), interrupts_(interrupts) {}

    EntryResult run() {
        start();
        for (;;) {
            if (auto result = handle(nextKey())) return *result;
        }
    }

  private:
    void start() {
        kind_ = request_.kind;
        length_ = entryLength(request_);
        row_ = request_.row;
        column_ = request_.column;
        if (kind_ == FieldKind::Selection) {
            video_.put(0, kSelectionRow, 1, kSelectionPrompt, video_.currentAttribute());
            row_ = kSelectionRow;
            column_ = kSelectionColumn;
        } else {
            initial_ = shownInitialText(request_.initialText, frame_.differences, length_);
            display_ = initial_ + std::string(static_cast<std::size_t>(length_) - initial_.size(),
                                              glyph::kFillerBar);
        }
        write(column_, cursorText(frame_.block), pair::kCursor);
        write(column_ + 1, display_, pair::kEditing);
        if (kind_ != FieldKind::Selection && request_.trailingBlanks > 0)
            write(column_ + 1 + length_,
                  std::string(static_cast<std::size_t>(request_.trailingBlanks), ' '),
                  pair::kValue);
        setPair(frame_, pair::kValue);
    }

    // The next key: one the limit message's wait caught, else (a yes/no
    // field taken at once that has its character) Enter, else one from the
    // keyboard, polled for until the idle poll limit, then waited for.
    Key nextKey() {
        if (pending_) {
            const Key key = *pending_;
            pending_.reset();
            return key;
        }
        if (kind_ == FieldKind::YesNoAtOnce && typed_.size() == 1) return platform::kEnter;
        auto& keyboard = frame_.console.keyboard;
        const double limit = frame_.block.idlePollLimit;
        for (long idle = 0;;) {
            if (auto key = keyboard.waitFor(kIdlePoll)) return *key;
            if (limit != 0 && ++idle > limit) return keyboard.wait();
        }
    }

    std::optional<EntryResult> handle(Key key) {
        if (key.extended()) return handleExtended(key);
        if (key == platform::kTab) {
            bell(frame_);
        } else if (key == platform::kCtrlD) {
            interrupt(interrupts_.commandScreen);
        } else if (key == platform::kCtrlC) {
            interrupt(interrupts_.breakScreen);
        } else if (key == platform::kEnter) {
            return enter();
        } else if (key == platform::kBackspace) {
            backspace();
        } else if (key == platform::kEsc && request_.endingKeys.has(KeyClass::Esc)) {
            return EntryResult{typed_, KeyClass::Esc};
        } else {
            char c = static_cast<char>(key.code);
            if (request_.quoteAsApostrophe && c == '"') c = '\'';
            return typeCharacter(c);
        }
        return std::nullopt;
    }

    std::optional<EntryResult> handleExtended(Key key) {
        const int function = actingFunctionKey(key);
        if (key == platform::kLeft) {
            backspace();
        } else if (key == platform::kRight) {
            // Copies the old value forward, one character per press.
            const std::size_t at = typed_.size();
            return typeCharacter(at < initial_.size() ? initial_[at] : ' ');
        } else if (function == 2 && request_.f2AsEnter) {
            return enter();
        } else if (const int macro = platform::altDigitNumber(key); macro != 0) {
            playMacro(macro);
        } else if (function != 0 && request_.endingKeys.has(functionKey(function))) {
            return EntryResult{typed_, functionKey(function)};
        } else {
            bell(frame_);
        }
        return std::nullopt;
    }

    std::optional<EntryResult> typeCharacter(char c) {
        const Check check = checkCharacter(c);
        switch (check.verdict) {
            case Verdict::Bell:
                bell(frame_);
                return std::nullopt;
            case Verdict::TooLarge:
                limitMessage(kTooLarge);
                return std::nullopt;
            case Verdict::Take:
                break;
        }
        if (kind_ == FieldKind::Selection) {
            typed_.assign(1, check.taken);
            return accept();
        }
        take(check.taken);
        return std::nullopt;
    }

    Check checkCharacter(char c) const {
        return characterCheck(request_, length_, frame_.differences, typed_, c);
    }

    void take(char c) {
        typed_.push_back(c);
        write(column_, typed_, pair::kEditing);
        write(column_ + static_cast<int>(typed_.size()), cursorText(frame_.block), pair::kCursor);
        setPair(frame_, pair::kValue);
    }

    void backspace() {
        if (typed_.empty()) {
            if (frame_.differences.backspaceAtStartBeeps)
                beep(frame_);
            else
                bell(frame_);
            return;
        }
        typed_.pop_back();
        redraw();
    }

    // The typed text, the cursor, and the initial display from the cursor's
    // place on, so what was there before shows again under a freed place.
    void redraw() {
        const auto typed = static_cast<int>(typed_.size());
        write(column_, typed_, pair::kEditing);
        write(column_ + typed, cursorText(frame_.block), pair::kCursor);
        if (typed < static_cast<int>(display_.size()))
            write(column_ + typed + 1, display_.substr(static_cast<std::size_t>(typed)),
                  pair::kEditing);
        setPair(frame_, pair::kValue);
    }

    std::optional<EntryResult> enter() {
        if (belowSmallest(request_, typed_)) {
            limitMessage(kTooSmall);
            return std::nullopt;
        }
        return accept();
    }

    EntryResult accept() {
        video_.put(0, row_, column_, typed_ + ' ', video_.currentAttribute());
        if (request_.movingBackward) *request_.movingBackward = false;
        return EntryResult{typed_, KeyClass::Enter};
    }

    // Shows the message until a key comes, which is then handled as if just
    // typed; when none comes, some programs also drop whatever was typed
    // ahead.
    void limitMessage(std::string_view message) {
        bell(frame_);
        const int row = frame_.differences.limitMessageRow;
        video_.put(0, row, kMessageColumn, message, frame_.block.attribute(attr::kCursor));
        setPair(frame_, pair::kValue);
        auto& keyboard = frame_.console.keyboard;
        pending_ = keyboard.waitFor(kLimitMessageWait);
        video_.put(0, row, kMessageColumn, std::string(message.size(), ' '),
                   video_.currentAttribute());
        if (!pending_ && frame_.differences.limitMessageDropsTypeAhead) keyboard.flush();
    }

    void playMacro(int number) {
        if (frame_.block.macros[number].empty()) {
            bell(frame_);
            return;
        }
        std::array<bool, kMacros + 1> playing{};
        std::deque<Key> keys;
        int refused = 0;
        expandMacro(frame_.block, number, playing, keys, refused);
        if (refused > 0) bell(frame_);
        frame_.console.keyboard.queueInFront(keys);
    }

    // The break and command screens leave by a jump; should one come back,
    // the field is shown again and the entry goes on.
    void interrupt(const std::function<void()>& screen) {
        if (!screen) {
            bell(frame_);
            return;
        }
        screen();
        redraw();
    }

    // Writes at the field's row in a colour pair, leaving the text cursor
    // after it; the field may hold any code, so it goes straight to the cells.
    void write(int column, std::string_view text, int colourPair) {
        video_.put(0, row_, column, text, pairAttribute(frame_.block, colourPair));
        video_.locate(row_, std::min(column + static_cast<int>(text.size()), platform::kColumns));
    }

    Frame& frame_;
    platform::Video& video_;
    const EntryRequest& request_;
    const EntryInterrupts& interrupts_;

    FieldKind kind_ = FieldKind::Text;
    int length_ = 0;
    int row_ = 1;
    int column_ = 1;
    std::string initial_;
    std::string display_;
    std::string typed_;
    std::optional<Key> pending_;
};

}  // namespace

FieldEditor::FieldEditor(Frame& frame) : frame_(frame) {
    interrupts_.breakScreen = [&frame] { breakScreen(frame); };
    interrupts_.commandScreen = [&frame] { dosFunctionScreen(frame); };
}

EntryResult FieldEditor::edit(const EntryRequest& request) {
    return Entry(frame_, request, interrupts_).run();
}

TypedAhead FieldEditor::typedAheadSelection(int largest) {
    const auto key = frame_.console.keyboard.poll();
    if (!key || key->extended()) return {};
    if (*key == platform::kEsc) return {TypedAhead::Kind::Esc, {}};
    const char c = static_cast<char>(key->code);
    if (c >= '1' && c <= '9' && c - '0' <= largest)
        return {TypedAhead::Kind::Selection, std::string(1, c)};
    return {};
}

TypedEntry typeWithoutScreen(const EntryRequest& request, const ProgramDifferences& differences,
                             std::string_view text) {
    const int length = entryLength(request);
    std::string typed;
    for (const char c : text) {
        const Check check = characterCheck(request, length, differences, typed, c);
        if (check.verdict == Verdict::TooLarge) return {std::nullopt, std::string(kTooLarge)};
        if (check.verdict == Verdict::Bell)
            return {std::nullopt, "refuses the character '" + std::string(1, c) + "'"};
        typed.push_back(check.taken);
    }
    if (belowSmallest(request, typed)) return {std::nullopt, std::string(kTooSmall)};
    return {typed, {}};
}

}  // namespace reelkeep::common
