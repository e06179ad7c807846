/*
 * Formats numbers and texts through picture strings and compares the exact output, mostly from
 * tables of picture, values and expected text that expectAll works through. The tables fix how
 * fields are recognised, how numbers are rounded, and that a number too wide for its field is
 * printed in full behind a percent sign rather than cut. The last two tests cover misuse: a value
 * that does not suit its field is an invalid argument, while a number that is not finite is a
 * run-time overflow error.
 */
#include "common/picture.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/run_error.h"

namespace reelkeep::common {
namespace {

struct Case {
    const char* picture;
    // The type of a value matters: a text, a double and a float each follow their own rules, so
    // 2.675 and 2.675f are different tests.
    std::vector<PictureValue> values;
    const char* expected;
};

// All rows fail on the same source line, so the picture is printed to tell which row it was. A
// mismatch does not stop the table.
void expectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(formatPicture(c.picture, c.values), c.expected) << '"' << c.picture << '"';
}

TEST(Picture, NumbersAreRightAlignedAndRounded) {
    // A minus sign takes one of the places before the point. Rounding may carry into a new digit:
    // 9.96 becomes 10.0, which still fits the two places of its field.
    expectAll({
        {"####", {12.0}, "  12"},
        {"####", {0.0}, "   0"},
        {"####", {-12.0}, " -12"},
        {"####", {12.5}, "  13"},  // halves away from zero
        {"####", {2.5}, "   3"},
        {"####", {-12.5}, " -13"},
        {"####", {0.4}, "   0"},
        {"####.##", {1234.5}, "1234.50"},
        {"####.##", {0.5}, "   0.50"},
        {"####.##", {0.0}, "   0.00"},
        {"####.##", {2.675}, "   2.68"},  // as written, not as held in binary
        {"####.##", {1.005}, "   1.01"},
        {"####.##", {-3.14159}, "  -3.14"},
        {"####.##", {-0.001}, "   0.00"},  // no sign on what rounds to zero
        {"##.#", {9.96}, "10.0"},
        {"###.", {12.0}, " 12."},
        {".##", {0.5}, ".50"},
        {"#.##", {-0.5}, "-.50"},  // the 0 gives way to the sign
        {"##.##", {-0.5}, "-0.50"},
    });
}

TEST(Picture, CommasGroupThousandsAndTakeAPlace) {
    // A comma among the digits switches grouping on wherever it stands and counts as a place
    // itself: eight # and a comma hold the 9 characters of 1,234,567. Two # on each side of a
    // comma make 5 places, too few for the 6 of 12,345.
    expectAll({
        {"########,", {1234567.0}, "1,234,567"},
        {"########,", {123.0}, "      123"},
        {"#####,.##", {1234.5}, " 1,234.50"},
        {"#####,.##", {-1234.5}, "-1,234.50"},
        {"#####,.##", {999.999}, " 1,000.00"},
        {"######,.##", {0.25}, "      0.25"},
        {"##,##", {12345.0}, "%12,345"},
        {"#,###.##", {-123456.0}, "%-123,456.00"},
    });
}

TEST(Picture, NumbersTooWideArePrintedInFullBehindAPercentSign) {
    // The percent sign comes in addition to the number, so the rest of the line moves right. In
    // the last row the first percent sign is that mark and the second is the escaped literal of
    // the picture.
    expectAll({
        {"##", {123.0}, "%123"},
        {"##", {-12.0}, "%-12"},
        {"#.##", {9.996}, "%10.00"},  // too wide only after rounding
        {".##", {1.5}, "%1.50"},
        {"####.##", {12345.678}, "%12345.68"},
        {"########,", {12345678.0}, "%12,345,678"},
        {"##", {1e20}, "%100000000000000000000"},
        {"##.#_%", {123.45}, "%123.5%"},
    });
}

TEST(Picture, SinglePrecisionNumbersRoundFromTheirSevenDigits) {
    // A float is first taken to seven decimal digits and then rounded to the picture, so 2.675f
    // counts as 2.675. After the cast the same bits are read with a double's precision, lie just
    // below the half and round down.
    expectAll({
        {"#.##", {2.675f}, "2.68"},                       // held as 2.67499995...
        {"#.##", {static_cast<double>(2.675f)}, "2.67"},  // the same bits as a double
        {"####.##", {-2.675f}, "  -2.68"},
        {"#####,.##", {1234.565f}, " 1,234.57"},  // held as 1234.56494...
        {"#.##", {0.005f}, "0.01"},
        {"#####,.##_%", {100.0f / 3.0f}, "    33.33%"},
        {"####", {0.0f}, "   0"},
        {"##########,", {12345678.0f}, " 12,345,680"},  // only seven digits are held
        {"###", {1e20f}, "%100000000000000000000"},
        {"\\  \\ ##", {"AB", 7.0f}, "AB    7"},
    });
}

// The fields of the statistics reports: listings of copies and titles, the
// not-rented listing and the profiles, at the edges of their widths.
TEST(Picture, ReportFieldsFitOrOverflowVisibly) {
    // Each limit is tried from both sides. Five # and a comma give six places before the point:
    // 99999.994 rounds to 99,999.99 and fills them, while 99999.995 rounds to 100,000.00, needs
    // seven and overflows.
    expectAll({
        {"####", {9999.0}, "9999"},
        {"####", {12345.0}, "%12345"},  // a rank beyond the column
        {"########,", {999.0}, "      999"},
        {"########,", {1000.0}, "    1,000"},
        {"#####,.##", {99999.994}, "99,999.99"},
        {"#####,.##", {99999.995}, "%100,000.00"},
        {"#####,.##_%", {1234.5}, " 1,234.50%"},
        {"#####,.##_%", {36500.0}, "36,500.00%"},
        {"#####,.##_%", {123456.7}, "%123,456.70%"},  // a return of a copy bought days ago
        {"####,.##", {1234.5}, "1,234.50"},
        {"####,.##", {12345.0}, "%12,345.00"},
        {"#######_%", {100.0}, "    100%"},
        {"#######_%", {66.6667}, "     67%"},
        {"######,.##", {123456.78}, "123,456.78"},  // a comma field of 10 places, full
        {"######,.##", {1234567.89}, "%1,234,567.89"},
        {"######,.##", {0.0001}, "      0.00"},
        {"##########,", {38286.0}, "     38,286"},
        {"##########,", {1234567890.0}, "%1,234,567,890"},
        {"#######    #####_%", {12.0, 1.848998}, "     12        2%"},
        {"######,.##   ######,.##   ######,.##",
         {8622.95, 20345.98, 63636.11},
         "  8,622.95    20,345.98    63,636.11"},
        {"####  \\                     \\  ##-\\    \\  \\        \\ #####  #######, ######,.##",
         {1042.0, "THE SILENT RIVER OF THE NORTH", 3.0, "LASER DISC", "08-08-1993", 412.0, 61.0,
          91.5},
         "1042  THE SILENT RIVER OF THE   3-LASER   08-08-1993   412        61      91.50"},
        {"####  \\                     \\  ##-\\    \\  \\        \\ #####  #######, ######,.##",
         {1043.0, "RETURN TO MARS", 1.0, "VHS", "", 9999.0, 0.0, 0.0},
         "1043  RETURN TO MARS            1-VHS                 9999         0       0.00"},
    });
}

TEST(Picture, TextFieldsCutOrPad) {
    // A text field is as wide as its two backslashes and the blanks between them: four blanks make
    // 6 places, so ABCDEFGH becomes ABCDEF. An exclamation mark takes the first character alone,
    // or a blank from an empty text.
    expectAll({
        {"\\    \\", {"ABCDEFGH"}, "ABCDEF"},
        {"\\  \\", {"AB"}, "AB  "},
        {"\\\\", {"XYZ"}, "XY"},
        {"\\  \\", {""}, "    "},
        {"    !", {"OUT"}, "    O"},
        {"!", {""}, " "},
        {"\\ x!", {"AB"}, "\\ xA"},  // a backslash without its partner is literal
    });
}

TEST(Picture, LiteralsAndEscapes) {
    // An underscore makes the next character literal, so in the third row the first # is printed
    // and the second is a field of one digit. At the end of a picture, with nothing to escape, it
    // stands for itself.
    expectAll({
        {"Total: ###", {5.0}, "Total:   5"},
        {"#####_%", {45.0}, "   45%"},
        {"_##", {5.0}, "#5"},
        {"_!_\\ !", {"Z"}, "!\\ Z"},
        {"##_", {5.0}, " 5_"},
        {",##", {5.0}, ", 5"},  // a comma before the digits is not part of the field
        {"##-\\    \\", {3.0, "VHS"}, " 3-VHS   "},
        {"$###", {7.0}, "$  7"},
        {"End.", {}, "End."},
    });
}

TEST(Picture, ValuesFillTheFieldsInOrder) {
    // Output runs on through literals and stops before the first field without a value, so a
    // picture that begins with a field prints nothing for no values.
    expectAll({
        {"#######    #####_%", {120.0, 100.0}, "    120      100%"},
        {"######,      ######,      ######,   ",
         {1.0, 2000.0, 3.0},
         "      1        2,000            3   "},
        {"####  \\    \\  ##.##", {7.0, "ABCDEFGH", 1.5}, "   7  ABCDEF   1.50"},
        {"## and ##", {5.0}, " 5 and "},  // stops at the field with no value
        {"## and ##", {}, ""},
        {"[##]", {1.0, 2.0}, "[ 1][ 2]"},  // more values start the picture again
    });
}

TEST(Picture, CallerFaults) {
    // A picture without fields could never use up its value, however often it were started again,
    // so that is a fault as well.
    const std::vector<std::pair<const char*, std::vector<PictureValue>>> faults = {
        {"###", {"12"}},     {"\\  \\", {12.0}},   {"!", {1.0}},
        {"\\  \\", {12.0f}}, {"no fields", {1.0}},
    };
    for (const auto& [picture, values] : faults)
        EXPECT_THROW(formatPicture(picture, values), std::invalid_argument) << picture;
}

TEST(Picture, ANumberThatIsNotFiniteIsAnOverflow) {
    for (PictureValue value : {PictureValue{std::numeric_limits<double>::infinity()},
                               PictureValue{std::numeric_limits<double>::quiet_NaN()},
                               PictureValue{std::numeric_limits<float>::infinity()},
                               PictureValue{std::numeric_limits<float>::quiet_NaN()}}) {
        // Caught by hand because the error's code matters, not just its type.
        try {
            formatPicture("###", {value});
            // The index tells whether the double or the float slipped through.
            ADD_FAILURE() << value.index();
        } catch (const platform::RunError& error) {
            EXPECT_EQ(error.code(), platform::kOverflow);
        }
    }
}

}  // namespace
}  // namespace reelkeep::common
