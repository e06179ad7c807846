// Editor page 1: the customer's identity and contact fields (record A).

#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <string_view>

#include "common/dates.h"
#include "common/fixed_text.h"
#include "common/picture.h"
#include "common/screen.h"
#include "customer/editor.h"
#include "customer/editor_frame.h"
#include "customer/program.h"
#include "customer/records.h"
#include "data/number_text.h"
#include "data/options.h"

namespace reelkeep::customer {

namespace {

using common::blank;
using common::leftIn;

using common::FieldKind;
using A = data::CustomerA;
namespace attr = common::attr;

constexpr int kPage = 1;
// Field numbers run from 1 to this count; the same number indexes the record, the cursor order,
// the labels and the screen layout, so a field added to the record shifts all of them.
constexpr int kFields = data::CustomerRecordA::kFieldCount;
constexpr int kValueColumn = 27;
constexpr int kBirthDateColumn = 53;
// The age is painted here but has no field number, so the cursor cannot stop on it.
constexpr int kAgeColumn = 73;
constexpr int kCodeLargest = 25;
// A chosen option is painted from column 30 as a dash, 17 characters and a blank, which ends in
// column 48, just before the pick list at column 49.
constexpr int kOptionNameWidth = 17;
// With two digits and a dash a pick list entry takes 15 columns: 49 to 63 in the first column, 65
// to 79 in the second. A wider name would run into the second column or off the screen.
constexpr int kPickNameWidth = 12;
constexpr int kClearedDateWidth = 10;
constexpr double kYearsPerDay = 0.00273790706189;

// The 41 characters fill columns 40 to 80 exactly; a longer text would pass the right edge.
constexpr std::string_view kLastNameMessage = "LAST NAME MUST BEGIN WITH A LETTER A - Z!";
constexpr int kMessageRow = 3;
constexpr int kMessageColumn = 40;

// The cursor walks the fields in record order.
constexpr std::array<int, kFields> kOrder = [] {
    std::array<int, kFields> order{};
    std::iota(order.begin(), order.end(), 1);
    return order;
}();

// Decides both how a field is asked for and how it is painted: a BirthDate is a Date with the age
// beside it, a Code is a number with the option's name beside it.
enum class Shown { Text, Date, BirthDate, Code };

struct Field {
    int row;
    int column;
    int length;
    Shown shown;
};

// Derives the screen place from the field number, so the order of the record fixes the order of
// the rows. The last name must be caught first: as an odd number below the persons' end it would
// otherwise pass for a birth date.
constexpr Field field(int number) {
    if (number == fieldNumber(A::kLastName)) return {3, kValueColumn, 12, Shown::Text};
    // The five persons: a name and a birth date on each row.
    if (number <= fieldNumber(A::kPersonEBirthDate)) {
        // Integer division puts a pair on one row: 2 and 3 both give row 4, 10 and 11 both give
        // row 8.
        const int row = number / 2 + 3;
        return number % 2 == 0 ? Field{row, kValueColumn, 10, Shown::Text}
                               : Field{row, kBirthDateColumn, 10, Shown::BirthDate};
    }
    // The remaining fields have a row each: field 12 stands on row 9, field 24 on row 21.
    const int row = number - 3;
    switch (static_cast<A>(number)) {
        case A::kAnniversaryDate:
        case A::kBankCardExpiration:
            return {row, kValueColumn, 10, Shown::Date};
        case A::kStreetAddress:
            return {row, kValueColumn, 30, Shown::Text};
        case A::kCity:
        case A::kBankCardType:
            return {row, kValueColumn, 2, Shown::Code};
        case A::kState:
        case A::kLicenseState:
            return {row, kValueColumn, 2, Shown::Text};
        case A::kHomePhone:
        case A::kWorkPhone:
            return {row, kValueColumn, 12, Shown::Text};
        case A::kEmployer:
        case A::kLicenseNumber:
        case A::kBankCardNumber:
            return {row, kValueColumn, 20, Shown::Text};
        default:  // the zip code
            return {row, kValueColumn, 10, Shown::Text};
    }
}

// The fields beside the pick list of the city and bank card codes, which
// the street address reaches into.
bool besidePickList(int number) {
    switch (static_cast<A>(number)) {
        case A::kStreetAddress:
        case A::kState:
        case A::kLicenseState:
        case A::kBankCardNumber:
            return true;
        default:
            return false;
    }
}

// The option list a code field names an entry of.
int listOf(int number) {
    // Meant for the two code fields; any number other than the city's gets the bank card list.
    return number == fieldNumber(A::kCity) ? data::options::kCities : data::options::kBankCards;
}

// The labels of rows 3 and 9-21 (fields 1 and 12-24) and the person labels
// of rows 4-8 (fields 2, 4, ... 10), each 27 characters ending in ": ".
constexpr std::array<std::string_view, 19> kLabels{
    "                LAST NAME: ", "     (A) MAIN CARD HOLDER: ", "     (B)           SPOUSE: ",
    "     (C) OTHER AUTHORIZED: ", "     (D) OTHER AUTHORIZED: ", "     (E) OTHER AUTHORIZED: ",
    " SPECIAL ANNIVERSARY DATE: ", "           STREET ADDRESS: ", "              CITY (0-25): ",
    "                    STATE: ", "                 ZIP CODE: ", "               HOME PHONE: ",
    "               WORK PHONE: ", "      PLACE OF EMPLOYMENT: ", "  DRIVER'S LICENSE NUMBER: ",
    "   DRIVER'S LICENSE STATE: ", "    BANK CARD TYPE (0-25): ", "         BANK CARD NUMBER: ",
    "BANK CARD EXPIRATION DATE: "};
constexpr std::string_view kBirthDateLine =
    "                                         BIRTH DATE:                AGE: ";
constexpr std::string_view kPageMark = " PAGE 1 of 3 ";

// Page 1 as the form loop sees it. setUp describes the entry for a field, store checks the answer
// and puts it into the work copy of record A, and show paints it from there. The customer is
// handed on for saving in save, so until then an edit lives in the work copy alone.
class Page1 final : public EditorPage {
  public:
    explicit Page1(CustomerProgram& program) : EditorPage(program) {}

    int number() const override { return kPage; }
    std::span<const int> order() const override { return kOrder; }
    bool reachable(int) const override { return true; }
    common::EndingKeys keys() const override {
        using K = common::KeyClass;
        return withStepping(program_, {K::F1, K::F3, K::F4, K::F7, K::F9, K::F10, K::Esc});
    }
    int pageForKey(common::KeyClass key) const override {
        return key == common::KeyClass::F3 ? 3 : 2;
    }

    // The fields next to a code field take the pick list off the screen again. Clearing from
    // column 49 also cuts off the end of the street address, which starts in column 27 and may be
    // 30 long, so that field is repainted.
    void setUp(int number, common::EntryRequest& request) override {
        if (besidePickList(number)) {
            common::clearWindow(program_.video(), 9, 49, 21, 80);
            show(fieldNumber(A::kStreetAddress));
        }
        const Field f = field(number);
        request.row = f.row;
        request.column = f.column;
        request.length = f.length;
        request.kind = FieldKind::Text;
        if (f.shown == Shown::Date || f.shown == Shown::BirthDate) request.kind = FieldKind::Date;
        if (f.shown == Shown::Code) {
            paintPickList(listOf(number));
            request.kind = FieldKind::WholeNumber;
            request.smallest = 0;
            request.largest = kCodeLargest;
        }
    }

    const std::string& text(int number) const override { return program_.work.a.at(number); }

    // Returns false when a date is refused, leaving the stored field as it was.
    bool store(int number, std::string value) override {
        auto& a = program_.work.a;
        if (number == fieldNumber(A::kCity)) {
            // The city brings its zip code along at once.
            const double code = data::readNumber(value);
            // Code 0 or one above 25 leaves the zip code alone. Code 3 copies entry 3 of the zip
            // code list over whatever zip code the customer had, and it is repainted because the
            // cursor is not on it.
            if (code > 0 && code <= kCodeLargest) {
                a[A::kZipCode] = option(data::options::kZipCodes, code);
                show(fieldNumber(A::kZipCode));
            }
        }
        const Shown shown = field(number).shown;
        // A blank birth or anniversary date is stored as ten spaces without going through the date
        // check. The bank card expiration date is not exempt and goes to takeDate even when blank.
        if ((shown == Shown::BirthDate || number == fieldNumber(A::kAnniversaryDate)) &&
            blank(value)) {
            a.at(number) = std::string(kClearedDateWidth, ' ');
            return true;
        }
        if (shown == Shown::Date || shown == Shown::BirthDate) {
            if (!takeDate(program_, value)) return false;
        }
        a.at(number) = std::move(value);
        return true;
    }

    void show(int number) override {
        const Field f = field(number);
        const std::string& value = program_.work.a.at(number);
        if (f.shown == Shown::Code) {
            // The code fills columns 27 to 29 and the name follows from column 30. A code outside
            // the list gets an empty name, padded to full width so that the previous name is wiped
            // out.
            const double code = shownValue(value);
            program_.put(f.row, f.column, " " + common::formatPicture("##", {code}), attr::kValue);
            program_.put(f.row, f.column + 3,
                         "-" + leftIn(option(listOf(number), code), kOptionNameWidth) + " ",
                         attr::kNormal);
            return;
        }
        program_.put(f.row, f.column, framed(value, f.length), attr::kValue);
        if (f.shown == Shown::BirthDate)
            program_.put(f.row, kAgeColumn, common::formatPicture("###", {age(value)}),
                         attr::kNormal);
    }

    // Labels go first: the birth date line covers the whole row from column 1 and would blank out
    // names and dates already shown.
    void repaint() override {
        paintLabels();
        showValues();
    }

    void beforePageSwitch() override {
        // A new customer is written before page 1 is left for another page.
        if (program_.state.adding) program_.editor.changesPending = true;
    }

    bool save() override {
        program_.state.customerSaved = true;
        std::string& lastName = program_.work.a[A::kLastName];
        // An empty name becomes one blank so that front() has a character to read; the blank then
        // fails the letter test like any other non-letter. Lower case letters are refused too.
        if (lastName.empty()) lastName = " ";
        if (lastName.front() < 'A' || lastName.front() > 'Z') {
            refuseLastName();
            return false;
        }
        // Taken before the save, which may change the number in the state.
        const long offered = program_.state.customerNumber;
        saveCustomerFromPage1(program_);
        // Another workstation took the offered cell meanwhile: the clerk
        // must write the number the customer is filed under on the card.
        if (program_.state.customerNumber != offered)
            flashMessage("CUSTOMER FILED AS NUMBER " +
                         std::to_string(program_.state.customerNumber));
        return true;
    }

    // From whichever field the jump starts, it lands on the street address, whose setUp also
    // removes a pick list left on the screen.
    std::optional<int> jump(int number) override {
        show(number);
        return fieldNumber(A::kStreetAddress);
    }

    void paintLabels() {
        put(3, kLabels[0], fieldNumber(A::kLastName));
        // Painted after the last name label, whose 16 leading blanks would otherwise overwrite the
        // 13 characters of the mark.
        program_.put(3, 1, kPageMark, attr::kEditing);
        for (int person = fieldNumber(A::kCardHolderName); person <= fieldNumber(A::kPersonEName);
             person += 2) {
            const int row = person / 2 + 3;
            // The birth date line starts at column 1 with blanks, so the name label has to follow
            // it. Each passes its own field number, giving name and birth date separate label
            // entries.
            put(row, kBirthDateLine, person + 1);
            put(row, kLabels[static_cast<std::size_t>(person / 2)], person);
        }
        // Labels 0 to 5 belong to the last name and the persons, hence the offset: field 12 uses
        // label 6, field 24 label 18.
        for (int number = fieldNumber(A::kAnniversaryDate); number <= kFields; ++number)
            put(field(number).row, kLabels[static_cast<std::size_t>(number - 6)], number);
    }

    void showValues() {
        for (int number : kOrder) show(number);
    }

  private:
    void put(int row, std::string_view label, int number) {
        program_.put(row, 1, label, labelEntry(program_, kPage, number));
    }

    // Entry `code` of an option list; nothing for a code outside the list.
    std::string option(int list, double code) const {
        // The range is tested before the cast, since converting a negative double to an unsigned
        // index is undefined.
        if (code < 0 || code > kCodeLargest) return {};
        return program_.block()
            .options[static_cast<std::size_t>(list)][static_cast<std::size_t>(code)];
    }

    // The defined codes of the list beside the fields, 13 to a column.
    void paintPickList(int list) {
        int line = 1;
        for (int code = 0; code <= kCodeLargest; ++code) {
            const std::string& entry =
                program_.block()
                    .options[static_cast<std::size_t>(list)][static_cast<std::size_t>(code)];
            if (entry.empty() || entry.front() == ' ') continue;
            const std::string text = common::formatPicture("##", {static_cast<double>(code)}) +
                                     "-" + entry.substr(0, kPickNameWidth);
            if (line < 14) {
                program_.put(line + 8, 49, text, data::skip::kSkipped);
            } else {
                program_.put(line - 5, 65, text, data::skip::kSkipped);
            }
            ++line;
        }
    }

    // Whole years since a birth date; 0 for none or one not yet past.
    double age(std::string_view date) const {
        // Covers the ten spaces that store puts in for a cleared date.
        if (date.empty() || date.front() == ' ') return 0;
        const auto& block = program_.block();
        const double born = common::dayNumber(block, common::dateSplit(date)).number;
        const double days = program_.frame.todayNumber - born;
        // Rounded down, so a year counts once it is complete: 7304 days give 19.998 and age 19,
        // 7305 give 20.0004 and age 20.
        return days <= 0 ? 0 : std::floor(days * kYearsPerDay);
    }

    void refuseLastName() { flashMessage(kLastNameMessage); }

    // Shows a message beside the last name for the length of the pause, then wipes it with as many
    // blanks as it had characters.
    void flashMessage(std::string_view message) {
        program_.beep();
        program_.put(kMessageRow, kMessageColumn, message, attr::kCursor);
        program_.pauseForMessage();
        program_.put(kMessageRow, kMessageColumn, std::string(message.size(), ' '), attr::kCursor);
    }
};

}  // namespace

// Runs one visit to page 1. The old name and phone must be copied before the form runs, because
// store overwrites them in the work copy. While stepping, the window is not cleared and the labels
// are not repainted, but the values are, since they may belong to another customer.
void runPage1(CustomerProgram& program) {
    auto& state = program.state;
    auto& editor = program.editor;
    Page1 page(program);
    // What the index entries are filed under until this visit saves.
    editor.oldLastName = program.work.a[A::kLastName];
    editor.oldHomePhone = program.work.a[A::kHomePhone];
    if (!editor.stepping) common::clearWindow(program.video(), 2, 1, 21, 80);
    program.put(25, 49, "PROMPT ", attr::kEditing);
    // The menu entry resets this flag, so the frame is painted once and then kept across page
    // changes.
    if (!state.editorFrameDrawn) {
        paintEditorFrame(program);
        state.editorFrameDrawn = true;
    }
    program.put(25, 65, " JUMP  ", attr::kEditing);
    rewriteTitleNumber(program);
    if (!editor.stepping) page.paintLabels();
    page.showValues();
    common::runForm(program.fieldEditor, page);
}

}  // namespace reelkeep::customer
