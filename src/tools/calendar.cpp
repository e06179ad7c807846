#include "tools/calendar.h"

#include <optional>

#include "common/dates.h"
#include "data/number_text.h"
#include "data/record_layout.h"

namespace reelkeep::tools {

namespace {
constexpr std::size_t kDateLength = 10;

// The number the text's digits spell; nullopt when one of them is no digit.
std::optional<int> digitsValue(std::string_view digits) {
    int value = 0;
    for (const char c : digits) {
        if (!data::isDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}
}  // namespace

Calendar::Calendar() {
    common::fillDateTables(block_);
}

bool Calendar::isDate(std::string_view stored) const {
    // The date check accepts short typed forms too; a stored date must
    // already be in the standard form, so its day is judged straight from
    // the digits (a check of a whole store meets a hundred thousand dates).
    if (stored.size() != kDateLength || stored[2] != '-' || stored[5] != '-') return false;
    const std::optional<int> month = digitsValue(stored.substr(0, 2));
    const std::optional<int> day = digitsValue(stored.substr(3, 2));
    const std::optional<int> year = digitsValue(stored.substr(6, 4));
    return month && day && year &&
           common::dayExists(block_, static_cast<float>(*month), static_cast<float>(*day),
                             static_cast<float>(*year));
}

bool Calendar::isDateOrBlank(std::string_view stored) const {
    return isDate(stored) || data::field_text::trimmed(stored).empty();
}

double Calendar::dayNumber(std::string_view date) const {
    return common::dayNumber(block_, common::dateSplit(date)).number;
}

std::string Calendar::dateText(double dayNumber) const {
    return common::dateText(block_, dayNumber);
}

std::string Calendar::dateText(platform::CivilDate date) const {
    return common::todayText(date);
}

}  // namespace reelkeep::tools
