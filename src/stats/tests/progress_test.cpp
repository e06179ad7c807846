// The progress display of the report passes and the sort.

#include "stats/progress.h"

#include <gtest/gtest.h>

#include <string>

#include "common/screen.h"
#include "platform/glyphs.h"
#include "stats/tests/report_fixture.h"

namespace reelkeep::stats {
namespace {

using namespace testing;
namespace glyph = platform::glyph;

// The track is 71 cells wide, in columns 5 to 75, between borders in columns 4 and 76. On the
// scale, 100% ends in column 76, under the right border.
TEST(ProgressDisplay, DrawsLabelMaximumTrackAndScale) {
    ReportFixture f;
    ProgressDisplay progress(f.h.frame(), "LOAD MOVIE INFORMATION", 140);
    EXPECT_EQ(f.h.text(14, 1, 39), "    - - - LOAD MOVIE INFORMATION - - - ");
    EXPECT_EQ(f.h.text(14, 47, 30), "Current:           Max: 140   ");
    EXPECT_EQ(
        f.h.text(15, 4, 73),
        glyph::kDoubleTopLeft + std::string(71, glyph::kDoubleHorizontal) + glyph::kDoubleTopRight);
    EXPECT_EQ(f.h.text(16, 4, 73),
              glyph::kDoubleVertical + std::string(71, glyph::kMiddleDot) + glyph::kDoubleVertical);
    EXPECT_EQ(f.h.text(17, 4, 1), std::string(1, glyph::kDoubleBottomLeft));
    EXPECT_EQ(f.h.text(18, 1, 20), blanks(9) + "10%    20% ");
    EXPECT_EQ(f.h.text(18, 73, 4), "100%");
    // Before the first advance the track has the background colour; the next test shows that a
    // filled cell changes it.
    EXPECT_EQ(f.h.attributeAt(16, 5), f.h.block().attribute(common::attr::kBackground));
}

// At half a cell a record, count 1 needs 0.5 cells and draws one, count 2 needs no more, and count
// 3 needs 1.5 and draws the second. The number is written only on such a move, so it still reads 1
// at count 2.
TEST(ProgressDisplay, TheBarGrowsACellAtATimeAndTheCountFollowsOnlyWhenItMoves) {
    ReportFixture f;
    ProgressDisplay progress(f.h.frame(), "LOAD TITLE INFORMATION", 140);  // half a cell a record
    const std::string piece{glyph::kDoubleHorizontal, glyph::kPointerRight};
    struct Step {
        long count;
        int bar;  // cells
        std::string shown;
    };
    // The last step jumps from 4 to 140, yet the bar gains one cell, from 2 to 3, because a single
    // advance never draws more. The number still shows the full count.
    const Step steps[] = {
        {1, 1, "1  "}, {2, 1, "1  "}, {3, 2, "3  "}, {4, 2, "3  "}, {140, 3, "140"}};
    for (const auto& step : steps) {
        progress.advance(step.count);
        EXPECT_EQ(f.h.text(16, 5, step.bar),
                  std::string(static_cast<std::size_t>(step.bar), glyph::kDoubleHorizontal))
            << step.count;
        // The pointer stands in the cell just after the bar, so each move must overwrite the old
        // pointer with a bar cell.
        EXPECT_EQ(f.h.text(16, 5 + step.bar, 1), std::string(1, glyph::kPointerRight))
            << step.count;
        EXPECT_EQ(f.h.text(14, 56, 3), step.shown) << step.count;
    }
    EXPECT_EQ(f.h.attributeAt(16, 5), f.h.block().attribute(common::attr::kEditing));
}

// A maximum of 0 is shown and used as 1, so the first advance already reaches the end.
TEST(ProgressDisplay, AnEmptyRangeCountsAsOne) {
    ReportFixture f;
    ProgressDisplay progress(f.h.frame(), "LOAD MOVIE INFORMATION", 0);
    EXPECT_EQ(f.h.text(14, 47, 28), "Current:           Max: 1   ");
    progress.advance(1);
    EXPECT_EQ(f.h.text(14, 56, 1), "1");
}

// The count is a separate call that relies on the message being there. For 37 its digits stand in
// columns 20 and 21, after two leading blanks.
TEST(SortDisplay, ShowsTheRecordsAheadBesideItsMessage) {
    ReportFixture f;
    showSorting(f.h.frame());
    showSortRemaining(f.h.frame(), 37);
    // The count starts in column 18, on the message's last blank.
    EXPECT_EQ(f.h.text(23, 1, 21), "WAIT FOR SORTING   37");
    EXPECT_EQ(f.h.attributeAt(23, 1), common::pairAttribute(f.h.block(), common::pair::kCursor));
    // Clearing must blank all 21 columns, the count as well as the message.
    clearSorting(f.h.frame());
    EXPECT_EQ(f.h.text(23, 1, 21), blanks(21));
}

}  // namespace
}  // namespace reelkeep::stats
