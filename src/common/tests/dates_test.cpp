/*
 * Checks the date and time helpers against tables of worked cases and against a calendar counted
 * day by day. A date goes from text through dateSplit into its parts, through dayNumber into a
 * running number, and back to text through dateText; weekday and DayNumbers are held to the same
 * numbers. Those conversions use tables kept in the hand-off block, so the fixture fills them
 * before a test body runs. dateCheck and timeCheck judge what was typed, and a refused entry comes
 * back as it was typed.
 */
#include "common/dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/run_error.h"

namespace reelkeep::common {
namespace {

class Dates : public ::testing::Test {
  protected:
    // GoogleTest builds a fresh fixture for each test, so a test that changes the block, such as
    // its time text, cannot disturb the next one.
    Dates() { fillDateTables(block); }

    // Goes straight from the text to its number without dateCheck, which lets the tests feed in
    // damaged dates that an entry field would refuse.
    double number(std::string_view date) { return dayNumber(block, dateSplit(date)).number; }

    HandOffBlock block;
};

// Walks the calendar independently of the routines under test.
bool isLeap(int year) {
    // The century rule matters inside the tested range: 1900 divides by 100 but not by 400 and has
    // no February 29, while 2000 divides by 400 and has one.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Months count from 1, so the table is read at month - 1. February of a leap year is answered
// before the table is used.
int monthLength(int month, int year) {
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kLengths[month - 1];
}

TEST_F(Dates, KnownDayNumbersAndLeapYears) {
    struct Case {
        const char* date;
        double number;
        bool leap;
    };
    // Neighbouring rows pin the century rule. 02-28-1900 is 694020 and 03-01-1900 is 694021, with
    // no number between them for a February 29, whereas 02-29-2000 has its own number, 730545,
    // just before 03-01-2000.
    const Case cases[] = {
        {"01-01-1980", 723181, true},  {"12-21-2026", 740337, false}, {"02-29-2000", 730545, true},
        {"03-01-2000", 730546, true},  {"02-28-1900", 694020, false}, {"03-01-1900", 694021, false},
        {"12-31-1899", 693961, false}, {"01-01-1850", 675700, false}, {"12-31-2099", 767010, false},
        {"02-28-1988", 726161, true},
    };
    for (const Case& c : cases) {
        const DayNumberResult result = dayNumber(block, dateSplit(c.date));
        EXPECT_EQ(result.number, c.number) << c.date;
        EXPECT_EQ(result.leapYear, c.leap) << c.date;
    }
}

// Walks all 91311 days, which agrees with the table above: 767010 - 675700 + 1. Only the first
// number and first weekday come from the routines under test; everything after them is counted
// here. The checks are ASSERTs because one wrong day would shift every later one and bury the
// first failure.
TEST_F(Dates, EveryDayFrom1850To2099GoesToTheNextNumberAndBack) {
    const double first = number("01-01-1850");
    const int firstWeekday = weekday(block, "01-01-1850").number;
    double expected = first;
    for (int year = 1850; year <= 2099; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= monthLength(month, year); ++day) {
                // The braces hold year, month, day, although the text that comes out is written
                // month first.
                const std::string text = todayText({year, month, day});
                const double n = number(text);
                ASSERT_EQ(n, expected) << text;
                ASSERT_EQ(dateText(block, n), text);
                // The weekday runs from 1 to 7, so it is moved to 0 to 6 for the remainder and
                // back afterwards. With a first weekday of 2, six days later gives 2 - 1 + 6 = 7,
                // remainder 0, weekday 1.
                const int weekdayNumber =
                    static_cast<int>(std::fmod(firstWeekday - 1 + (n - first), 7.0) + 1);
                ASSERT_EQ(weekday(block, text).number, weekdayNumber) << text;
                expected += 1;
            }
        }
    }
}

TEST_F(Dates, DayNumbersWithFractionsKeepTheDayUnlessPastTheMonthEnd) {
    struct Case {
        const char* date;
        double days;
        const char* expected;
    };
    // A fraction is dropped while the day lies inside its month, so 365.04 days still land on the
    // same date a year on. On the last day of a month half a day is enough to reach the first of
    // the next, except on December 31, which needs a whole day to move.
    const Case cases[] = {
        {"01-15-1990", 365.04, "01-15-1991"},  // a twelve-month membership
        {"01-15-1990", 0.5, "01-15-1990"},    {"01-31-1990", 0.5, "02-01-1990"},
        {"02-29-2000", 0.5, "03-01-2000"},    {"12-31-1990", 0.5, "12-31-1990"},
        {"12-31-1990", 1, "01-01-1991"},      {"02-28-1900", 1, "03-01-1900"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateText(block, number(c.date) + c.days), c.expected)
            << c.date << " + " << c.days;
}

TEST_F(Dates, DateFromNumberGivesTheParts) {
    // Starts from a bare number, so the result cannot lean on a text that was split earlier.
    const DateParts date = dateFromNumber(block, 730545);
    EXPECT_EQ(date.month, 2);
    EXPECT_EQ(date.day, 29);
    EXPECT_EQ(date.year, 2000);
}

TEST_F(Dates, ADayNumberBeyondAnyYearIsAnOverflow) {
    // None of these values fits an int, and converting such a double to int is undefined in C++,
    // so the refusal has to come before any conversion. The failure line inside the try is reached
    // only when nothing was thrown.
    for (double n : {std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity(), 1e300}) {
        try {
            dateFromNumber(block, n);
            ADD_FAILURE() << n;
        } catch (const platform::RunError& error) {
            EXPECT_EQ(error.code(), platform::kOverflow);
        }
    }
}

TEST_F(Dates, SplitReadsFixedPlacesByValue) {
    struct Case {
        const char* text;
        DateParts parts;
    };
    // The parts are listed as month, day, year. Month and day come from fixed places at the front,
    // but the year comes from the last four characters: \"7-4-1990\" has only \"90\" from its
    // seventh character on and still gives 1990.
    const Case cases[] = {
        {"12-21-1988", {12, 21, 1988}},
        {"01/05/1988", {1, 5, 1988}},  // separators are not looked at
        {"          ", {0, 0, 0}},
        {"", {0, 0, 0}},
        {"7-4-1990", {7, -1, 1990}},  // characters 4-5 are "-1"
    };
    for (const Case& c : cases) {
        const DateParts parts = dateSplit(c.text);
        EXPECT_EQ(parts.month, c.parts.month) << c.text;
        EXPECT_EQ(parts.day, c.parts.day) << c.text;
        EXPECT_EQ(parts.year, c.parts.year) << c.text;
    }
}

TEST_F(Dates, RememberedDayNumbersStayRightWhenTheirSlotsAreTakenOver) {
    // Ten years of dates are far more texts than slots, so most slots are
    // taken over again and again; every pass still gives each date its own
    // day number.
    std::vector<std::string> texts;
    for (int year = 1990; year <= 1999; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= monthLength(month, year); ++day)
                texts.push_back(todayText({year, month, day}));
    // The texts were built in calendar order without gaps, so the number of entry i must be first
    // + i. This keeps the expected values independent of the remembering object.
    const double first = number(texts.front());
    // One object serves both passes and the odd texts below, so what it remembered earlier is
    // still in play when later texts are asked for.
    DayNumbers days(block);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            ASSERT_EQ(days.of(texts[i]), first + static_cast<double>(i)) << texts[i];
        // Going backwards changes which date last used a slot before each lookup. The index is
        // unsigned, so it is tested before it is lowered; a plain i >= 0 would never become false.
        for (std::size_t i = texts.size(); i-- > 0;)
            ASSERT_EQ(days.of(texts[i]), first + static_cast<double>(i)) << texts[i];
    }
    // Damaged and odd texts read as they always do, a remembered one too.
    for (const char* text : {"13-45-2026", "1-2-3", "", "12-21-2026 AND MORE", "12-21-202"}) {
        // Asked twice on purpose: the second call may be answered from memory and must agree with
        // the direct calculation as well.
        EXPECT_EQ(days.of(text), dayNumberOf(block, text)) << text;
        EXPECT_EQ(days.of(text), dayNumberOf(block, text)) << text;
    }
}

TEST_F(Dates, DamagedDatesStillGiveNumbers) {
    // Record fields can hold anything; none of it may fail or read outside
    // the tables.
    for (const char* text : {"99-99-9999", "-9-99-0000", "AB-CD-EFGH", "          "}) {
        // The number has to be finite because dateText receives it next, and a NaN or an infinity
        // would end in the overflow error.
        const double n = number(text);
        EXPECT_TRUE(std::isfinite(n)) << text;
        EXPECT_NO_THROW(dateText(block, n)) << text;
        EXPECT_GE(weekday(block, text).number, 0) << text;
    }
    // A month outside the table counts the same as month 0 instead of reading past the end.
    EXPECT_EQ(dayNumber(block, 99, 1, 1990).number, dayNumber(block, 0, 1, 1990).number);
}

TEST_F(Dates, WeekdayNumberAndName) {
    struct Case {
        const char* date;
        int number;
        const char* name;
    };
    // The week starts on Monday as 1 and ends on Sunday as 7, and each of the seven names appears
    // at least once. This fixes the absolute weekday, which the long walk takes from the routine
    // itself.
    const Case cases[] = {
        {"12-21-2026", 1, "MON"}, {"12-27-2026", 7, "SUN"}, {"02-29-2000", 2, "TUE"},
        {"01-01-1980", 2, "TUE"}, {"03-01-1900", 4, "THU"}, {"01-05-1990", 5, "FRI"},
        {"02-28-1987", 6, "SAT"}, {"04-03-1968", 3, "WED"},
    };
    for (const Case& c : cases) {
        const WeekdayResult result = weekday(block, c.date);
        EXPECT_EQ(result.number, c.number) << c.date;
        EXPECT_EQ(result.abbreviation, c.name) << c.date;
    }
}

TEST_F(Dates, DateCheckAcceptsAndNormalises) {
    struct Case {
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"1-5-88", "01-05-1988"},
        {"12-21-1988", "12-21-1988"},
        {"12-21-88", "12-21-1988"},
        {"1-05-1988", "01-05-1988"},
        {"10-5-2001", "10-05-2001"},
        {"02-29-2000", "02-29-2000"},
        {"2-29-88", "02-29-1988"},
        {"04-30-1990", "04-30-1990"},
        {"01-01-1850", "01-01-1850"},
        {"12-31-2099", "12-31-2099"},
        // A month and a year stand for the end of that month.
        {"12-88", "12-31-1988"},
        {"5-88", "05-31-1988"},
        {"2-88", "02-28-1988"},
        {"04-90", "04-30-1990"},
    };
    for (const Case& c : cases) {
        // The third argument is the current year and matters only for two-digit years. With 2026,
        // \"88\" is read as 1988.
        const DateCheckResult result = dateCheck(block, c.typed, 2026);
        EXPECT_FALSE(result.error) << c.typed;
        EXPECT_EQ(result.text, c.expected) << c.typed;
    }
}

TEST_F(Dates, DateCheckReadsTwoDigitYearsInTheHundredYearsEndingTenYearsAhead) {
    struct Case {
        int thisYear;
        const char* typed;
        const char* expected;  // nullptr: refused
    };
    // The hundred years run from thisYear - 89 to thisYear + 10. For 2026 that is 1937 to 2036, so
    // \"36\" is 2036 and \"37\" is 1937; for 1995 it is 1906 to 2005.
    const Case cases[] = {
        {2026, "2-3-15", "02-03-2015"},
        {2026, "12-28", "12-31-2028"},
        {2026, "1-1-36", "01-01-2036"},  // the last year of the hundred
        {2026, "1-1-37", "01-01-1937"},  // the first
        {2026, "1-1-00", "01-01-2000"},
        {2026, "1-5-88", "01-05-1988"},
        {2026, "1-1-1915", "01-01-1915"},  // four digits stay as typed
        {2026, "1-1-2040", "01-01-2040"},
        {1995, "1-1-05", "01-01-2005"},
        {1995, "1-1-06", "01-01-1906"},
        {2095, "1-1-05", nullptr},  // 2105: beyond the years a date may have
        {2095, "1-1-06", "01-01-2006"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " in " << c.thisYear);
        const DateCheckResult result = dateCheck(block, c.typed, c.thisYear);
        EXPECT_EQ(result.error, c.expected == nullptr);
        EXPECT_EQ(result.text, c.expected ? c.expected : c.typed);
    }
}

TEST_F(Dates, DateCheckRefusesAndKeepsTheTypedText) {
    for (const char* typed :
         {"02-29-1900",  // 1900 is not a leap year
          "02-29-1989", "02-30-2000", "04-31-1990", "12-00-1988", "13-01-1988", "00-10-1988",
          "12-01-1849", "12-01-2100", "12-01-988",  // three-digit year
          "12-1-19888",                             // five-digit year
          "12-1-8", "", "13-88", "00-88", "12211988", "1-2-3-88", "123-1-88", "1-123-88", "1--88",
          "1-5-88-", "12-21-1988-",
          // Blanks or other characters between the dashes would be stored
          // as typed, outside the standard form.
          " 1-5-88", "1 -5-88", "1-5 -88", "1.-5-88", "+1-5-88", "1-5-8 ", "12-21-19 8",
          "ab-cd-efgh"}) {
        const DateCheckResult result = dateCheck(block, typed, 2026);
        EXPECT_TRUE(result.error) << '"' << typed << '"';
        // Nothing is half normalised on a refusal: blanks, missing parts and extra dashes all come
        // back unchanged.
        EXPECT_EQ(result.text, typed);
    }
}

TEST_F(Dates, TimeCheck) {
    struct Case {
        const char* typed;
        bool error;
        const char* text;
        const char* hour;
        const char* minute;
    };
    block.timeText = "9:05";
    // The shortest accepted entry has four characters, which is why \"10:5\" passes and \"9:5\"
    // does not. Hours run from 1 to 12 here, since the half day is kept apart from the time.
    const Case cases[] = {
        {"", false, "9:05", "9", "05"},  // the block's time text stands in
        {"10:5", false, "10:5", "10", "5"},
        {"12:00", false, "12:00", "12", "00"},
        {"1:59", false, "1:59", "1", "59"},
        {" 9:30", false, " 9:30", " 9", "30"},  // hours as the suite's hour names write them
        {"12:60", true, "12:60", "", ""},
        {"0:30", true, "0:30", "", ""},
        {"13:00", true, "13:00", "", ""},
        {"9:5", true, "9:5", "", ""},  // too short
        {"10:300", true, "10:300", "", ""},
        {"1230", true, "1230", "", ""},
        {"123:0", true, "123:0", "", ""},
        {"1:2:3", true, "1:2:3", "", ""},
    };
    for (const Case& c : cases) {
        const TimeCheckResult result = timeCheck(block, c.typed);
        EXPECT_EQ(result.error, c.error) << c.typed;
        EXPECT_EQ(result.text, c.text) << c.typed;
        // The hour and minute parts are compared only for accepted times; a caller should not
        // count on them after an error.
        if (!c.error) {
            EXPECT_EQ(result.hourText, c.hour) << c.typed;
            EXPECT_EQ(result.minuteText, c.minute) << c.typed;
        }
    }
}

TEST_F(Dates, TimeCheckOfAnEmptyEntryChecksTheBlocksTimeText) {
    block.timeText = "";
    EXPECT_TRUE(timeCheck(block, "").error);
}

TEST(To24Hour, HalfDaysTurnIntoHours) {
    struct Case {
        const char* time;
        const char* halfDay;
        const char* expected;
    };
    // Twelve is the special hour: 12:15 A.M. becomes 00:15 and 12:15 P.M. stays, while other P.M.
    // hours gain 12, so 1:30 becomes 13:30. A morning time is returned as typed, without a leading
    // zero, and so is a time whose half day is not exactly \"P.M.\" or \"A.M.\".
    const Case cases[] = {
        {"12:00", "A.M.", "00:00"}, {"12:15", "A.M.", "00:15"}, {"12:15", "P.M.", "12:15"},
        {"12:00", "P.M.", "12:00"}, {"1:30", "P.M.", "13:30"},  {"11:59", "P.M.", "23:59"},
        {"9:05", "A.M.", "9:05"},   {"9:05", "", "9:05"},       {"9:05", "p.m.", "9:05"},
    };
    // This block has no date tables filled in; checking a time that was typed needs none of them.
    HandOffBlock block;
    for (const Case& c : cases) {
        const TimeCheckResult checked = timeCheck(block, c.time);
        ASSERT_FALSE(checked.error) << c.time;
        EXPECT_EQ(to24Hour(checked.hourText, checked.minuteText, c.halfDay, c.time), c.expected)
            << c.time << ' ' << c.halfDay;
    }
}

TEST_F(Dates, TodayTextAndNumber) {
    struct Case {
        platform::CivilDate date;
        const char* text;
        double number;
    };
    const Case cases[] = {
        {{2026, 12, 21}, "12-21-2026", 740337},
        {{1980, 1, 1}, "01-01-1980", 723181},
        {{2000, 2, 29}, "02-29-2000", 730545},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(todayText(c.date), c.text);
        EXPECT_EQ(todayNumber(block, c.date), c.number) << c.text;
    }
}

}  // namespace
}  // namespace reelkeep::common
