#include "tools/check_fields.h"

#include "data/customers.h"
#include "data/number_text.h"
#include "data/record_layout.h"
#include "platform/run_error.h"

namespace reelkeep::tools {

namespace {

std::size_t digitsFrom(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && data::isDigit(text[end])) ++end;
    return end - at;
}

bool isWholeNumberText(std::string_view text) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return true;
    const std::string_view trimmed = data::field_text::trimmed(text.substr(at));
    std::size_t digitsAt = trimmed.front() == '-' || trimmed.front() == '+' ? 1 : 0;
    return digitsFrom(trimmed, digitsAt) == trimmed.size() - digitsAt && digitsAt < trimmed.size();
}

bool inRange(std::string_view text, long lowest, long highest) {
    const std::int64_t value = data::readWhole(text);
    return isWholeNumberText(text) && value >= lowest && value <= highest;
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
        const Counter& counter = kCounters[field - 1];
        const std::string_view text = data::field_text::trimmed(record.text(field));
        if (!inRange(text, 0, counter.highest))
            faults.push_back({field, counter.label, counter.highest, std::string(text)});
    }
    return faults;
}

bool isNumberText(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return false;
    const std::string_view t = data::field_text::trimmed(text.substr(start));
    std::size_t at = t.front() == '-' || t.front() == '+' ? 1 : 0;
    std::size_t digits = digitsFrom(t, at);
    at += digits;
    if (at < t.size() && t[at] == '.') {
        const std::size_t fraction = digitsFrom(t, at + 1);
        digits += fraction;
        at += 1 + fraction;
    }
    if (digits == 0) return false;
    if (at < t.size() && (t[at] == 'E' || t[at] == 'D' || t[at] == 'e' || t[at] == 'd')) {
        ++at;
        if (at < t.size() && (t[at] == '-' || t[at] == '+')) ++at;
        const std::size_t exponent = digitsFrom(t, at);
        if (exponent == 0) return false;
        at += exponent;
    }
    return at == t.size();
}

bool requireFile(CheckContext& context, std::string_view name) {
    if (context.files.exists(name)) return true;
    context.report.note(name, "", "the file is missing");
    return false;
}

void checkGuarded(CheckContext& context, std::string_view name,
                  const std::function<void()>& check) {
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
    if (bytes % length == 0) return;
    context.report.note(name, "",
                        std::to_string(bytes) + " bytes are not whole records of " +
                            std::to_string(recordLength) + " bytes (record " +
                            std::to_string(bytes / length + 1) + " is cut short)");
}

FieldCheck::FieldCheck(CheckContext& context, std::string_view file, long record)
    : FieldCheck(context, file, recordPlace(record)) {}

FieldCheck::FieldCheck(CheckContext& context, std::string_view file, std::string place)
    : context_(context), file_(file), place_(std::move(place)) {}

void FieldCheck::date(int field, std::string_view label, std::string_view text) {
    if (!context_.calendar.isDateOrBlank(text))
        fieldFault(field, label, quoted(text) + " is no date");
}

bool FieldCheck::number(int field, std::string_view label, std::string_view text) {
    if (data::field_text::trimmed(text).empty() || isNumberText(text)) return true;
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
    context_.report.note(file_, place_, what);
}

void FieldCheck::fieldFault(int field, std::string_view label, std::string_view what) {
    context_.report.note(
        file_, place_ + " field " + std::to_string(field) + " (" + std::string(label) + ")", what);
}

}  // namespace reelkeep::tools
