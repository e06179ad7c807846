/*
 * Checks the fixed-width text helpers against small tables of inputs, including empty, zero-width
 * and out-of-range ones.
 */
#include "common/fixed_text.h"

#include <gtest/gtest.h>

namespace reelkeep::common {
namespace {

TEST(FixedText, ColumnsAreFilledCutOrKeptByTheirJustification) {
    struct Case {
        std::string_view text;
        std::size_t width;
        std::string left, right;
    };
    // Overlong text shows the difference: "ABCDEF" in 4 becomes "ABCD" from leftIn, but rightIn
    // keeps all six characters, so its result can exceed the width.
    for (const auto& c :
         {Case{"AB", 5, "AB   ", "   AB"}, Case{"ABCDEF", 4, "ABCD", "ABCDEF"},
          Case{"", 3, "   ", "   "}, Case{"ABC", 3, "ABC", "ABC"}, Case{"ABC", 0, "", "ABC"}}) {
        EXPECT_EQ(leftIn(c.text, c.width), c.left) << c.text << " in " << c.width;
        EXPECT_EQ(rightIn(c.text, c.width), c.right) << c.text << " in " << c.width;
    }
}

TEST(FixedText, TrailingBlanksGoLeadingBlanksStay) {
    EXPECT_EQ(trimmed("  SMITH   "), "  SMITH");
    EXPECT_TRUE(blank("     "));
    EXPECT_TRUE(blank(""));
    EXPECT_FALSE(blank("   .  "));
}

TEST(FixedText, PartOfAShortFieldIsWhatThereIs) {
    struct Case {
        std::size_t first, count;
        std::string_view part;
    };
    // Positions count from 1: 4 starts at "21-88" and the count of 10 stops at the end, while 0 or
    // 9, outside the eight characters, gives an empty text.
    for (const auto& c : {Case{1, 3, "12-"}, Case{4, 10, "21-88"}, Case{7, 5, "88"}, Case{9, 1, ""},
                          Case{0, 2, ""}}) {
        EXPECT_EQ(part("12-21-88", c.first, c.count), c.part) << c.first << "," << c.count;
    }
}

}  // namespace
}  // namespace reelkeep::common
