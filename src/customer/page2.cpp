// Editor page 2: the customer's account and membership fields (record B),
// the last three invoices and the way to the invoice review.

#include <array>
#include <stdexcept>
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
#include "data/company_file.h"
#include "data/number_text.h"
#include "data/options.h"
#include "platform/glyphs.h"

namespace reelkeep::customer {

namespace {

using common::blank;
using common::leftIn;
using common::trimmed;

namespace glyph = platform::glyph;

using common::FieldKind;
using B = data::CustomerB;
namespace attr = common::attr;

// The page number used in this file: number() returns it, paintLabels() passes it to labelEntry()
// and jump() puts it back into editorPage after the invoice review.
constexpr int kPage = 2;
constexpr int kValueColumn = 29;
constexpr int kNetRow = 21;
constexpr int kF9Column = 65;
// Turns months into days when an expiration date is worked out: 12 months give 365.04 days, 6
// months give 182.52.
constexpr double kDaysPerMonth = 30.42;
// Compared as text with the trimmed membership type, so a blank type does not count as "no
// membership" and its two dates are still shown and reachable.
constexpr std::string_view kNoMembership = "0";

// How a value is painted, kept apart from FieldKind, which says how it is typed. A visit date, for
// example, is entered as a Date but painted as plain Text, while MembershipDate can also come out
// as NA.
enum class Shown { Character, Text, Whole, Amount, Membership, MembershipDate };

// One line of the form. setUp() takes the entry limits from it, show() the way of painting, and
// paintLabels() the label, so row and length serve both typing and display.
struct Field {
    B field;
    int row;
    std::string_view label;
    Shown shown;
    FieldKind kind;
    int length;
    double smallest;
    double largest;
    int digits;  // places before the point of a number shown
};

// clang-format off
constexpr std::array<Field, 17> kFields{{
    {B::kOwnsVcr,                  3,  "              OWN VCR (Y/N): ", Shown::Character,      FieldKind::YesNo,       1,  0,    0,   0},
    {B::kTaxExemptNumber,          4,  "          TAX EXEMPT NUMBER: ", Shown::Text,           FieldKind::Text,        10, 0,    0,   0},
    {B::kClerkMessage,             5,  "                   MESSAGES: ", Shown::Text,           FieldKind::Text,        30, 0,    0,   0},
    {B::kWarningBeeps,             6,  "   # OF WARNING BEEPS (0-9): ", Shown::Whole,          FieldKind::WholeNumber, 1,  0,    9,   1},
    {B::kFirstVisitDate,           7,  "        DATE OF FIRST VISIT: ", Shown::Text,           FieldKind::Date,        10, 0,    0,   0},
    {B::kLastVisitDate,            8,  "         DATE OF LAST VISIT: ", Shown::Text,           FieldKind::Date,        10, 0,    0,   0},
    {B::kMembershipType,           9,  "      MEMBERSHIP TYPE (0-3): ", Shown::Membership,     FieldKind::WholeNumber, 1,  0,    3,   1},
    {B::kMembershipStartDate,      10, "      START MEMBERSHIP DATE: ", Shown::MembershipDate, FieldKind::Date,        10, 0,    0,   0},
    {B::kMembershipExpirationDate, 11, " MEMBERSHIP EXPIRATION DATE: ", Shown::MembershipDate, FieldKind::Date,        10, 0,    0,   0},
    {B::kLateInvoices,             12, "    NUMBER OF LATE INVOICES: ", Shown::Whole,          FieldKind::WholeNumber, 2,  0,    99,  2},
    {B::kLateHours,                13, "     HOURS OF LATE INVOICES: ", Shown::Whole,          FieldKind::WholeNumber, 3,  0,    999, 3},
    {B::kCheckInFeesCharged,       14, "TOTAL CHECK-IN FEES CHARGED: ", Shown::Amount,         FieldKind::Decimal,     6,  0,    999, 3},
    {B::kMembershipFeesPaid,       15, "   TOTAL MEMBSHP. FEES PAID: ", Shown::Amount,         FieldKind::Decimal,     6,  0,    999, 3},
    {B::kMovieCredits,             16, "  OUTSTANDING MOVIE CREDITS: ", Shown::Whole,          FieldKind::WholeNumber, 2,  0,    99,  2},
    {B::kCheckOutBalance,          18, "OUTSTANDING CHK-OUT BALANCE:",  Shown::Amount,         FieldKind::Decimal,     7,  -999, 999, 4},
    {B::kCheckInBalance,           19, " OUTSTANDING CHK-IN BALANCE:",  Shown::Amount,         FieldKind::Decimal,     7,  -999, 999, 4},
    {B::kDeposit,                  20, "            DEPOSIT ON FILE:",  Shown::Amount,         FieldKind::Decimal,     7,  -999, 999, 4},
}};
// clang-format on

// The fields in cursor order.
constexpr std::array<int, 17> kOrder = [] {
    std::array<int, 17> order{};
    // The cursor follows the order of the rows in kFields, so moving a row there changes the order
    // of entry. Both arrays are declared with 17 places and must grow together when a field is
    // added.
    for (std::size_t i = 0; i < kFields.size(); ++i) order[i] = fieldNumber(kFields[i].field);
    return order;
}();

// Finds the table row by a linear search on the record field number. A number without a row
// throws, and since show() and setUp() both come through here, each number they are given needs an
// entry in kFields.
const Field& field(int number) {
    for (const Field& f : kFields)
        if (fieldNumber(f.field) == number) return f;
    throw std::out_of_range("no field " + std::to_string(number) + " on page 2");
}

// A range test, which works because the two balances and the deposit have adjacent numbers in
// record B. A field inserted between them would be treated as a balance too.
bool balanceField(int number) {
    return number >= fieldNumber(B::kCheckOutBalance) && number <= fieldNumber(B::kDeposit);
}

// These two dates depend on the membership type: with type 0 they are skipped by the cursor and
// painted as NA.
bool membershipDateField(int number) {
    return number == fieldNumber(B::kMembershipStartDate) ||
           number == fieldNumber(B::kMembershipExpirationDate);
}

// Names the four fields whose text must pass takeDate() before store() keeps it. A new date field
// has to be added here as well as in kFields.
bool dateField(int number) {
    return number == fieldNumber(B::kFirstVisitDate) || number == fieldNumber(B::kLastVisitDate) ||
           membershipDateField(number);
}

// A number right-aligned in `digits` places, with `decimals` after a point.
std::string pictured(double value, int digits, int decimals = 0) {
    // One # stands for each place: 4 digits and 2 decimals build "####.##", while 2 digits and no
    // decimals build "##".
    std::string picture(static_cast<std::size_t>(digits), '#');
    if (decimals > 0) picture += "." + std::string(static_cast<std::size_t>(decimals), '#');
    return common::formatPicture(picture, {value});
}

// The page as the form loop sees it. Fields are known by their record B numbers, and values are
// read from and stored in the work copy program_.work.b; only save() hands that copy on to be
// written. The invoice count in program_.editor links the painting to the keys: paintInvoiceBox()
// sets it, and keys() and jump() read it.
class Page2 final : public EditorPage {
  public:
    explicit Page2(CustomerProgram& program) : EditorPage(program) {}

    int number() const override { return kPage; }
    std::span<const int> order() const override { return kOrder; }
    // Keeps the cursor off the membership dates while the type is 0, matching the NA that show()
    // paints there. The answer follows the work copy, so it changes as soon as another type is
    // stored.
    bool reachable(int number) const override {
        return !(noMembership() && membershipDateField(number));
    }
    common::EndingKeys keys() const override {
        using K = common::KeyClass;
        common::EndingKeys keys =
            withStepping(program_, {K::F1, K::F3, K::F4, K::F7, K::F10, K::Esc});
        // F9 ends an entry only when there is something to review. The count behind this test
        // comes from paintInvoiceBox(), which must have run for the current customer first.
        if (invoicesOffered()) keys.add(K::F9);
        return keys;
    }
    int pageForKey(common::KeyClass key) const override {
        // F3 goes back to page 1; any other key asked about here goes on to page 3.
        return key == common::KeyClass::F3 ? 1 : 3;
    }

    void setUp(int number, common::EntryRequest& request) override {
        const Field& f = field(number);
        request.kind = f.kind;
        request.row = f.row;
        // Entry starts in the column where putValue() paints, so the typed text lands on top of
        // the shown value.
        request.column = kValueColumn;
        request.length = f.length;
        request.smallest = f.smallest;
        request.largest = f.largest;
        // Wipes the blank after an amount the shorter typed text leaves.
        if (f.kind == FieldKind::Decimal) request.trailingBlanks = 1;
    }

    const std::string& text(int number) const override { return program_.work.b.at(number); }

    bool store(int number, std::string value) override {
        if (dateField(number)) {
            // A refused date returns before the work copy is touched, so the old value stays in
            // place.
            if (!takeDate(program_, value)) return false;
        }
        std::string& stored = program_.work.b.at(number);
        stored = std::move(value);
        // Storing type 1, 2 or 3 restarts the membership even if the same type was there before,
        // and so overwrites both dates. Type 0 leaves the stored dates alone; they are merely
        // shown as NA.
        if (number == fieldNumber(B::kMembershipType) &&
            (stored == "1" || stored == "2" || stored == "3"))
            startMembership(static_cast<int>(data::readWhole(stored)));
        return true;
    }

    // Paints one value from the work copy, and with it whatever else on the screen depends on that
    // value. The nested calls end after one level, since neither the beeps nor the membership
    // dates call show() again.
    void show(int number) override {
        const Field& f = field(number);
        const std::string& value = program_.work.b.at(number);
        switch (f.shown) {
            case Shown::Character:
                putValue(f.row, " " + leftIn(value, 1));
                break;
            case Shown::Text:
                putValue(f.row, framed(value, f.length));
                if (f.field == B::kClerkMessage) show(fieldNumber(B::kWarningBeeps));
                break;
            case Shown::Whole:
                // The blank on each side belongs to the value's colour bar: 3 digits take 5 cells.
                putValue(f.row, " " + page2Number(value, f.digits) + " ");
                break;
            case Shown::Amount:
                putValue(f.row, " " + page2Number(value, f.digits, 2) + " ");
                // The net amount is a sum of the three balances, so a change to one of them has to
                // repaint it.
                if (balanceField(number)) showNetBalance();
                break;
            case Shown::Membership:
                putValue(f.row, framed(value, 1));
                // A new type can switch the dates between NA and real values, and store() may just
                // have set them, so both are painted again along with the type.
                show(fieldNumber(B::kMembershipStartDate));
                show(fieldNumber(B::kMembershipExpirationDate));
                break;
            case Shown::MembershipDate:
                if (noMembership()) {
                    // The nine blanks wipe what is left of a ten-character date painted here
                    // before. The normal colour fits a field that cannot be entered.
                    program_.put(f.row, kValueColumn, " NA" + std::string(9, ' '), attr::kNormal);
                } else {
                    putValue(f.row, framed(value, f.length));
                }
                break;
        }
    }

    // Labels go first because most are 29 characters long and their last blank falls in column 29,
    // where the values begin.
    void repaint() override {
        paintLabels();
        paintInvoiceBox();
        showValues();
    }

    // Makes no checks of its own and reports success; dates were already checked in store().
    bool save() override {
        writeRecordB(program_);
        return true;
    }

    std::optional<int> jump(int number) override {
        // With stepping off, runPage2() clears the window and paints the labels again when the
        // page comes back.
        program_.editor.stepping = false;
        program_.state.editorFrameDrawn = false;
        show(number);
        // Pending changes stay pending: the page is entered again after the
        // review and writes them when it is left.
        runInvoiceReview(program_, program_.editor.invoiceCount);
        // Names this page as the one to run next, after the review has had the screen.
        program_.state.editorPage = kPage;
        return std::nullopt;
    }

    void paintLabels() {
        for (int number : kOrder) {
            const Field& f = field(number);
            program_.put(f.row, 1, f.label, labelEntry(program_, kPage, number));
            // Has to follow the label of row 3, whose leading blanks would otherwise wipe the page
            // heading.
            if (f.field == B::kOwnsVcr) program_.put(3, 1, " PAGE 2 of 3 ", attr::kEditing);
        }
        program_.put(kNetRow, 1, "        NET ACCOUNT BALANCE:", attr::kNormal);
        program_.put(18, 39, "NOTE:  A negative (-) number in one of ", attr::kSecondLabel);
        program_.put(19, 46, "the account balances means the ", attr::kSecondLabel);
        program_.put(20, 46, "customer owes you.  A positive (+)", attr::kSecondLabel);
        program_.put(21, 46, "number means you owe the customer.", attr::kSecondLabel);
    }

    // Paints the three invoice slots and the last credit date, and on the way works out the count
    // that decides whether F9 is offered.
    void paintInvoiceBox() {
        const auto& b = program_.work.b;
        program_.put(7, 46, "LAST THREE INVOICES", attr::kSecondLabel);
        program_.put(8, 46, std::string(19, glyph::kSingleHorizontal), attr::kSecondLabel);
        auto& count = program_.editor.invoiceCount;
        // The count lives in the editor state and outlasts this page object, so the number found
        // for an earlier customer must be cleared first.
        count = 0;
        for (int k = 1; k <= data::kLastInvoiceSlots; ++k) {
            program_.put(8 + k, 43, std::to_string(k) + ")", attr::kSecondLabel);
            // Padded to 18 characters to cover a date and invoice number, 17 in all, left by the
            // customer before: stepping does not clear the window.
            std::string line = "NONE              ";
            const std::string& date = b[data::lastInvoiceDateField(k)];
            if (!blank(date)) {
                // Holds the highest slot with a date, not the number of filled slots: dates in
                // slots 1 and 3 alone give 3.
                count = k;
                line = leftIn(date, 10) + "  #" + leftIn(b[data::lastInvoiceNumberField(k)], 4);
            }
            program_.put(8 + k, 46, line, attr::kNormal);
        }
        const std::string& credit = b[B::kLastCreditDate];
        program_.put(13, 46,
                     "DATE OF LAST CREDIT: " + (blank(credit) ? "NONE       " : leftIn(credit, 10)),
                     attr::kNormal);
    }

    // Runs through every number up to the deposit, so each of them needs a row in kFields or
    // field() throws.
    void showValues() {
        // In record order; the warning beeps are shown with the messages.
        for (int number = 1; number <= fieldNumber(B::kDeposit); ++number) show(number);
    }

    // F9 leads to the invoice review of an existing customer with invoices
    // on file (as the last invoice box found them).
    bool invoicesOffered() const {
        return !program_.state.adding && program_.editor.invoiceCount > 0;
    }

  private:
    bool noMembership() const {
        const std::string& type = program_.work.b[B::kMembershipType];
        return trimmed(type) == kNoMembership;
    }

    void putValue(int row, const std::string& text) {
        program_.put(row, kValueColumn, text, attr::kValue);
    }

    static std::string page2Number(std::string_view text, int digits, int decimals = 0) {
        return pictured(shownValue(text), digits, decimals);
    }

    // The net of the three balances: negative, the customer owes the store.
    void showNetBalance() {
        const auto& b = program_.work.b;
        const double net = shownValue(b[B::kCheckOutBalance]) + shownValue(b[B::kCheckInBalance]) +
                           shownValue(b[B::kDeposit]);
        // Five places before the point are enough for the entry limits: three balances of -999 add
        // up to -2997.00, four digits and the minus sign.
        program_.put(kNetRow, kValueColumn, pictured(net, 5, 2) + " ", attr::kNormal);
    }

    // A membership of type 1-3 starts today and runs for the months the
    // company settings give that type.
    void startMembership(int type) {
        auto& b = program_.work.b;
        const auto& block = program_.block();
        std::string& startDate = b[B::kMembershipStartDate];
        startDate = common::todayText(program_.frame.console.clock.today());
        // The day number is read back from the text just stored, so the expiration is counted from
        // the very date the record shows.
        const double start = common::dayNumber(block, common::dateSplit(startDate)).number;
        const double months = data::readNumber(block.companySettings[static_cast<std::size_t>(
            data::company::membershipMonthsEntry(type))]);
        // The sum may carry a fraction, which is handed to dateText() as it is: 12 months add
        // 365.04 to the start day.
        b[B::kMembershipExpirationDate] = common::dateText(block, start + months * kDaysPerMonth);
    }
};

}  // namespace

// Enters the page and runs its form. While stepping from customer to customer the labels are
// already on the screen, so only the title number, invoice box and values are refreshed.
void runPage2(CustomerProgram& program) {
    auto& state = program.state;
    auto& editor = program.editor;
    Page2 page(program);
    // Set when coming back from the invoice review. The flag is cleared at once so that the frame
    // is repainted for this entry only.
    if (editor.invoiceReturn) {
        editor.invoiceReturn = false;
        paintEditorFrame(program);
    }
    if (!editor.stepping) common::clearWindow(program.video(), 2, 1, 21, 80);
    rewriteTitleNumber(program);
    if (!editor.stepping) {
        program.put(25, 49, "PROMPT ", attr::kEditing);
        state.editorFrameDrawn = true;
        page.paintLabels();
    }
    // Must come before the next line, because invoicesOffered() reads the count this call sets.
    // The seven blanks there wipe the F9 caption of a customer who had invoices.
    page.paintInvoiceBox();
    program.put(25, kF9Column, page.invoicesOffered() ? "INVOICS" : "       ", attr::kEditing);
    page.showValues();
    common::runForm(program.fieldEditor, page);
}

}  // namespace reelkeep::customer
