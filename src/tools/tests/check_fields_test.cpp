#include "tools/check_fields.h"

#include <gtest/gtest.h>

#include "data/number_text.h"
#include "tools/calendar.h"

namespace reelkeep::tools {
namespace {

// Fields as they are stored: padded with blanks to their width, so a
// number's end and the padding after it are told apart in every form.
TEST(FieldReading, ANumberFieldIsANumberTextOrBlankAndReadsAsTheProgramsReadIt) {
    struct Case {
        const char* field;
        bool number;  // a number text (blank is none)
    };
    const Case cases[] = {
        {"       ", false},
        {"", false},
        {"0      ", true},
        {"27     ", true},
        {"  27   ", true},
        {" -3.5  ", true},
        {"+12", true},
        {".25    ", true},
        {"5.     ", true},
        {"1.5E+07", true},
        {"2D-3   ", true},
        {"1e5", true},
        {"-      ", false},
        {".      ", false},
        {"1E     ", false},
        {"1E+    ", false},
        {"1 2    ", false},
        {"12abc  ", false},
        {"--1    ", false},
        {"1.2.3  ", false},
        {"A      ", false},
        {"1234567890123456  ", true},
        {"12345678901234  x", false},
        {"                                         7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.field + "\"");
        const bool blank = std::string_view(c.field).find_first_not_of(' ') == std::string::npos;
        EXPECT_EQ(isNumberText(c.field), c.number);
        EXPECT_EQ(isNumberOrBlank(c.field), c.number || blank);
        const NumberField read = readNumberField(c.field);
        EXPECT_EQ(read.numberOrBlank, c.number || blank);
        EXPECT_EQ(read.whole, data::readWhole(c.field));
    }
}

// A stored date is exactly MM-DD-YYYY, a day that exists in a year of
// 1850-2099; the short forms a clerk may type are no stored date.
TEST(FieldReading, AStoredDateIsAWholeDayOfTheCalendar) {
    struct Case {
        const char* text;
        bool date;
    };
    const Case cases[] = {
        {"12-21-1988", true},  {"01-01-1850", true},  {"12-31-2099", true},  {"12-31-1849", false},
        {"01-01-2100", false}, {"02-29-2000", true},  {"02-29-1996", true},  {"02-29-1900", false},
        {"02-29-1995", false}, {"02-28-1995", true},  {"04-31-1995", false}, {"04-30-1995", true},
        {"00-10-1995", false}, {"13-10-1995", false}, {"05-00-1995", false}, {"05-32-1995", false},
        {"5-3-1995  ", false}, {"05/03/1995", false}, {"05-03-95  ", false}, {"O5-03-1995", false},
        {"05-03-199X", false}, {"          ", false}, {"", false},           {"05-03-19955", false},
    };
    const Calendar calendar;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(calendar.isDate(c.text), c.date);
        const bool blank = std::string_view(c.text).find_first_not_of(' ') == std::string::npos;
        EXPECT_EQ(calendar.isDateOrBlank(c.text), c.date || blank);
    }
}

}  // namespace
}  // namespace reelkeep::tools
