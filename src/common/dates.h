#pragma once
// Dates and times of day as both programs keep them. A date is stored and
// shown as the 10-character text MM-DD-YYYY; every comparison and difference
// of dates goes through its day number, a whole count of days held in a
// double (day 1 is 1 January of year 0 of the Gregorian calendar carried
// backwards, so 01-01-1980 is 723181).
//
// The calendar tables (days before each month, month lengths, day names)
// are the ones the hand-off block delivers: the suite's main menu program
// fills them, and these routines use them as they arrive.
//
// Every routine here is pure. Where a check refuses what the operator typed,
// the result says so and the caller sounds the bell (writes the block's bell
// text) and asks again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/frame.h"
#include "common/handoff.h"
#include "platform/clock.h"

namespace reelkeep::common {

// Month, day and year as the suite holds them: single-precision reals, so a
// damaged date field still gives numbers to work with.
struct DateParts {
    float month = 0;
    float day = 0;
    float year = 0;
};

struct DayNumberResult {
    double number = 0;
    bool leapYear = false;
};

struct WeekdayResult {
    int number = 0;            // 1 = Monday ... 7 = Sunday
    std::string abbreviation;  // the first three letters of its day name: "MON"
};

struct DateCheckResult {
    bool error = false;  // refused: the caller rings the bell
    // The accepted date in its standard form MM-DD-YYYY; on a refusal the
    // typed text as it was.
    std::string text;
};

struct TimeCheckResult {
    bool error = false;  // refused: the caller rings the bell
    std::string text;    // the checked text (the block's time text for an empty entry)
    std::string hourText;
    std::string minuteText;
};

// Fills the block's calendar tables (month abbreviations, month lengths as
// texts, whole numbers and reals, days before each month, day names and hour
// names) with the values the main menu program hands on.
void fillDateTables(HandOffBlock& block);

// Month from characters 1-2, day from characters 4-5, year from the last four
// characters, each by the value of its numeric prefix (so the separators are
// never looked at, and a blank date is all zeros).
DateParts dateSplit(std::string_view dateText);

// The day number of a month, day and year and whether the year is a leap
// year (divisible by 4 and not by 100, or divisible by 400). A month number
// the table of days before the months does not hold (a damaged date) adds
// no days.
DayNumberResult dayNumber(const HandOffBlock& block, float month, float day, float year);
DayNumberResult dayNumber(const HandOffBlock& block, const DateParts& date);
// The day number of a date text (a blank date is day 0).
double dayNumberOf(const HandOffBlock& block, std::string_view dateText);

// The day numbers of date texts, each worked out once while the same texts
// keep coming back (the dates of every copy of a large stock fall on far
// fewer days than there are copies). A text's bytes choose its slot, and a
// slot keeps the text that came to it last; a text longer than a date is
// worked out every time.
class DayNumbers {
  public:
    explicit DayNumbers(const HandOffBlock& block);

    // dayNumberOf(block, dateText).
    double of(std::string_view dateText);

  private:
    static constexpr std::size_t kSlots = 1024;
    static constexpr std::size_t kLongestKept = 10;  // MM-DD-YYYY
    struct Slot {
        bool used = false;
        std::uint8_t length = 0;
        std::array<char, kLongestKept> text{};
        double number = 0;
    };

    const HandOffBlock& block_;
    std::vector<Slot> slots_;
};

// The date of a day number. A fraction of a day is dropped, except past the
// last day of a month, where it gives the 1st of the next month (so "a date
// plus m x 30.42 days" lands where the rest of the suite puts it). A day
// number whose year a real cannot hold is the runtime's overflow failure
// (platform::RunError).
DateParts dateFromNumber(const HandOffBlock& block, double number);

// The date text MM-DD-YYYY of a day number (years 1850-2099 and any other
// year of up to four digits; a longer year keeps its last four characters).
std::string dateText(const HandOffBlock& block, double number);

// The day of the week of a date text, by Zeller's congruence.
WeekdayResult weekday(const HandOffBlock& block, std::string_view dateText);

// True for a day dates are checked against: a month 1-12, a year 1850-2099
// and a day of that month (29 February only in leap years).
bool dayExists(const HandOffBlock& block, float month, float day, float year);

// Checks a typed date and brings it into its standard form. Accepted are
// month, day and year of one or two digits, one or two digits and two or
// four digits, separated by "-"; the year must be 1850-2099 and the day must
// exist in that month (29 February only in leap years). A month and a
// two-digit year alone ("12-88", "5-88") stand for the last day of that
// month, with February always the 28th.
// A two-digit year is the one among the hundred years that end ten years
// after thisYear (in 2026: 1937-2036), so that birth dates and the expiry
// dates of bank cards both come out right ("1-5-88" is 01-05-1988, "12-28"
// is 12-31-2028).
DateCheckResult dateCheck(const HandOffBlock& block, std::string_view typed, int thisYear);
// The same for a date typed on one of the program's screens: around the
// year of the program's today.
DateCheckResult dateCheck(const Frame& frame, std::string_view typed);

// Checks a typed time of day on the 12-hour clock: 4 or 5 characters, the
// hour (1-12) and the minutes (0-59) of one or two characters each on either
// side of a ":" ("9:05", "10:5"). An empty entry takes the block's time text.
TimeCheckResult timeCheck(const HandOffBlock& block, std::string_view typed);

// The 24-hour form of a checked 12-hour time: midnight hours become "00",
// afternoon hours get 12 added; morning hours and the noon hour keep the time
// text as it was (9:05 stays 9:05, so callers read the hour back by the value
// of its first two characters).
std::string to24Hour(std::string_view hourText, std::string_view minuteText,
                     std::string_view halfDayText, std::string_view timeText);

// Today as a date text MM-DD-YYYY, as the programs keep it for their run.
std::string todayText(platform::CivilDate today);
// Today's day number, the one every "days since" is counted against.
double todayNumber(const HandOffBlock& block, platform::CivilDate today);

}  // namespace reelkeep::common
