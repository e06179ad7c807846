/*
 * Exercises the screen routines against a harness and reads characters, attributes, cursor and
 * current colours back from its video. A test usually builds a Harness, lets prepare() fill the
 * colour and line tables of its block, then draws through the frame. Where it matters what a
 * routine leaves alone, fillPage() first covers page 0 with a known character and attribute, so a
 * stray write shows as a changed cell. Rows and columns count from 1, pages from 0.
 */
#include "common/screen.h"

#include <gtest/gtest.h>

#include "platform/glyphs.h"
#include "support/harness.h"

namespace reelkeep::common {
namespace {

namespace glyph = platform::glyph;

using testing::Harness;

// The display mode has to be stored first, because fillColorScheme() chooses its numbers by it.
void prepare(Harness& h, std::string_view display = kColorDisplay) {
    h.block().displayMode = display;
    fillColorScheme(h.block());
    fillLineStyles(h.block());
}

void fillPage(platform::Video& video, char c, std::uint8_t attribute) {
    for (int row = 1; row <= platform::kRows; ++row)
        video.put(0, row, 1, std::string(platform::kColumns, c), attribute);
}

TEST(ColorScheme, PairsAndAttributesFollowTheDisplayMode) {
    // The attributes are the nine pairs packed as background * 16 + foreground: 15 on 4 gives 64 +
    // 15 = 79. Foregrounds from 16 up blink, which adds 128, so 31 on 4 gives 128 + 64 + 15 = 207.
    // A changed pair therefore needs a changed attribute at the same position.
    struct Case {
        std::string display;
        std::array<int, 18> pairs;
        std::array<int, 9> attributes;
    };
    const Case cases[] = {
        {"GRAPHICS/COLOR",
         {14, 0, 15, 0, 15, 4, 31, 4, 31, 0, 14, 9, 9, 0, 15, 0, 3, 0},
         {14, 15, 79, 207, 143, 158, 9, 15, 3}},
        {"MONOCHROME",
         {15, 0, 7, 0, 0, 7, 16, 7, 31, 0, 9, 0, 15, 0, 15, 0, 7, 0},
         {15, 7, 112, 240, 143, 9, 15, 15, 7}},
        // Anything but the colour mode is monochrome.
        {"",
         {15, 0, 7, 0, 0, 7, 16, 7, 31, 0, 9, 0, 15, 0, 15, 0, 7, 0},
         {15, 7, 112, 240, 143, 9, 15, 15, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        HandOffBlock block;
        // With both tables full of 5, the loop also shows that unused entries are set to zero: 0,
        // 19, 20 and 31 to 60 must not keep the 5.
        block.colorScheme.fill(5);
        block.colorNumbers.fill(5);
        block.displayMode = c.display;
        fillColorScheme(block);
        // A pair takes two entries, foreground then background, and its attribute one, so the
        // third pair, in entries 5 and 6, has its attribute in entry 23.
        for (int entry = 0; entry <= 60; ++entry) {
            int expected = 0;
            if (entry >= 1 && entry <= 18) expected = c.pairs[entry - 1];
            if (entry >= 21 && entry <= 29) expected = c.attributes[entry - 21];
            if (entry == 30) expected = 48;
            EXPECT_EQ(block.colorScheme[entry], expected) << "entry " << entry;
            EXPECT_EQ(block.colorNumbers[entry], expected) << "entry " << entry;
        }
    }
}

TEST(ColorScheme, SetPairTakesBothColoursOfThePair) {
    Harness h;
    prepare(h);
    setPair(h.frame(), pair::kEditing);
    EXPECT_EQ(h.video().foreground(), 15);
    EXPECT_EQ(h.video().background(), 4);
    EXPECT_EQ(h.video().currentAttribute(), h.block().attribute(attr::kEditing));
}

TEST(TitleFrame, PaintsTitleDateAndFrameLinesOnACleanScreen) {
    Harness h;
    prepare(h);
    fillPage(h.video(), 'x', 0x70);
    h.clock().setToday({2027, 3, 4});
    titleFrame(h.frame(), "CUSTOMER MAINTENANCE", line::kDouble);

    const std::string doubleLine(80, glyph::kDoubleHorizontal);
    std::string row1 = doubleLine;
    // String offsets count from 0 and columns from 1, so offset 6 is column 7. The title with its
    // blanks is 2 + 20 + 2 = 24 characters, columns 7 to 30; the date, month first, is 2 + 10 + 2
    // = 14, columns 61 to 74. The attribute checks below probe both sides of these edges.
    row1.replace(6, 24, "  CUSTOMER MAINTENANCE  ");
    row1.replace(60, 14, "  03-04-2027  ");
    EXPECT_EQ(h.row(1), row1);
    EXPECT_EQ(h.row(22), doubleLine);
    for (int row = 2; row <= 25; ++row) {
        if (row == 22) continue;
        EXPECT_EQ(h.row(row), std::string(80, ' ')) << "row " << row;
        EXPECT_EQ(h.attributeAt(row, 40), 9) << "row " << row;  // background pair 13, 14
    }
    EXPECT_EQ(h.attributeAt(1, 6), 9);
    EXPECT_EQ(h.attributeAt(1, 7), 14);
    EXPECT_EQ(h.attributeAt(1, 30), 14);
    EXPECT_EQ(h.attributeAt(1, 31), 9);
    EXPECT_EQ(h.attributeAt(1, 61), 14);
    EXPECT_EQ(h.attributeAt(1, 74), 14);
    EXPECT_EQ(h.attributeAt(1, 75), 9);
    EXPECT_EQ(h.attributeAt(22, 80), 9);

    EXPECT_EQ(h.video().cursorRow(), 3);
    EXPECT_EQ(h.video().cursorColumn(), 1);
    EXPECT_EQ(h.video().currentAttribute(), 15);  // pair 3, 4
    EXPECT_TRUE(h.keyboard().capsLock());
    EXPECT_TRUE(h.keyboard().numLock());
}

TEST(TitleFrame, OnlyTheCustomerProgramResetsTheBorder) {
    struct Case {
        const ProgramDifferences& program;
        int border;
    };
    for (const auto& c : {Case{kCustomerProgram, 0}, Case{kStatisticsProgram, 4}}) {
        Harness h(c.program);
        prepare(h);
        // A border of 4 differs from the 0 that a reset gives, so a border left alone can be told
        // from one that was reset.
        h.video().setBorder(4);
        titleFrame(h.frame(), "X", line::kSingle);
        EXPECT_EQ(h.video().border(), c.border);
        EXPECT_EQ(h.row(22), std::string(80, glyph::kSingleHorizontal));
    }
}

TEST(TitleFrame, MonochromeUsesTheMonochromeAttributes) {
    Harness h;
    prepare(h, kMonochromeDisplay);
    titleFrame(h.frame(), "MENU", line::kAngles);
    EXPECT_EQ(h.text(1, 1, 6), std::string(6, glyph::kRightAngles));
    EXPECT_EQ(h.attributeAt(1, 1), 15);
    EXPECT_EQ(h.attributeAt(1, 9), 15);
    EXPECT_EQ(h.video().currentAttribute(), 7);
}

TEST(KeyBar, LabelsStandUnderTheirKeysAsGiven) {
    struct Case {
        const char* what;
        KeyLabels labels;
        std::string row25;
    };
    // The column between two label places keeps what the screen showed ('x').
    std::string blanks;
    // A key's place is 7 label columns and 1 column between. Key k starts at (k - 1) * 8 + 1,
    // which puts F3 at column 17 and F10 at 73.
    for (int key = 1; key <= 10; ++key) blanks += "       x";
    auto with = [&](std::initializer_list<std::pair<int, std::string>> at) {
        std::string row = blanks;
        for (const auto& [column, text] : at) row.replace(column - 1, text.size(), text);
        return row;
    };
    Case cases[] = {
        {"no labels", {}, blanks},
        {"one label", {{3, " ABORT "}}, with({{17, " ABORT "}})},
        {"F10", {{10, "INVOICS"}}, with({{73, "INVOICS"}})},
        // Its eighth character shows between the places; anything further is
        // covered by the next key's place, even an empty one.
        {"a long label runs into the next key's place",
         {{1, "PREVIOUS"}, {4, "12345678901"}},
         with({{1, "PREVIOUS"}, {25, "12345678"}})},
        {"a long label under F10 reaches the last column",
         {{10, "INVOICES"}},
         with({{73, "INVOICES"}})},
        {"a later label overwrites the overflow",
         {{1, "PREVIOUS"}, {2, "NEXT   "}},
         with({{1, "PREVIOUS"}, {9, "NEXT   "}})},
    };
    // The cases are not const because keyBar() empties the label map it is given, which the test
    // checks after the call.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        prepare(h);
        fillPage(h.video(), 'x', 0x70);
        keyBar(h.frame(), "", c.labels);
        EXPECT_EQ(h.row(25), c.row25);
        EXPECT_TRUE(c.labels.empty());
        // Every label place, empty or not, is in the label colour.
        for (int column = 1; column <= 80; ++column) {
            // A column between places that still shows x was not written and keeps 0x70. Where a
            // label ran into it, like the last letter of PREVIOUS in column 8, it must have the
            // label attribute 79 as well.
            if (column % 8 == 0 && h.text(25, column, 1) == "x") continue;
            EXPECT_EQ(h.attributeAt(25, column), 79) << "column " << column;
        }
    }
}

TEST(KeyBar, KeyNamesAndMessageInTheKeyColourThenNormalColours) {
    Harness h;
    prepare(h);
    fillPage(h.video(), 'x', 0x70);
    keyBar(h.frame(), "Press a key", {{1, "HELP"}});
    EXPECT_EQ(h.row(24),
              " [F1]    [F2]    [F3]    [F4]    [F5]    [F6]    [F7]    [F8]    [F9]    [F10]xx");
    // The message has 11 characters, and the cells after it stay as they were: keyBar() does not
    // clear the rest of row 23.
    EXPECT_EQ(h.text(23, 1, 13), "Press a keyxx");
    EXPECT_EQ(h.attributeAt(23, 1), 15);
    EXPECT_EQ(h.attributeAt(23, 12), 0x70);
    EXPECT_EQ(h.attributeAt(24, 78), 15);
    EXPECT_EQ(h.video().currentAttribute(), 14);  // pair 1, 2

    // Without a message, row 23 keeps what it showed.
    keyBar(h.frame(), "");
    EXPECT_EQ(h.text(23, 1, 11), "Press a key");
}

// Page 0 cell for cell.
std::vector<platform::Cell> cells(const platform::Video& video) {
    const auto& page = video.page(0);
    return {page.begin(), page.end()};
}

TEST(FramedBox, AtOnceWithClearInsideDrawsOneFrameAndClearsTwoColumnsIn) {
    Harness h;
    prepare(h);
    fillPage(h.video(), 'x', 0x1E);
    // The numbers are row, column, height and width, so the box covers rows 4 to 8. Clearing
    // leaves the box colour 48 on the frame and one column inside it, and turns columns 3 to 78
    // grey. There is no such margin above or below: rows 5 and 7 are cleared too.
    framedBox(h.frame(), 4, 1, 5, 80, true, true);
    EXPECT_EQ(h.row(3), std::string(80, 'x'));
    EXPECT_EQ(h.row(4), glyph::kDoubleTopLeft + std::string(78, glyph::kDoubleHorizontal) +
                            glyph::kDoubleTopRight);
    for (int row = 5; row <= 7; ++row) {
        EXPECT_EQ(h.row(row),
                  glyph::kDoubleVertical + std::string(78, ' ') + glyph::kDoubleVertical);
        EXPECT_EQ(h.attributeAt(row, 2), 48);
        EXPECT_EQ(h.attributeAt(row, 3), 7);
        EXPECT_EQ(h.attributeAt(row, 78), 7);
        EXPECT_EQ(h.attributeAt(row, 79), 48);
    }
    EXPECT_EQ(h.row(8), glyph::kDoubleBottomLeft + std::string(78, glyph::kDoubleHorizontal) +
                            glyph::kDoubleBottomRight);
    EXPECT_EQ(h.attributeAt(8, 40), 48);
    EXPECT_EQ(h.row(9), std::string(80, 'x'));
}

TEST(FramedBox, GrowingEndsInTheSameBoxAndNeverDrawsOutsideIt) {
    struct Case {
        int row, column, height, width;
    };
    // Even and odd sizes, a box far wider than high (rows grow late) and one
    // higher than wide (rows grow every step).
    for (auto c : {Case{4, 1, 5, 80}, Case{10, 20, 3, 7}, Case{2, 30, 6, 10}, Case{5, 5, 4, 4},
                   Case{10, 1, 2, 80}, Case{3, 40, 12, 3}, Case{1, 1, 21, 80}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.row << "," << c.column << " " << c.height << "x" << c.width);
        Harness grown, atOnce;
        prepare(grown);
        prepare(atOnce);
        // A growing step that drew outside the final box would overwrite dots, and one that left
        // its smaller frame behind would spoil the inside; either makes the two pages differ.
        fillPage(grown.video(), '.', 7);
        fillPage(atOnce.video(), '.', 7);
        framedBox(grown.frame(), c.row, c.column, c.height, c.width, false, false);
        framedBox(atOnce.frame(), c.row, c.column, c.height, c.width, true, false);
        EXPECT_EQ(cells(grown.video()), cells(atOnce.video())) << grown.screen();
        // Two calls that drew nothing would also give equal pages, so two opposite corners are
        // checked by themselves.
        EXPECT_EQ(grown.text(c.row, c.column, 1), std::string(1, glyph::kDoubleTopLeft));
        EXPECT_EQ(grown.text(c.row + c.height - 1, c.column + c.width - 1, 1),
                  std::string(1, glyph::kDoubleBottomRight));
    }
}

TEST(FramedBox, WithoutClearInsideTheInsideIsInTheBoxColour) {
    Harness h;
    prepare(h);
    framedBox(h.frame(), 10, 20, 4, 10, true, false);
    EXPECT_EQ(h.text(11, 20, 10),
              glyph::kDoubleVertical + std::string(8, ' ') + glyph::kDoubleVertical);
    EXPECT_EQ(h.attributeAt(11, 24), 48);
}

TEST(BoxLines, DrawsTheLinesAloneInTheEntrysAttribute) {
    Harness h;
    prepare(h);
    fillPage(h.video(), 'x', 0x1E);
    boxLines(h.frame(), 3, 10, 4, 12, attr::kEditing);
    const std::uint8_t editing = h.block().attribute(attr::kEditing);
    const std::string across(10, glyph::kDoubleHorizontal);
    const std::string side(1, glyph::kDoubleVertical);
    // The brackets join the glyph to a string first; 'x' plus a glyph would add two characters as
    // integers.
    EXPECT_EQ(h.text(3, 9, 14),
              'x' + (glyph::kDoubleTopLeft + across) + glyph::kDoubleTopRight + 'x');
    for (int row = 4; row <= 5; ++row) {
        EXPECT_EQ(h.text(row, 9, 14), "x" + side + std::string(10, 'x') + side + "x");
        EXPECT_EQ(h.attributeAt(row, 10), editing);
        EXPECT_EQ(h.attributeAt(row, 11), 0x1E) << "inside kept";
        EXPECT_EQ(h.attributeAt(row, 21), editing);
    }
    EXPECT_EQ(h.text(6, 9, 14),
              'x' + (glyph::kDoubleBottomLeft + across) + glyph::kDoubleBottomRight + 'x');
    EXPECT_EQ(h.attributeAt(6, 15), editing);
    EXPECT_EQ(h.row(7), std::string(80, 'x'));
}

TEST(ClearWindow, BlanksTheRectangleInGreyWhateverTheColours) {
    Harness h;
    prepare(h);
    fillPage(h.video(), 'x', 0x4F);
    setPair(h.frame(), pair::kEditing);
    // These are the top, left, bottom and right edges, not a height and width as for framedBox():
    // rows 2 to 4 and columns 3 to 5 are cleared.
    clearWindow(h.video(), 2, 3, 4, 5);
    EXPECT_EQ(h.text(1, 1, 7), "xxxxxxx");
    for (int row = 2; row <= 4; ++row) {
        EXPECT_EQ(h.text(row, 1, 7), "xx   xx");
        EXPECT_EQ(h.attributeAt(row, 3), 7);
        EXPECT_EQ(h.attributeAt(row, 5), 7);
        EXPECT_EQ(h.attributeAt(row, 6), 0x4F);
    }
    EXPECT_EQ(h.text(5, 1, 7), "xxxxxxx");
}

TEST(SaveScreen, RestoreBringsBackTheLastSavedScreenCellForCell) {
    Harness h;
    prepare(h);
    titleFrame(h.frame(), "FIRST", line::kDouble);
    keyBar(h.frame(), "message", {{2, "LABEL"}});
    ScreenSaveArea area;
    saveScreen(h.video(), area);
    const auto first = cells(h.video());
    fillPage(h.video(), 'y', 0x12);
    restoreScreen(h.video(), area);
    EXPECT_EQ(cells(h.video()), first);

    // A second save replaces the first.
    framedBox(h.frame(), 5, 5, 6, 20, true, true);
    saveScreen(h.video(), area);
    const auto second = cells(h.video());
    titleFrame(h.frame(), "OTHER", line::kBlocks);
    restoreScreen(h.video(), area);
    EXPECT_EQ(cells(h.video()), second);
    // If both snapshots were alike, the second restore could not show which of the two screens the
    // area held.
    EXPECT_NE(first, second);
}

TEST(PutText, LeavesCursorAndColoursAlone) {
    Harness h;
    prepare(h);
    setPair(h.frame(), pair::kValue);
    h.video().locate(7, 9);
    // The order is page, text, row, column, attribute, unlike Video::put(), which takes the text
    // after the position. Of the 85 letters, 80 fill row 5 and 5 go on in row 6, so column 6 there
    // stays blank.
    PutText(h.video(), 0, std::string(85, 'A'), 5, 1, 0x1E);
    EXPECT_EQ(h.text(6, 1, 6), "AAAAA ");
    EXPECT_EQ(h.attributeAt(6, 5), 0x1E);
    EXPECT_EQ(h.video().cursorRow(), 7);
    EXPECT_EQ(h.video().cursorColumn(), 9);
    EXPECT_EQ(h.video().currentAttribute(), 15);

    PutText(h.video(), 4, "X", 1, 1, 7);
    PutText(h.video(), 1, "X", 1, 1, 7);
    EXPECT_EQ(h.text(1, 1, 1), " ");
    EXPECT_EQ(h.video().page(1)[0].character, 'X');
}

TEST(FrameOutput, WriteUsesThePairThenReturnsToTheValueColours) {
    Harness h;
    prepare(h);
    setPair(h.frame(), pair::kEditing);
    // write() ends in the value colours, not in the editing pair that was in force before it. A
    // caller that wants to go on in other colours has to call setPair() again.
    write(h.frame(), 5, 10, "AB", pair::kNormal);
    EXPECT_EQ(h.text(5, 10, 2), "AB");
    EXPECT_EQ(h.attributeAt(5, 11), h.block().attribute(attr::kNormal));
    EXPECT_EQ(h.video().currentAttribute(), h.block().attribute(attr::kValue));

    put(h.frame(), 6, 10, "CD", attr::kCursor);
    EXPECT_EQ(h.attributeAt(6, 10), h.block().attribute(attr::kCursor));
    EXPECT_EQ(h.video().cursorRow(), 5) << "direct output leaves the cursor";
}

TEST(FrameOutput, TheBellIsTheBlocksBellTextAndTheBeepTheSpeakers) {
    Harness h;
    prepare(h);
    // prepare() fills colours and line styles but no bell text, so the test supplies it before
    // bell() sends it.
    h.block().bell = "\x07";
    bell(h.frame());
    beep(h.frame());
    EXPECT_EQ(h.speaker().played, (std::vector<std::string>{"bell", "beep"}));
}

}  // namespace
}  // namespace reelkeep::common
