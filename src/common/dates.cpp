/*
 * Turns date texts into day numbers and back, finds weekdays, and checks typed dates and times.
 * dateSplit cuts a text by position into single-precision parts, so it relies on the padded form
 * that dateCheck and todayText produce. The day numbers and month lengths come from tables in the
 * hand-off block, which fillDateTables has to fill before they are used. dateFromNumber reverses
 * dayNumber by guessing the year and correcting it, and DayNumbers remembers numbers already
 * worked out.
 */
#include "common/dates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "data/number_text.h"
#include "platform/run_error.h"

namespace reelkeep::common {

namespace {

bool allDigits(std::string_view text) {
    for (char c : text)
        if (!data::isDigit(c)) return false;
    // An empty text does not count as digits, so "12-01-", whose year is empty, is refused by
    // dateCheck.
    return !text.empty();
}

// Date and time pieces in single precision, as the suite holds them. A
// piece of digits only, what nearly every date holds, is read directly.
float fieldValue(std::string_view text) {
    // Four digits reach at most 9999, which int and float both hold exactly. Longer, empty or
    // mixed pieces go through readNumber.
    constexpr std::size_t kLongestPiece = 4;
    if (text.size() > kLongestPiece || !allDigits(text))
        return static_cast<float>(data::readNumber(text));
    int value = 0;
    for (const char c : text) value = value * 10 + (c - '0');
    return static_cast<float>(value);
}

std::string twoDigits(double value) {
    std::string text = data::numberText(value);
    return text.size() == 1 ? "0" + text : text;
}

std::string_view piece(std::string_view text, std::size_t from, std::size_t count) {
    // substr throws when it starts past the end, so a text that is too short gives an empty piece
    // instead.
    return from < text.size() ? text.substr(from, count) : std::string_view{};
}

std::string_view lastFour(std::string_view text) {
    return text.size() > 4 ? text.substr(text.size() - 4) : text;
}

// Table entries are looked up by the nearest whole number, like the
// runtime's subscripts; a number outside the table reads entry 0, which the
// suite leaves empty.
template <typename Table>
auto entry(const Table& table, float index) {
    // The test is written as a negation so that a NaN, which fails both comparisons, also reads
    // entry 0. In a table of 14 entries, 0.6 reads entry 1 and 13.4 reads entry 13.
    if (!(index > 0.5f && index < static_cast<float>(table.size()) - 0.5f)) return table[0];
    return table[static_cast<std::size_t>(std::lround(index))];
}

float wholePart(float value) {
    return std::floor(value);
}

// The year remainder Y - INT(Y / d) x d, in single precision as the suite
// tests divisibility.
float yearRemainder(float year, float divisor) {
    // For 2023 and 4: 505.75 is cut to 505, and 2023 - 2020 leaves 3.
    return year - wholePart(year / divisor) * divisor;
}

// Divisible by 4 and not by 100, or divisible by 400.
bool isLeapYear(float year) {
    if (yearRemainder(year, 4) != 0) return false;
    // 1900 leaves 300 by 400 and 0 by 100, so it is no leap year; 2000 leaves 0 by 400 and is one.
    return yearRemainder(year, 400) == 0 || yearRemainder(year, 100) != 0;
}

// The real month length a date check measures the day against: February has
// 29 days in a leap year.
float checkedMonthLength(const HandOffBlock& block, int month, bool leapYear) {
    if (month == 2 && leapYear) return 29;
    // The month is used as a subscript unchecked; dayExists has limited it to 1-12 before calling.
    return block.monthLengthsReal[static_cast<std::size_t>(month)];
}

}  // namespace

void fillDateTables(HandOffBlock& block) {
    static constexpr const char* kAbbreviations[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static constexpr const char* kDayNames[] = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                                "FRIDAY", "SATURDAY", "SUNDAY",    "SPECIAL DAY"};
    block.daysBeforeMonth[0] = 0;
    block.daysBeforeMonth[1] = 0;
    // Entry m + 1 is filled from entry m, so the table runs one past December: entry 2 is 31,
    // entry 3 is 59 and entry 13 is 365. Leap days are left to the readers of the table.
    for (int m = 1; m <= 12; ++m) {
        const int length = kLengths[m - 1];
        block.monthAbbreviations[m] = kAbbreviations[m - 1];
        block.monthLengthTexts[m] = std::to_string(length);
        block.monthLengths[m] = static_cast<std::int16_t>(length);
        block.monthLengthsReal[m] = static_cast<float>(length);
        block.daysBeforeMonth[m + 1] = block.daysBeforeMonth[m] + length;
    }
    for (int d = 1; d <= 8; ++d) block.dayNames[d] = kDayNames[d - 1];
    for (int h = 0; h < 24; ++h) {
        // Hours 0 and 12 both show as 12, and 13 shows as 1 with a leading space to keep the width
        // at two.
        const int clock = h % 12 == 0 ? 12 : h % 12;
        block.hourNames[h] = (clock < 10 ? " " : "") + std::to_string(clock);
    }
}

DateParts dateSplit(std::string_view dateText) {
    // "03-15-1999" is cut at positions 0 and 3 and from its end. A month or day of one digit would
    // shift the pieces, so it must be padded beforehand.
    return {fieldValue(piece(dateText, 0, 2)), fieldValue(piece(dateText, 3, 2)),
            fieldValue(lastFour(dateText))};
}

DayNumberResult dayNumber(const HandOffBlock& block, float month, float day, float year) {
    DayNumberResult result;
    // Whole years count 365 days each, plus one for every fourth year, less one for every
    // hundredth, plus one for every four hundredth. For 12-31-1999 that is 334 + 31 + 729635 - 19
    // + 499 + 4 + 1 = 730485.
    result.number = entry(block.daysBeforeMonth, month) + static_cast<double>(day) +
                    static_cast<double>(365.0f * year) -
                    static_cast<double>(wholePart(year / 100.0f)) +
                    static_cast<double>(wholePart(year / 4.0f)) +
                    static_cast<double>(wholePart(year / 400.0f)) + 1.0;
    result.leapYear = isLeapYear(year);
    // The sum already counts this year's leap day, which January and February have not reached.
    // 01-01-2000 drops from 730487 to 730486, the day after 12-31-1999.
    if (result.leapYear && month < 3) result.number -= 1;
    return result;
}

DayNumberResult dayNumber(const HandOffBlock& block, const DateParts& date) {
    return dayNumber(block, date.month, date.day, date.year);
}

double dayNumberOf(const HandOffBlock& block, std::string_view dateText) {
    return dayNumber(block, dateSplit(dateText)).number;
}

DayNumbers::DayNumbers(const HandOffBlock& block) : block_(block), slots_(kSlots) {}

double DayNumbers::of(std::string_view dateText) {
    // A text too long for a slot is worked out afresh at each call.
    if (dateText.size() > kLongestKept) return dayNumberOf(block_, dateText);
    std::size_t hash = 0;
    for (const char c : dateText) hash = hash * 31 + static_cast<unsigned char>(c);
    // A text has just one slot it can go to, so two texts with the same remainder push each other
    // out. That costs time but not correctness, because the whole text is compared below.
    Slot& slot = slots_[hash % kSlots];
    const std::string_view kept(slot.text.data(), slot.length);
    // The used flag is asked first, so that an empty text cannot match a slot that was never
    // filled.
    if (!slot.used || kept != dateText) {
        // Worked out before the slot changes, so a failure leaves no text
        // kept beside another text's number.
        slot.number = dayNumberOf(block_, dateText);
        slot.used = true;
        slot.length = static_cast<std::uint8_t>(dateText.size());
        std::copy(dateText.begin(), dateText.end(), slot.text.begin());
    }
    return slot.number;
}

DateParts dateFromNumber(const HandOffBlock& block, double number) {
    // The factor is close to one year divided by its average length in days. It lies slightly
    // high, so near a year's end the guess can be the following year.
    const double estimate = std::floor(number * 0.00273791);
    // Checked before the cast, since a double beyond float's range has no defined conversion. The
    // negated form refuses NaN as well.
    if (!(std::fabs(estimate) <= std::numeric_limits<float>::max()))
        throw platform::RunError(platform::kOverflow, 0);

    DateParts date{1, 1, static_cast<float>(estimate)};
    DayNumberResult january = dayNumber(block, date);
    // For 730485 the guess is 2000, whose January 1 is 730486, so the year steps back to 1999. The
    // day of the year is then 730485 - 730121 + 1 = 365.
    if (january.number > number) {
        date.year -= 1;
        january = dayNumber(block, date);
    }
    const double dayOfYear = number - january.number + 1;
    // Days before a month, with the leap day added from March on. It reads january by reference,
    // so it follows the corrected year.
    const auto before = [&](int month) {
        return block.daysBeforeMonth[static_cast<std::size_t>(month)] +
               (january.leapYear && month > 2 ? 1 : 0);
    };
    // Looks for the first month that starts on or after this day, then steps back one; stopping at
    // 13 leaves December. Day 60 of a leap year is not past the 60 days before March, so it
    // becomes February 29.
    int month = 2;
    while (month < 13 && dayOfYear > before(month)) ++month;
    month -= 1;
    const double day = std::floor(dayOfYear - before(month));
    date.month = static_cast<float>(month);
    // A number with a fraction can leave less than a whole day: 59.5 in a common year is past the
    // 59 days before March, and the floor gives 0.
    date.day = static_cast<float>(day == 0 ? 1 : day);
    return date;
}

std::string dateText(const HandOffBlock& block, double number) {
    const DateParts date = dateFromNumber(block, number);
    return twoDigits(date.month) + "-" + twoDigits(date.day) + "-" +
           std::string(lastFour(data::numberText(date.year)));
}

WeekdayResult weekday(const HandOffBlock& block, std::string_view dateText) {
    const DateParts date = dateSplit(dateText);
    // The year is counted from March, with January and February as months 11 and 12 of the year
    // before, so that a leap day comes last.
    const float m = date.month > 2 ? date.month - 2 : date.month + 10;
    const float y = date.month > 2 ? date.year : date.year - 1;
    const float c = wholePart(y / 100);
    const float r = y - 100 * c;
    // For 01-01-2000, m is 11, c is 19 and r is 99: 28 + 24 + 4 + 1 + 99 - 38 + 77 = 195, which
    // leaves 6, a Saturday. The 77 is a multiple of 7 and does not change the remainder.
    const float w = wholePart((13 * m - 1) / 5) + wholePart(r / 4) + wholePart(c / 4) + date.day +
                    r - 2 * c + 77;
    float n = w - wholePart(w / 7) * 7;
    // The day names start with Monday at 1, so Sunday's remainder 0 becomes 7.
    if (n == 0) n = 7;
    WeekdayResult result;
    // The range test keeps lround away from NaN, which gives number 0 and the text of entry 0.
    result.number = n > 0.5f && n < 7.5f ? static_cast<int>(std::lround(n)) : 0;
    result.abbreviation = entry(block.dayNames, n).substr(0, 3);
    return result;
}

namespace {

// The years after this one that a two-digit year may still mean.
constexpr int kTwoDigitYearsAhead = 10;

// The four-digit year of a two-digit one: the latest year with those last
// two digits that is not more than ten years after this year.
std::string fourDigitYear(std::string_view twoDigits, int thisYear) {
    const int lastYear = thisYear + kTwoDigitYearsAhead;
    const int digits = static_cast<int>(fieldValue(twoDigits));
    // The second remainder keeps the result at 0-99 even for a negative difference. In 2024 the
    // last year is 2034, so "34" goes back 0 years to 2034 and "35" goes back 99 to 1935.
    const int back = ((lastYear - digits) % 100 + 100) % 100;
    return std::to_string(lastYear - back);
}

}  // namespace

DateCheckResult dateCheck(const Frame& frame, std::string_view typed) {
    return dateCheck(frame.block, typed, static_cast<int>(dateSplit(frame.todayText).year));
}

bool dayExists(const HandOffBlock& block, float month, float day, float year) {
    // This must come before the length is looked up, because the month becomes a table subscript.
    if (month < 1 || month > 12 || year < 1850 || year > 2099) return false;
    // Only February's length depends on the year.
    const bool leapFebruary = month == 2 && isLeapYear(year);
    return day >= 1 && day <= checkedMonthLength(block, static_cast<int>(month), leapFebruary);
}

DateCheckResult dateCheck(const HandOffBlock& block, std::string_view typed, int thisYear) {
    // Keeps the text as typed, so a refusal returns it unchanged even after a day has been
    // inserted below.
    const DateCheckResult refused{true, std::string(typed)};
    std::string text(typed);

    // A month and a year alone mean the end of that month.
    if (text.size() == 4 || text.size() == 5) {
        const float month = fieldValue(piece(text, 0, 2));
        if (month >= 1 && month <= 12) {
            // The day goes in before the last three characters: "02-99" becomes "02-28-99" and
            // then passes through the same checks as a full date.
            text = text.substr(0, text.size() - 3) + "-" +
                   std::to_string(entry(block.monthLengths, month)) + text.substr(text.size() - 3);
        }
    }

    if (text.size() < 6 || text.size() > 10) return refused;
    const std::size_t first = text.find('-');
    // A text without a dash gives npos, which is neither 1 nor 2, and is refused here too.
    if (first != 1 && first != 2) return refused;
    const std::size_t second = text.find('-', first + 1);
    if (second == std::string::npos || (second - first != 2 && second - first != 3)) return refused;
    if (text.find('-', second + 1) != std::string::npos) return refused;

    // Only digits may stand between the dashes, so that what is accepted is
    // always stored in the standard form.
    const std::string month = text.substr(0, first);
    std::string day = text.substr(first + 1, second - first - 1);
    std::string year = text.substr(second + 1);
    if (!allDigits(month) || !allDigits(day) || !allDigits(year)) return refused;

    if (year.size() == 2) {
        // The year is completed before the day is checked, since February's length depends on it.
        year = fourDigitYear(year, thisYear);
    } else if (year.size() != 4) {
        return refused;
    }
    if (!dayExists(block, fieldValue(month), fieldValue(day), fieldValue(year))) return refused;

    // The padding gives the form dateSplit cuts by position: "3-5-1999" is returned as
    // "03-05-1999".
    if (day.size() == 1) day = "0" + day;
    return {false, (month.size() == 1 ? "0" + month : month) + "-" + day + "-" + year};
}

TimeCheckResult timeCheck(const HandOffBlock& block, std::string_view typed) {
    TimeCheckResult result;
    // An empty entry stands for the block's time, which then goes through the same checks as a
    // typed one.
    result.text = typed.empty() ? block.timeText : std::string(typed);
    const std::string& text = result.text;
    // Set before the checks, so each early return is a refusal. The hour and minute texts are
    // filled only once a single colon is in place.
    result.error = true;

    if (text.size() != 4 && text.size() != 5) return result;
    const std::size_t colon = text.find(':');
    if (colon != 1 && colon != 2) return result;
    if (text.find(':', colon + 1) != std::string::npos) return result;
    result.hourText = text.substr(0, colon);
    result.minuteText = text.substr(colon + 1);

    const float hour = fieldValue(result.hourText);
    const float minute = fieldValue(result.minuteText);
    result.error = hour < 1 || hour > 12 || minute < 0 || minute > 59;
    return result;
}

std::string to24Hour(std::string_view hourText, std::string_view minuteText,
                     std::string_view halfDayText, std::string_view timeText) {
    const float hour = fieldValue(hourText);
    const bool morning = halfDayText == "A.M.";
    const bool afternoon = halfDayText == "P.M.";
    // Midnight's hour is 12 in the morning, so "12" and "30" with "A.M." give "00:30".
    if (hour == 12 && morning) {
        return fieldValue(minuteText) == 0 ? "00:00" : "00:" + std::string(minuteText);
    }
    // 3 P.M. becomes 15. Noon's hour, the other morning hours and an unknown half-day text fall
    // through to the time text as it was passed.
    if (afternoon && hour != 12) return data::numberText(hour + 12) + ":" + std::string(minuteText);
    return std::string(timeText);
}

std::string todayText(platform::CivilDate today) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", today.month, today.day, today.year);
    return buffer;
}

double todayNumber(const HandOffBlock& block, platform::CivilDate today) {
    // Going through the text gives today the same number as a stored date of the same day.
    return dayNumberOf(block, todayText(today));
}

}  // namespace reelkeep::common
