/*
 * Finds the customer to edit or remove, by a typed number or through a list of matches for a last
 * name or phone, and loads the filed record. customerLookup alternates the store prompt with
 * Lookup, whose number prompt sends a number to takeNumber and a name or phone to MatchList. The
 * list draws matches one by one from the store's indexes, fills pages of up to 18 lettered lines
 * and hands back a number that passes the same checks as a typed one. The screen is saved before
 * the list is painted, so that giving up can bring the prompt back. A call from the rentals
 * program skips the prompts altogether.
 */
#include "customer/lookup.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/ask.h"
#include "common/fixed_text.h"
#include "common/screen.h"
#include "customer/match_sort.h"
#include "customer/program.h"
#include "customer/store_prompt.h"
#include "data/customers.h"
#include "data/indexes.h"
#include "data/number_text.h"
#include "platform/glyphs.h"

namespace reelkeep::customer {

using common::FieldKind;

namespace {

using common::leftIn;
using common::rightIn;

namespace glyph = platform::glyph;
using common::attr::kCursor;
using common::attr::kEditing;
using common::attr::kNormal;
using common::attr::kValue;
using data::CustomerA;

constexpr int kPromptRow = 5;
constexpr int kLinesPerPage = 18;
// Line n of a page sits on row 4 + n, so 18 lines fill rows 5 to 22, just above the line across on
// row 23.
constexpr int kRowBeforeFirstLine = 4;
// One letter for each line of a full page, so its length must keep up with kLinesPerPage. It stops
// at R, which leaves S free as the sort key.
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQR";
constexpr std::string_view kSelectionTune = "MF O5 T255 L15 CA";
constexpr double kLastCell = static_cast<double>(data::kHighestCustomerNumber);

std::string text(double value) {
    return data::numberText(value);
}

// True for 12, false for 12.5. A NaN also gives false, because it never equals itself.
bool wholeNumber(double value) {
    return std::floor(value) == value;
}

// The header's single-line separator: groups of 4, 12, 10, 10, 20 and 12.
std::string separator() {
    std::string line;
    // With the five blanks between groups this makes 73 characters, columns 6 to 78, the same
    // widths as lineColumns. Change both together.
    for (int width : {4, 12, 10, 10, 20, 12}) {
        if (!line.empty()) line += ' ';
        line.append(static_cast<std::size_t>(width), glyph::kSingleHorizontal);
    }
    return line;
}

// What ends a wait of the match list: a line was chosen, the user gave up
// (back to the number prompt), or the next page is wanted.
struct Outcome {
    // None means that nothing has ended the wait, so run goes on to add the match in hand.
    enum class Kind { None, Chosen, Aborted, NextPage };
    Kind kind = Kind::None;
    long customer = 0;
};

class MatchList {
  public:
    MatchList(CustomerProgram& program, data::IndexKind kind, const std::string& searchText)
        : program_(program),
          customers_(program.storeFiles()),
          indexes_(customers_),
          search_(kind, searchText),
          searchText_(searchText) {}

    // The customer chosen, or nothing: back to the number prompt.
    std::optional<long> run();

  private:
    Outcome lookAtKeyboard();
    void addLine(long customer);
    void paintFrame();
    static std::string lineColumns(long customer, const TextsA& a);
    Outcome endOfMatches();
    Outcome keyWait(bool more);
    void sortPage();
    Outcome select(int line);
    // The letter of a line on this page, or 0.
    int lineOfLetter(platform::Key key) const;
    int lineCount() const { return static_cast<int>(lines_.size()); }
    int lastRow() const { return kRowBeforeFirstLine + lineCount(); }
    void restore() { common::restoreScreen(program_.video(), program_.savedScreen); }
    void clear(int top, int left, int bottom, int right) {
        common::clearWindow(program_.video(), top, left, bottom, right);
    }

    CustomerProgram& program_;
    // Declared before indexes_, which is built on it: members are initialized in order of
    // declaration, whatever the constructor's list says.
    data::CustomerFiles customers_;
    data::StoreIndexes indexes_;
    data::IndexSearch search_;
    std::string searchText_;
    // The lines of the current page only; line n is element n - 1. Its size also decides the next
    // row, the letters accepted and whether the page is full.
    std::vector<MatchLine> lines_;
    // Set once a second page starts, so that addLine does not paint the frame again over a page
    // whose frame still stands.
    bool pageContinued_ = false;
    // Blocks a second sort of the same page. run resets it for each match, as an added line or a
    // new page is unsorted again.
    bool sorted_ = false;
};

// Each round fetches one match, and only a full page, the end of the matches or a key stops to
// decide what follows. With 20 matches the 18th fills the page and waits; Enter clears it, the
// last two go on rows 5 and 6, and the next fetch ends the list.
std::optional<long> MatchList::run() {
    common::saveScreen(program_.video(), program_.savedScreen);
    program_.state.customerNumber = 0;
    program_.block().searchReset.clear();
    bool firstCall = true;
    for (;;) {
        const data::IndexMatch match = firstCall ? indexes_.first(search_) : indexes_.next(search_);
        firstCall = false;
        sorted_ = false;
        Outcome outcome;
        if (!match) {
            outcome = endOfMatches();
        } else {
            outcome = lookAtKeyboard();
            if (outcome.kind == Outcome::Kind::None) {
                addLine(match.customer);
                if (lineCount() < kLinesPerPage) continue;
                program_.put(24, 38, "[S]=SORT    [ENTER]=VIEW NEXT PAGE", kNormal);
                outcome = keyWait(true);
            }
        }
        switch (outcome.kind) {
            case Outcome::Kind::Chosen:
                return outcome.customer;
            case Outcome::Kind::NextPage:
                // Only the inside of the box and the right half of the key line are wiped;
                // borders, headings and the selection prompt stay for the next page.
                clear(5, 2, 22, 79);
                clear(24, 38, 24, 79);
                lines_.clear();
                pageContinued_ = true;
                break;
            default:
                return std::nullopt;
        }
    }
}

// Before each further match the user may already have picked a line shown
// or given up; any other key is dropped.
Outcome MatchList::lookAtKeyboard() {
    // poll does not wait, so the list keeps filling while no key is pressed. The match in hand is
    // not in lines_ yet and cannot be picked in this round.
    const auto key = program_.keyboard().poll();
    if (!key) return {};
    if (*key == platform::kEsc) {
        restore();
        return {Outcome::Kind::Aborted};
    }
    if (const int line = lineOfLetter(*key)) return select(line);
    return {};
}

void MatchList::addLine(long customer) {
    // The search has just read the record to check the match.
    const auto& record = keepRecordA(program_, indexes_.matchedRecord());
    lines_.push_back({record[CustomerA::kLastName] + record[CustomerA::kCardHolderName], customer});
    // Painting waits for the first match, so a search that finds nothing never covers the prompt
    // screen.
    if (lineCount() == 1 && !pageContinued_) paintFrame();
    const int line = lineCount();
    program_.put(lastRow(), 3, std::string(1, kLetters[static_cast<std::size_t>(line - 1)]) + ".",
                 kNormal);
    program_.put(lastRow(), 6, lineColumns(customer, record), kNormal);
}

// Columns 6-78 of a line: number, last name, main card holder, spouse, the
// start of the street address and the home phone.
std::string MatchList::lineColumns(long customer, const TextsA& a) {
    // Only the number and the address are fitted to a width here. The other fields go in as
    // stored, so the columns line up only if those have their full width.
    return rightIn(text(static_cast<double>(customer)), 4) + " " + a[CustomerA::kLastName] + " " +
           a[CustomerA::kCardHolderName] + " " + a[CustomerA::kSpouseName] + " " +
           leftIn(a[CustomerA::kStreetAddress], 20) + " " + a[CustomerA::kHomePhone];
}

void MatchList::paintFrame() {
    clear(1, 1, 25, 80);
    const auto frame = [&](int row, int column, std::string_view text) {
        program_.put(row, column, text, kEditing);
    };
    common::boxLines(program_.frame, 1, 1, 25, 80, kEditing);
    // The key line below the list is set off by a line across with tees.
    frame(
        23, 1,
        glyph::kDoubleTeeRight + std::string(78, glyph::kDoubleHorizontal) + glyph::kDoubleTeeLeft);
    // The blanks cover columns 25 to 64, where the quoted search text is laid over them from
    // column 26. The two blanks after "Store #" are columns 72 and 73, which take the store text.
    frame(1, 7,
          glyph::kSingleVerticalDoubleLeft + std::string(" Searching for ") +
              glyph::kDoubleHorizontal + glyph::kPointerRight + std::string(40, ' ') + "Store #  " +
              glyph::kSingleVerticalDoubleRight);
    frame(1, 26, "\"" + searchText_ + "...\"");
    frame(1, 72, program_.state.storeText);
    program_.put(3, 6, "NUM  LAST NAME    MAIN       SPOUSE     ADDRESS              PHONE",
                 kValue);
    program_.put(4, 6, separator(), kValue);
    // The braces build a string of these two characters; parentheses would take the first as a
    // repeat count. The blank between the brackets falls on column 22, where the cursor block
    // goes.
    program_.put(24, 3,
                 "Enter Selection " + std::string{glyph::kDoubleHorizontal, glyph::kPointerRight} +
                     "( ) [Esc]=ABORT",
                 kNormal);
    program_.put(24, 22, std::string(1, glyph::kFullBlock), kCursor);
}

Outcome MatchList::endOfMatches() {
    // Also reached after a last page that was exactly full: with 18 matches, Enter empties the
    // list and the next fetch finds nothing. The screen is restored first so that the message
    // appears on the prompt screen.
    if (lineCount() == 0) {
        restore();
        program_.beep();
        program_.write(7, 1, "- End of File -         ", common::pair::kCursor);
        program_.pauseForMessage();
        program_.write(7, 1, std::string(55, ' '), common::pair::kCursor);
        program_.state.customerNumber = 0;
        return {Outcome::Kind::Aborted};
    }
    if (lineCount() < kLinesPerPage) program_.put(lastRow() + 1, 6, separator(), kValue);
    program_.put(24, 38, "[S]=SORT                 - End of File -", kNormal);
    // A single line cannot be sorted, so the key hints just written are wiped and a box offers
    // Enter instead.
    if (lineCount() == 1) {
        clear(24, 38, 24, 79);
        common::framedBox(program_.frame, 12, 25, 6, 31, false, false);
        program_.put(14, 29, " Only One Match Found! ", kNormal);
        program_.put(15, 29, "Push [Enter] to Select.", kNormal);
    }
    return keyWait(false);
}

// Waits until a key ends the wait; keys without a meaning here are ignored. more is true for a
// full page, where Enter turns the page, and false at the end of the matches, where Enter selects,
// but only when there is a single line.
Outcome MatchList::keyWait(bool more) {
    for (;;) {
        const platform::Key key = program_.keyboard().wait();
        if (key == platform::character('S') && lineCount() >= 2 && !sorted_) {
            sortPage();
        } else if (key == platform::kEsc) {
            restore();
            return {Outcome::Kind::Aborted};
        } else if (key == platform::kEnter && more && lineCount() == kLinesPerPage) {
            return {Outcome::Kind::NextPage};
        } else if (key == platform::kEnter && !more && lineCount() == 1) {
            return select(1);
        } else if (const int line = lineOfLetter(key)) {
            return select(line);
        }
    }
}

void MatchList::sortPage() {
    sortMatchLines(lines_);
    // Clearing starts at column 6, so the letters in column 3 stay put and now stand for the
    // customers in sorted order. lines_ is sorted too, which keeps letter and customer together.
    clear(5, 6, lastRow(), 79);
    // The lines are read again: only their keys were kept.
    for (int line = 1; line <= lineCount(); ++line) {
        const long customer = lines_[static_cast<std::size_t>(line - 1)].customer;
        program_.put(kRowBeforeFirstLine + line, 6,
                     lineColumns(customer, readCustomerA(program_, customer)), kNormal);
    }
    // Removes just the eight characters of "[S]=SORT"; the rest of the key line still applies.
    clear(24, 38, 24, 45);
    sorted_ = true;
}

// line must be between 1 and lineCount(). The saved screen comes back only in remove mode;
// otherwise the list is left standing.
Outcome MatchList::select(int line) {
    if (program_.state.removeMode) restore();
    if (program_.block().soundSwitch != "OFF") program_.frame.console.speaker.play(kSelectionTune);
    return {Outcome::Kind::Chosen, lines_[static_cast<std::size_t>(line - 1)].customer};
}

int MatchList::lineOfLetter(platform::Key key) const {
    if (key.extended()) return 0;
    // The search covers only letters in use: with three lines A to C are found and D gives 0. The
    // match is by capital letter.
    const auto at = kLetters.substr(0, lines_.size()).find(static_cast<char>(key.code));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The number prompt and what follows an answer.
class Lookup {
  public:
    explicit Lookup(CustomerProgram& program) : program_(program) {}

    // True when a customer was loaded, false after Esc at the prompt.
    bool run();

  private:
    // AskAgain leaves the prompt as it stands, while RepaintPrompt has run write it again.
    enum class Next { Loaded, AskAgain, RepaintPrompt };

    void paintPrompt();
    Next takeNumber(double value);
    Next load();
    int fieldColumn() const;

    CustomerProgram& program_;
};

// The column of the prompt's closing blank, which moves with the digits of the highest number. For
// 250 the edit prompt is 42 characters long and the result is 39 + 3 = 42; "remove" is two letters
// longer than "edit", hence 41. Any change to the prompt's wording must be matched here.
int Lookup::fieldColumn() const {
    const int digits = static_cast<int>(text(program_.state.highestNumber).size());
    return (program_.state.removeMode ? 41 : 39) + digits;
}

void Lookup::paintPrompt() {
    const std::string verb = program_.state.removeMode ? "remove" : "edit";
    program_.write(
        kPromptRow, 1,
        "Enter NUMBER of customer to " + verb + " (1-" + text(program_.state.highestNumber) + "): ",
        common::pair::kNormal);
    program_.write(kPromptRow + 1, 1, "(or enter customer's LAST NAME or PHONE for search.)",
                   common::pair::kNormal);
}

bool Lookup::run() {
    bool paint = true;
    for (;;) {
        if (paint) paintPrompt();
        paint = false;
        const auto answer = common::askField(program_.fieldEditor,
                                             {FieldKind::Text, kPromptRow, fieldColumn(), 12});
        if (!answer) return false;
        if (answer->empty()) {
            program_.beep();
            continue;
        }
        program_.write(kPromptRow, fieldColumn(), " " + leftIn(*answer, 15), common::pair::kValue);

        const std::string& typed = *answer;
        // A hyphen fifth from the end marks a phone: in "555-1234" it is at index 8 - 5 = 3. The
        // size test keeps the index from going below zero, and the empty answer is already dealt
        // with before typed[0] is read.
        const bool phone = typed.size() > 4 && typed[typed.size() - 5] == '-';
        const bool name = !phone && typed[0] >= 'A' && typed[0] <= 'Z';
        Next next;
        if (phone || name) {
            MatchList list(program_, phone ? data::IndexKind::kPhone : data::IndexKind::kName,
                           typed);
            const auto chosen = list.run();
            next = chosen ? takeNumber(static_cast<double>(*chosen)) : Next::RepaintPrompt;
        } else {
            next = takeNumber(data::readNumber(typed));
        }
        if (next == Next::Loaded) return true;
        paint = next == Next::RepaintPrompt;
    }
}

// Takes typed and listed numbers alike, so selectedByNumber is set for both. Zero asks again under
// the standing prompt; with a highest number of 250, both 251 and 12.5 have the prompt repainted.
// The state changes only after these checks, when the value is a whole number within range.
Lookup::Next Lookup::takeNumber(double value) {
    auto& state = program_.state;
    if (value == 0) {
        program_.beep();
        return Next::AskAgain;
    }
    // A customer number names a cell: a fraction names none (it would be
    // shown and handed on as typed while another cell is edited), nor does
    // a number too long for an index slot, whatever damaged counters say.
    if (value < 0 || value > std::min(state.highestNumber, kLastCell) || !wholeNumber(value)) {
        program_.beep();
        return Next::RepaintPrompt;
    }
    state.customerNumber = static_cast<long>(value);
    state.selectedByNumber = true;
    return load();
}

Lookup::Next Lookup::load() {
    if (loadFiledCustomer(program_, program_.state.customerNumber)) return Next::Loaded;
    program_.write(kPromptRow, fieldColumn(), "EMPTY! ", common::pair::kCursor);
    program_.pauseForMessage();
    return Next::RepaintPrompt;
}

// The rentals program named the customer: no prompt. An empty cell (or a
// number that names no cell) has nothing to edit, so the program goes back
// with customer number 0 instead of asking for another number the rentals
// program did not want.
void loadForRentals(CustomerProgram& program) {
    const long handed = program.state.customerNumber;
    const bool cellNumber = handed >= 1 && handed <= data::kHighestCustomerNumber;
    // The range is tested first, so a number outside it never reaches the load.
    if (cellNumber && loadFiledCustomer(program, handed)) return;
    program.state.customerNumber = 0;
    goTo(Place::Exit);
}

}  // namespace

void customerLookup(CustomerProgram& program) {
    if (program.calledByLend()) {
        loadForRentals(program);
        return;
    }
    for (;;) {
        // Cleared on each round, since Esc at the number prompt leads back to the store prompt and
        // a new Lookup. Its prompt then takes the highest number from the state as it stands after
        // the store prompt.
        program.state.selectedByNumber = false;
        storePromptForExistingCustomer(program);
        if (Lookup(program).run()) return;
    }
}

}  // namespace reelkeep::customer
