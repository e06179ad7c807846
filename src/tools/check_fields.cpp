/*
 * Judges the text of record fields and turns what is wrong into findings in context.report.
 * scanNumber sorts a text into one of four shapes, and the number questions, counter checks and
 * code ranges all rest on that verdict, so a change there shifts all of them. FieldCheck adds the
 * record and field to a finding. A bad field is noted and the check goes on, so one record can
 * give several findings.
 */
#include "tools/check_fields.h"

#include <cstring>
#include <optional>

#include "data/customers.h"
#include "data/number_text.h"
#include "data/record_layout.h"
#include "platform/run_error.h"

namespace reelkeep::tools {

namespace {

// A decimal point or exponent makes a text kNumber even when its value is whole: "12" is kWhole,
// but "12." and "1E2" are kNumber. kNone is neither blank nor a number.
enum class NumberShape { kBlank, kWhole, kNumber, kNone };

// A field read as a number text: blanks around an optional sign, digits
// with an optional decimal point and an optional exponent. A whole number's
// value comes along while it is exact (at most 15 digits), so the commonest
// fields are never read twice.
struct NumberScan {
    NumberShape shape = NumberShape::kBlank;
    // Holds 0 for a blank and the value of a whole number of 1 to 15 digits. It is empty
    // otherwise, so the shape kWhole alone does not tell that a value is there.
    std::optional<std::int64_t> whole;
};

bool isExponentLetter(char c) {
    return c == 'E' || c == 'D' || c == 'e' || c == 'd';
}

// True when the text is blanks only. Most of a record's bytes are the
// padding of its fields, so they are compared eight at a time.
bool allBlank(std::string_view text) {
    constexpr std::size_t kRun = 8;
    static constexpr char kBlanks[kRun] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    const char* at = text.data();
    const char* const end = at + text.size();
    // Only full runs are compared here: a field of 20 takes two and leaves four characters to the
    // loop below.
    for (; end - at >= static_cast<std::ptrdiff_t>(kRun); at += kRun)
        if (std::memcmp(at, kBlanks, kRun) != 0) return false;
    for (; at != end; ++at)
        if (*at != ' ') return false;
    return true;
}

NumberScan scanNumber(std::string_view text) {
    constexpr std::size_t kExactDigits = 15;
    // Fields are left-justified: one that starts with a blank is mostly
    // blank, or a number written with the blank of its sign place.
    std::size_t first = 0;
    // An empty text must end here, since the sign test below reads a character without asking for
    // the end. After this block at least one character is not a blank.
    if (text.empty() || text.front() == ' ') {
        if (allBlank(text)) return {NumberShape::kBlank, 0};
        first = text.find_first_not_of(' ');
    }
    const char* at = text.data() + first;
    const char* const end = text.data() + text.size();
    auto skipDigits = [&] {
        const char* const from = at;
        while (at != end && data::isDigit(*at)) ++at;
        return static_cast<std::size_t>(at - from);
    };
    auto restBlank = [&] { return allBlank({at, static_cast<std::size_t>(end - at)}); };
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+') ++at;
    const char* const wholeDigits = at;
    std::size_t digits = skipDigits();
    const std::size_t wholeCount = digits;
    // The short way for plain whole numbers: "-12  " gives 12 from its digits, then -12, while "12
    // 3" is no number. Fifteen digits cannot overflow 64 bits; a longer run falls through and ends
    // as kWhole without a value.
    if ((at == end || *at == ' ') && wholeCount > 0 && wholeCount <= kExactDigits) {
        if (!restBlank()) return {NumberShape::kNone, {}};
        std::int64_t value = 0;
        for (std::size_t i = 0; i < wholeCount; ++i) value = value * 10 + (wholeDigits[i] - '0');
        return {NumberShape::kWhole, negative ? -value : value};
    }
    bool whole = true;
    if (at != end && *at == '.') {
        ++at;
        whole = false;
        digits += skipDigits();
    }
    // Digits on either side of the point count together, so ".5" and "5." pass while "." or a lone
    // sign does not.
    if (digits == 0) return {NumberShape::kNone, {}};
    if (at != end && isExponentLetter(*at)) {
        ++at;
        whole = false;
        if (at != end && (*at == '-' || *at == '+')) ++at;
        if (skipDigits() == 0) return {NumberShape::kNone, {}};
    }
    if (!restBlank()) return {NumberShape::kNone, {}};
    return {whole ? NumberShape::kWhole : NumberShape::kNumber, {}};
}

// The value as the programs read it.
std::int64_t wholeValue(const NumberScan& scan, std::string_view text) {
    // A whole number of 16 digits has no value from the scan, nor has a decimal, so
    // data::readWhole reads those.
    return scan.whole ? *scan.whole : data::readWhole(text);
}

bool inRange(std::string_view text, long lowest, long highest) {
    const NumberScan scan = scanNumber(text);
    // A decimal or exponent form is refused whatever its value. A blank goes on as 0, so it passes
    // a range from 0 but fails one from 1.
    if (scan.shape != NumberShape::kBlank && scan.shape != NumberShape::kWhole) return false;
    const std::int64_t value = wholeValue(scan, text);
    return value >= lowest && value <= highest;
}

}  // namespace

std::string CounterFieldFault::problem() const {
    return "\"" + text + "\" is not a whole number 0-" + std::to_string(highest);
}

std::vector<CounterFieldFault> damagedCounterFields(const data::KeyRecord& record) {
    struct Counter {
        std::string_view label;
        long highest;
    };
    // The scan start passes the last cell once every cell has been given out.
    static constexpr Counter kCounters[] = {{"capacity", data::kHighestCustomerNumber},
                                            {"highest number", data::kHighestCustomerNumber},
                                            {"empty cells", data::kHighestCustomerNumber},
                                            {"scan start", data::kHighestCustomerNumber + 1}};
    std::vector<CounterFieldFault> faults;
    for (int field = 1; field <= 4; ++field) {
        // The table stands in the order of record fields 1 to 4; the two must be kept in step.
        const Counter& counter = kCounters[field - 1];
        const std::string_view text = data::field_text::trimmed(record.text(field));
        if (!inRange(text, 0, counter.highest))
            faults.push_back({field, counter.label, counter.highest, std::string(text)});
    }
    return faults;
}

bool isNumberText(std::string_view text) {
    const NumberShape shape = scanNumber(text).shape;
    return shape == NumberShape::kWhole || shape == NumberShape::kNumber;
}

bool isNumberOrBlank(std::string_view text) {
    return scanNumber(text).shape != NumberShape::kNone;
}

NumberField readNumberField(std::string_view text) {
    const NumberScan scan = scanNumber(text);
    return {scan.shape != NumberShape::kNone, wholeValue(scan, text)};
}

bool requireFile(CheckContext& context, std::string_view name) {
    if (context.files.exists(name)) return true;
    context.report.note(name, "", "the file is missing");
    return false;
}

void checkGuarded(CheckContext& context, std::string_view name,
                  const std::function<void()>& check) {
    // Findings made before the throw stay in the report and this one follows them. Only
    // platform::RunError is held back; other exceptions pass on to the caller.
    try {
        check();
    } catch (const platform::RunError& e) {
        context.report.note(name, "", std::string("cannot be read: ") + e.what());
    }
}

void checkWholeRecords(CheckContext& context, int slot, std::string_view name,
                       std::size_t recordLength) {
    const long long bytes = context.files.byteSize(slot);
    const auto length = static_cast<long long>(recordLength);
    // recordLength must not be 0. With 1000 bytes and records of 256, 232 bytes are left over and
    // 1000 / 256 + 1 names record 4.
    if (bytes % length == 0) return;
    context.report.note(name, "",
                        std::to_string(bytes) + " bytes are not whole records of " +
                            std::to_string(recordLength) + " bytes (record " +
                            std::to_string(bytes / length + 1) + " is cut short)");
}

FieldCheck::FieldCheck(CheckContext& context, std::string_view file, long record, long invoice)
    : context_(context), file_(file), record_(record), invoice_(invoice) {}

std::string FieldCheck::place() const {
    std::string place = recordPlace(record_);
    if (invoice_ != 0) place += " (invoice " + std::to_string(invoice_) + ")";
    return place;
}

void FieldCheck::date(int field, std::string_view label, std::string_view text) {
    if (!context_.calendar.isDateOrBlank(text))
        fieldFault(field, label, quoted(text) + " is no date");
}

bool FieldCheck::number(int field, std::string_view label, std::string_view text) {
    if (isNumberOrBlank(text)) return true;
    fieldFault(field, label, quoted(text) + " is no number");
    return false;
}

void FieldCheck::code(int field, std::string_view label, std::string_view text, long lowest,
                      long highest) {
    if (inRange(text, lowest, highest)) return;
    fieldFault(
        field, label,
        quoted(text) + " is not a code " + std::to_string(lowest) + "-" + std::to_string(highest));
}

void FieldCheck::fault(std::string_view what) {
    context_.report.note(file_, place(), what);
}

void FieldCheck::fieldFault(int field, std::string_view label, std::string_view what) {
    context_.report.note(
        file_, place() + " field " + std::to_string(field) + " (" + std::string(label) + ")", what);
}

}  // namespace reelkeep::tools
