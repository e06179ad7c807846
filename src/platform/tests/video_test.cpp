/*
 * Checks the text screen in memory: direct writes that bypass the cursor, the packing of colours
 * into an attribute byte, and printing at the cursor with scrolling and bell.
 */
#include "platform/video.h"

#include <gtest/gtest.h>

namespace reelkeep::platform {
namespace {

TEST(Video, DirectWriteWrapsToNextRowAndLeavesCursor) {
    Video video;
    video.locate(3, 4);
    // Of the 85 letters 80 fill row 5, and the other five go on at the start of row 6.
    video.put(0, 5, 1, std::string(85, 'A'), 0x1E);
    EXPECT_EQ(video.rowText(5), std::string(80, 'A'));
    EXPECT_EQ(video.text(6, 1, 6), "AAAAA ");
    EXPECT_EQ(video.at(6, 5).attribute, 0x1E);
    EXPECT_EQ(video.cursorRow(), 3);
    EXPECT_EQ(video.cursorColumn(), 4);
}

TEST(Video, DirectWriteOutsidePagesOrEmptyChangesNothing) {
    Video video;
    const auto before = video.generation();
    video.put(4, 1, 1, "X", 7);
    video.put(0, 1, 1, "", 7);
    EXPECT_EQ(video.generation(), before);
    EXPECT_EQ(video.at(1, 1).character, ' ');
}

TEST(Video, AttributeRuleCoversBlinkAndBrightBackground) {
    struct Case {
        int foreground, background, attribute;
    };
    // The low four foreground bits and three background bits are kept; foreground 16 or background
    // 8 adds 128. So 31 on 4 gives 15 + 64 + 128 = 207.
    for (auto c : {Case{14, 0, 14}, Case{15, 4, 79}, Case{31, 4, 207}, Case{31, 0, 143},
                   Case{14, 9, 158}, Case{16, 7, 240}, Case{0, 7, 112}}) {
        EXPECT_EQ(attributeFor(c.foreground, c.background), c.attribute)
            << c.foreground << "," << c.background;
    }
}

TEST(Video, PrintScrollsAtTheBottomAndRingsTheBell) {
    Video video;
    int bells = 0;
    video.onBell([&] { ++bells; });
    video.locate(25, 1);
    video.print("last");
    video.print("\a");
    // On row 25 a new line moves the text up to row 24 and leaves the cursor's row as it is.
    video.newLine();
    EXPECT_EQ(bells, 1);
    EXPECT_EQ(video.text(24, 1, 4), "last");
    EXPECT_EQ(video.cursorRow(), 25);
}

}  // namespace
}  // namespace reelkeep::platform
