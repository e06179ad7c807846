#include "tools/calendar.h"

#include "common/dates.h"
#include "data/record_layout.h"

namespace reelkeep::tools {

namespace {
constexpr std::size_t kDateLength = 10;
// A stored date has a four-digit year: no year around which two-digit years
// are read comes into it.
constexpr int kAnyYear = 2000;
}  // namespace

Calendar::Calendar() {
    common::fillDateTables(block_);
}

bool Calendar::isDate(std::string_view stored) const {
    if (stored.size() != kDateLength) return false;
    const auto known = judged_.find(std::string(stored));
    if (known != judged_.end()) return known->second;
    const common::DateCheckResult checked = common::dateCheck(block_, stored, kAnyYear);
    // The check also accepts short typed forms; a stored date must already
    // be in the standard form.
    const bool date = !checked.error && checked.text == stored;
    judged_.emplace(stored, date);
    return date;
}

bool Calendar::isDateOrBlank(std::string_view stored) const {
    return data::field_text::trimmed(stored).empty() || isDate(stored);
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
