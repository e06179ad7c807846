/*
 * Pins down how numbers turn into the texts kept in records and back. Reading takes the longest
 * numeric prefix and falls back to 0, whole values are rounded and bounded, and writing gives the
 * shortest text for single or double precision. Tables of cases cover each direction, then a round
 * trip joins the two, and the last test covers values that have no text in the chosen precision.
 */
#include "data/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/run_error.h"

namespace reelkeep::data {
namespace {

TEST(NumberText, ReadsTheNumericPrefix) {
    struct Case {
        const char* text;
        double value;
    };
    for (const Case& c : {
             // Leading blanks are skipped and reading ends at the first character that cannot
             // continue the number. E and D both introduce an exponent, so "3D+02" is 3 * 100 =
             // 300. Without a digit in the mantissa the result is 0, even if an exponent follows,
             // as in "-.E5".
             Case{"27", 27},
             Case{"27  ", 27},
             Case{"   42", 42},
             Case{"-3.5", -3.5},
             Case{"+8", 8},
             Case{".25", 0.25},
             Case{"-.5", -0.5},
             Case{"7.", 7},
             Case{"1.5E+07", 1.5e7},
             Case{"1.5e7", 1.5e7},
             Case{"2.5E-03", 2.5e-3},
             Case{"3D+02", 300},
             Case{"12AB", 12},
             Case{"12-21-1988", 12},  // a date reads as its month
             Case{"5E", 5},           // exponent letter without digits ends the number
             Case{"5E+", 5},
             Case{"1 2", 1},  // reading stops at an inner blank
             Case{"", 0},
             Case{"    ", 0},
             Case{"XX", 0},
             Case{"-", 0},
             Case{".", 0},
             Case{"-.E5", 0},
             Case{"1E-999", 0},
         }) {
        EXPECT_DOUBLE_EQ(readNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(NumberText, HugeTextsReadAsInfinityAndWholeValuesStayBounded) {
    EXPECT_EQ(readNumber("1E999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(readNumber("-1E999"), -std::numeric_limits<double>::infinity());
    // The bound of 10^15 either way gives an infinite reading a defined whole value; converting
    // infinity directly to an integer would be undefined.
    EXPECT_EQ(readWhole("1E999"), 1'000'000'000'000'000);
    EXPECT_EQ(readWhole("-1E999"), -1'000'000'000'000'000);
    // Whole values are rounded to the nearest, not cut.
    EXPECT_EQ(readWhole("12.7"), 13);
    EXPECT_EQ(readWhole("2.5"), 2);  // halves go to the even neighbour
    EXPECT_EQ(readWhole("3.5"), 4);
    EXPECT_EQ(readWhole("-27 "), -27);
}

TEST(NumberText, WritesTheShortestSinglePrecisionText) {
    struct Case {
        double value;
        const char* bare;
        const char* withSign;
    };
    for (const Case& c : {
             // Negative zero loses its sign. The signed form puts a blank where a minus would
             // stand, so the two forms differ just for values that are not negative.
             Case{0, "0", " 0"},
             Case{-0.0, "0", " 0"},
             Case{27, "27", " 27"},
             Case{-27, "-27", "-27"},
             Case{0.5, ".5", " .5"},
             Case{-0.25, "-.25", "-.25"},
             Case{12.75, "12.75", " 12.75"},
             Case{0.1, ".1", " .1"},  // the float nearest .1 still reads back as .1
             Case{1234567, "1234567", " 1234567"},
             Case{9999999, "9999999", " 9999999"},
             Case{10000000, "1E+07", " 1E+07"},
             Case{15000000, "1.5E+07", " 1.5E+07"},
             Case{12345678, "1.234568E+07", " 1.234568E+07"},
             Case{-15000000, "-1.5E+07", "-1.5E+07"},
             Case{1.0 / 3, ".3333333", " .3333333"},
             Case{1.0 / 300, "3.333333E-03", " 3.333333E-03"},
             Case{0.0001, ".0001", " .0001"},
             Case{1e-8, "1E-08", " 1E-08"},
             Case{1e20, "1E+20", " 1E+20"},
             Case{2.0 / 3 * 1000, "666.6667", " 666.6667"},
             // Exactly half way between two seven-digit texts: the even one.
             Case{12345665, "1.234566E+07", " 1.234566E+07"},
             Case{12345675, "1.234568E+07", " 1.234568E+07"},
         }) {
        EXPECT_EQ(numberText(c.value), c.bare) << c.value;
        EXPECT_EQ(signedNumberText(c.value), c.withSign) << c.value;
    }
}

TEST(NumberText, DoublePrecisionKeepsSixteenDigits) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : {
             // Eight digits fit here, where single precision would round to 1.234568E+07. The
             // exponent letter is D instead of E.
             Case{726823, "726823"},
             Case{12345678, "12345678"},
             Case{1.0 / 3, ".3333333333333333"},
             Case{1e17, "1D+17"},
             Case{-2.5e-20, "-2.5D-20"},
         }) {
        EXPECT_EQ(numberText(c.value, Precision::kDouble), c.text) << c.value;
    }
}

TEST(NumberText, WrittenTextsReadBackToTheirValue) {
    for (double v : {0.0, 1.0, -1.0, 0.5, 12.34, -99.99, 1234567.0, 15000000.0, 3.25e-5, 7e30}) {
        const float single = static_cast<float>(v);
        // The default text is compared after narrowing to float, the precision it is written for;
        // the double text must give back the double itself.
        EXPECT_FLOAT_EQ(static_cast<float>(readNumber(numberText(v))), single) << v;
        EXPECT_DOUBLE_EQ(readNumber(numberText(v, Precision::kDouble)), v) << v;
    }
}

TEST(NumberText, ValuesBeyondThePrecisionAreAnOverflow) {
    // 1e39 lies above the largest float, about 3.4e38, yet it is an ordinary double, as the check
    // after the loop shows.
    for (double v : {std::numeric_limits<double>::infinity(), std::nan(""), 1e39}) {
        try {
            (void)numberText(v);
            // A non-fatal failure, so the remaining values are still tried.
            ADD_FAILURE() << v << " gave a text";
        } catch (const platform::RunError& e) {
            EXPECT_EQ(e.code(), platform::kOverflow) << v;
        }
    }
    EXPECT_EQ(numberText(1e39, Precision::kDouble), "1D+39");
}

}  // namespace
}  // namespace reelkeep::data
