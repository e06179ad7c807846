// Editor page 3: the customer's rentals, players and takings in the three
// counting periods, how many rentals are left to the next free one, what
// the customer has out, and the last 20 titles rented.

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "common/fieldeditor.h"
#include "common/fixed_text.h"
#include "common/form_loop.h"
#include "common/picture.h"
#include "common/screen.h"
#include "customer/editor.h"
#include "customer/editor_frame.h"
#include "customer/last_titles_printout.h"
#include "customer/program.h"
#include "data/company_file.h"
#include "data/customers.h"
#include "data/number_text.h"
#include "data/stock.h"
#include "platform/glyphs.h"

namespace reelkeep::customer {

namespace {

using common::leftIn;
using common::part;
using common::rightIn;
using common::trimmed;

namespace glyph = platform::glyph;

using common::FieldKind;
using B = data::CustomerB;
namespace attr = common::attr;
namespace pair = common::pair;

// The page's fields: record B's rentals and dollars of the three periods,
// then the two out counts, which the work copy keeps as numbers.
constexpr int kFirstField = fieldNumber(B::kMovieRentalsA);
// The arithmetic in setUpOf() counts on the fields from kMovieRentalsA to here being nine in a
// row: movies, players and dollars, each for periods A, B and C.
constexpr int kLastDollarsField = fieldNumber(B::kDollarsSpentC);
// The two out counts take numbers just past the dollars only for the form's use. They are not
// positions in record B, so currentText() and store() must catch them before touching work.b.
constexpr int kMoviesOutField = kLastDollarsField + 1;
constexpr int kPlayersOutField = kLastDollarsField + 2;
constexpr int kLastField = kPlayersOutField;

constexpr int kMovieRow = 6;
constexpr int kPlayerRow = 7;
constexpr int kDollarsRow = 8;
constexpr int kValuesColumn = 30;
constexpr int kOutColumn = 76;

using common::KeyClass;

constexpr std::string_view kPeriodHeads =
    "                             PERIOD A     PERIOD B     PERIOD C";
constexpr std::string_view kLabels[] = {
    "          TOTAL MOVIE RENTS:                                      MOVS OUT: ",
    "         TOTAL PLAYER RENTS:                                      PLRS OUT: ",
    "        TOTAL DOLLARS SPENT:                                     TILL FREE: ",
};
constexpr std::string_view kListHead = "LAST 20 MOVIE TITLES RENTED (starting with most recent):";

// Where a field is typed and whether it is an amount; entry() derives the kind, length and upper
// limit from the flag.
struct FieldSetUp {
    int row;
    int column;
    bool amount;  // dollars: 7 places with decimals; the counts take 3 digits
};

// Works out the place from the field's offset. Offset 4 gives group 1 and period 1: player rentals
// of period B, at row 7, column 47. Offset 8 gives the dollars of period C, at row 8, column 56.
FieldSetUp setUpOf(int field) {
    if (field == kMoviesOutField) return {kMovieRow, kOutColumn, false};
    if (field == kPlayersOutField) return {kPlayerRow, kOutColumn, false};
    const int group = (field - kFirstField) / 3;
    const int period = (field - kFirstField) % 3;
    // Dollars start four columns left of the counts because their picture is wider. Both entry
    // columns fall on the blank just before the first digit place that showCounts() and
    // showDollars() paint.
    if (group == 2) return {kDollarsRow, 30 + 13 * period, true};
    return {kMovieRow + group, 34 + 13 * period, false};
}

std::string picture(std::string_view layout, double value) {
    return common::formatPicture(layout, {value});
}

// Where list entry i (1-20) stands: two columns of ten.
struct ListPlace {
    int row;
    int column;
};
ListPlace listPlace(int i) {
    // Entries 1 to 10 fill rows 12 to 21 at column 4, and 11 to 20 fill the same rows at column
    // 42.
    return i <= 10 ? ListPlace{i + 11, 4} : ListPlace{i + 1, 42};
}

// The close date of a period as 12-21-88, kept 8 wide when the period was
// never closed.
std::string shortDate(std::string_view date) {
    date = trimmed(date);
    if (date.size() < 8) return leftIn(date, 8);
    // Keeps month and day with their dashes and the last two digits of the year: 12-21-1988
    // becomes 12-21-88. A date already 8 long comes out unchanged.
    return std::string(date.substr(0, 6)) + std::string(date.substr(date.size() - 2));
}

constexpr std::array<int, kLastField - kFirstField + 1> kOrder = [] {
    std::array<int, kLastField - kFirstField + 1> order{};
    // Field numbers simply run on from the first, so the cursor goes through movies, players and
    // dollars by period, then the out counts.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = kFirstField + static_cast<int>(i);
    return order;
}();

// Drives page 3 directly on the form loop. run() paints the page and starts the loop, which asks
// for entries, passes typed text to take() and ending keys to handle(). Typed values go into the
// work copy and raise changesPending; leave() is the one place in this class that writes record B.
class Page3 final : public common::FormPage {
  public:
    explicit Page3(CustomerProgram& program)
        : program_(program), state_(program.state), editor_(program.editor) {}

    // F9 prints the last titles and enters the page again.
    void run() {
        for (;;) {
            enter();
            // Cleared before each pass, so the page comes back only if F9 was pressed in that
            // pass.
            printRequested_ = false;
            common::runForm(program_.fieldEditor, *this);
            if (!printRequested_) return;
            printLastTitles(program_);
            // The printout may have used the screen, so the frame is marked as not drawn before
            // the page is entered again.
            state_.editorFrameDrawn = false;
        }
    }

    // ---- The form loop's part -----------------------------------------------

    std::span<const int> order() const override { return kOrder; }

    // Returns to the field the user was in when stepping began. The range check is needed because
    // the remembered number may belong to another page, where the fields are numbered differently.
    int firstField() override {
        int field = kFirstField;
        if (editor_.stepping && editor_.resumeFieldAfterStepping >= kFirstField &&
            editor_.resumeFieldAfterStepping <= kLastField)
            field = editor_.resumeFieldAfterStepping;
        // Cleared here and not in enter(), which still needs the flag to decide whether the labels
        // are painted. Later passes of run() then start at the first field with a full repaint.
        editor_.stepping = false;
        return field;
    }

    common::EntryRequest entry(int field) override {
        // Remembered for step(), which resumes at this field, and for leave(), which repaints its
        // row.
        editor_.currentField = field;
        const FieldSetUp setUp = setUpOf(field);
        return {
            .kind = setUp.amount ? FieldKind::Decimal : FieldKind::WholeNumber,
            .row = setUp.row,
            .column = setUp.column,
            .length = setUp.amount ? 7 : 3,
            .smallest = 0,
            .largest = setUp.amount ? 9999.99 : 999,
            .initialText = currentText(field),
        };
    }

    common::EndingKeys keys() const override {
        using K = KeyClass;
        return withStepping(program_, {K::F1, K::F3, K::F4, K::F9, K::F10, K::Esc});
    }

    // Accepts any text the entry let through; kind and range were already set in entry().
    bool take(int field, std::string text) override {
        store(field, text);
        return true;
    }

    void show(int field) override { showRowOf(field); }

    common::FormStep handle(KeyClass key, int field) override {
        switch (key) {
            case KeyClass::F3:
            case KeyClass::F4:
                // Both keys go to another page, then fall to leave() below the switch, which
                // writes pending changes.
                state_.editorFrameDrawn = false;
                state_.editorPage = key == KeyClass::F3 ? 2 : 1;
                break;
            case KeyClass::F5:
            case KeyClass::F6:
                // step() never returns, so control does not run on into the F9 case.
                step(key == KeyClass::F5 ? -1 : 1);
            case KeyClass::F9:
                // Goes around leave(), so pending changes stay pending while the titles are
                // printed and are dealt with when the page is finally left.
                printRequested_ = true;
                return common::FormStep::leave();
            case KeyClass::F10:
                // Clearing the flag makes leave() return at once, so F10 ends the page without
                // writing record B. Esc keeps the flag, and pending changes are written.
                if (editor_.changesPending) state_.adding = false;
                editor_.changesPending = false;
                state_.editorPage = 0;
                break;
            case KeyClass::Esc:
                state_.editorPage = 0;
                break;
            default:
                // Keys the page does not name never end an entry.
                return common::FormStep::at(field);
        }
        leave();
        return common::FormStep::leave();
    }

    // Enter clears the editor's moving-backward flag here too; F1 on this
    // page does not set it.
    bool* movingBackward() override { return &editor_.movingBackward; }

  private:
    // ---- Painting -----------------------------------------------------------

    void enter() {
        // While stepping, the labels stay and only what belongs to the customer is painted over.
        if (!editor_.stepping) common::clearWindow(program_.video(), 2, 1, 21, 80);
        // The F9 caption is blanked while the titles are read and comes back at the end, once the
        // page is ready.
        program_.put(25, 65, std::string(7, ' '), attr::kEditing);
        rewriteTitleNumber(program_);
        if (!editor_.stepping) paintLabels();
        // Must come before showValues(): each title line writes blanks over the cell where
        // showOutCounts() then puts its mark.
        showTitles();
        showValues();
        program_.put(25, 65, " PRINT ", attr::kEditing);
    }

    void paintLabels() {
        state_.editorFrameDrawn = true;
        program_.put(25, 49, std::string(7, ' '), attr::kEditing);
        const int heads = headingAttribute();
        program_.put(3, 1, kPeriodHeads, heads);
        // Painted after the period heads, whose leading blanks cover the same columns.
        program_.put(3, 1, " PAGE 3 of 3 ", attr::kEditing);
        const auto& company = program_.block().companySettings;
        // 29 blanks bring the first date to column 30, and 8 characters plus a gap of 5 keep the
        // step of 13 columns that the heads and values use.
        std::string dates(29, ' ');
        std::string lines(29, ' ');
        for (data::Period period : data::kPeriods) {
            if (period != data::Period::kA) {
                dates += std::string(5, ' ');
                lines += std::string(5, ' ');
            }
            dates += shortDate(company[data::company::periodClosedEntry(period)]);
            lines += std::string(8, glyph::kSingleHorizontal);
        }
        program_.put(4, 1, dates, attr::kSecondLabel);
        program_.put(5, 1, lines, heads);
        for (int i = 0; i < 3; ++i) program_.put(kMovieRow + i, 1, kLabels[i], attr::kNormal);
        program_.put(10, 1, kListHead, attr::kNormal);
    }

    // The period heads and their underlines take colour scheme entry 32,
    // which the suite leaves 0 (black on black); they show in the label
    // colour unless the block gives that entry a colour of its own.
    int headingAttribute() const {
        constexpr int kHeadingEntry = 32;
        return program_.attribute(kHeadingEntry) != 0 ? kHeadingEntry : attr::kNormal;
    }

    void showTitles() {
        auto& files = program_.files;
        data::kTitleFile.open(files, data::OpenMode::kReadOnly);
        const std::string_view slots = program_.work.b[B::kLastTitles];
        for (int i = 1; i <= data::kLastTitleSlots; ++i) {
            // Slots are fixed-width numbers packed in one field, and part() counts positions from
            // 1: slot 3 starts at twice the width plus 1.
            const long number = static_cast<long>(data::readWhole(
                part(slots, (i - 1) * data::kLastTitleWidth + 1, data::kLastTitleWidth)));
            // The number, bracket and two blanks take 5 cells, so the title starts at the sixth
            // and the fifth is free for the out mark.
            std::string text = rightIn(std::to_string(i), 2) + ")  ";
            text += titleText(number);
            const ListPlace at = listPlace(i);
            program_.put(at.row, at.column, text, attr::kNormal);
        }
    }

    // The title, or NONE for an empty slot, a deleted title and a number
    // that can name no title record.
    std::string titleText(long number) {
        if (number > 0) {
            data::TitleRecord title;
            data::kTitleFile.read(program_.files, number, title);
            if (!data::isDeleted(title)) return leftIn(title.text(data::TitleField::kTitle), 28);
        }
        return leftIn("NONE", 28);
    }

    // Paints all values from the work copy, row by row; rentals till free depend on period C's
    // movies and the membership type.
    void showValues() {
        showCounts(kMovieRow, B::kMovieRentalsA);
        showTillFree();
        showCounts(kPlayerRow, B::kPlayerRentalsA);
        showDollars();
        showOutCounts();
    }

    // The value of a field of period A, or of the same field of a later
    // period (1 B, 2 C), which follow it in the record.
    double bValue(B periodA, int period = 0) const {
        return shownValue(program_.work.b.at(fieldNumber(periodA) + period));
    }

    void showCounts(int row, B periodA) {
        // The first two pieces are 13 wide, the last only 9, so the text ends at column 64 and
        // leaves the out count's label on the same row alone.
        const std::string text = picture("     ###     ", bValue(periodA)) +
                                 picture("     ###     ", bValue(periodA, 1)) +
                                 picture("     ### ", bValue(periodA, 2));
        program_.write(row, kValuesColumn, text, pair::kValue);
    }

    void showDollars() {
        const std::string text = picture(" ####.##     ", bValue(B::kDollarsSpentA)) +
                                 picture(" ####.##     ", bValue(B::kDollarsSpentA, 1)) +
                                 picture(" ####.## ", bValue(B::kDollarsSpentA, 2));
        program_.write(kDollarsRow, kValuesColumn, text, pair::kValue);
    }

    // Rentals still needed for the next free one, counted in period C.
    void showTillFree() {
        const std::string_view type = trimmed(program_.work.b[B::kMembershipType]);
        // A type other than 0, 2 or 3, a blank one included, uses the settings of type 1.
        const int membership = type == "0" ? 0 : type == "2" ? 2 : type == "3" ? 3 : 1;
        const double perFree = shownValue(
            program_.block().companySettings[data::company::rentalsPerFreeEntry(membership)]);
        std::string text = " N/A";
        // Settings of 2 or less show N/A. This also keeps the cycle above 1, so the division below
        // cannot be by zero.
        if (perFree > 2) {
            const double cycle = perFree - 1;
            const double rentals = bValue(B::kMovieRentalsC);
            // With 11 set, the cycle is 10 paid rentals. After 23 rentals, two cycles are done: 20
            // + 11 - 23 - 1 leaves 7. After 20 it starts over at 10, and after 29 it shows 1, so
            // it never reaches 0.
            text = picture(" ###", std::floor(rentals / cycle) * cycle + perFree - rentals - 1);
        }
        program_.write(kDollarsRow, kOutColumn, text, pair::kNormal);
    }

    // The out counts, and a mark on each of the most recent titles still out.
    void showOutCounts() {
        const double moviesOut = program_.work.moviesOut;
        program_.write(kMovieRow, kOutColumn, picture(" ###", moviesOut), pair::kValue);
        program_.write(kPlayerRow, kOutColumn, picture(" ###", program_.work.playersOut),
                       pair::kValue);
        for (int k = 1; k <= data::kLastTitleSlots; ++k) {
            const ListPlace at = listPlace(k);
            // The list starts with the most recent title, so 2 movies out mark entries 1 and 2. A
            // blank is written for the rest to remove marks of an earlier count or customer;
            // beyond 20, every entry is marked.
            program_.put(at.row, at.column + 4, k <= moviesOut ? "*" : " ", attr::kCursor);
        }
        program_.put(kMovieRow, 80, moviesOut > 0 ? "*" : " ", attr::kCursor);
    }

    // Repaints the whole row a field belongs to. The out fields are tested first as they have the
    // highest numbers, and the other tests rely on players following movies and dollars following
    // players.
    void showRowOf(int field) {
        if (field >= kMoviesOutField) {
            showOutCounts();
        } else if (field < fieldNumber(B::kPlayerRentalsA)) {
            showCounts(kMovieRow, B::kMovieRentalsA);
            // Period C's movie rentals feed this number, so it changes with the row.
            showTillFree();
        } else if (field < fieldNumber(B::kDollarsSpentA)) {
            showCounts(kPlayerRow, B::kPlayerRentalsA);
        } else {
            showDollars();
        }
    }

    // The text an entry starts with: the out counts are numbers in the work copy and must be
    // turned into text, while record B already holds text.
    std::string currentText(int field) const {
        if (field == kMoviesOutField) return data::numberText(program_.work.moviesOut);
        if (field == kPlayersOutField) return data::numberText(program_.work.playersOut);
        return program_.work.b.at(field);
    }

    void store(int field, const std::string& text) {
        if (field == kMoviesOutField) {
            program_.work.moviesOut = data::readNumber(text);
        } else if (field == kPlayersOutField) {
            program_.work.playersOut = data::readNumber(text);
        } else {
            program_.work.b.at(field) = text;
        }
        // Raised for every accepted entry, even if the text is the same as before, so leave() will
        // then write the record.
        editor_.changesPending = true;
    }

    // ---- Leaving ------------------------------------------------------------

    void leave() {
        // Without changes nothing is written, which F10 relies on after clearing the flag.
        if (!editor_.changesPending) return;
        editor_.changesPending = false;
        if (editor_.currentField >= kFirstField && editor_.currentField <= kLastDollarsField)
            showRowOf(editor_.currentField);
        writeRecordB(program_);
    }

    // Notes the page and field to come back to, then moves to the neighbouring customer, -1 for F5
    // and 1 for F6. All of this has to be set before stepCustomer(), since nothing after that call
    // runs.
    [[noreturn]] void step(int direction) {
        editor_.pageBeforeStepping = 3;
        editor_.resumeFieldAfterStepping = editor_.currentField;
        editor_.stepping = true;
        state_.editorPage = 0;
        // Pending changes are written while the work copy still holds this customer.
        leave();
        stepCustomer(program_, direction);
    }

    // References into the program's own state, so changes made here outlive the page object, which
    // exists for a single run. Only printRequested_ belongs to the page itself.
    CustomerProgram& program_;
    MaintenanceState& state_;
    EditorState& editor_;
    bool printRequested_ = false;
};

}  // namespace

void runPage3(CustomerProgram& program) {
    Page3(program).run();
}

}  // namespace reelkeep::customer
