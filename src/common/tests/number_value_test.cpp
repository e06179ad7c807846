/*
 * Checks that a number is read from the front of a text up to the first character that cannot
 * continue it, giving 0 when there is none.
 */
#include "common/number_value.h"

#include <gtest/gtest.h>

namespace reelkeep::common {
namespace {

TEST(NumericValue, ReadsTheNumericPrefix) {
    struct Case {
        const char* text;
        double value;
    };
    // An exponent is not read, so 2E3 gives 2, and a blank after the sign ends the number.
    const Case cases[] = {
        {"", 0},     {"   ", 0},     {"ABC", 0},  {"-", 0},         {".", 0},
        {"42", 42},  {"  7", 7},     {"+3", 3},   {"-12", -12},     {"12AB", 12},
        {"1 2", 1},  {"3.25", 3.25}, {".5", 0.5}, {"-0.75", -0.75}, {"1.5.2", 1.5},
        {"10-", 10}, {"2E3", 2},     {"- 4", 0},  {"0012", 12},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(numericValue(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace reelkeep::common
