#include "platform/terminal_display.h"

#include <gtest/gtest.h>

#include <string>

#include "curses_screen.h"
#include "platform/curses_wide.h"

namespace reelkeep::platform {
namespace {

struct ColourCase {
    std::uint8_t attribute;
    short foreground;
    short background;
    attr_t attributes;
};

void expectColours(const char* terminal, bool monochrome, const std::vector<ColourCase>& cases) {
    CursesScreen screen(terminal, 25, 80);
    Video video;
    TerminalDisplay display(video, monochrome);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        video.put(0, 1, static_cast<int>(i) + 1, "A", cases[i].attribute);
    }
    display.refresh();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto shown = screen.at(1, static_cast<int>(i) + 1);
        const auto& c = cases[i];
        SCOPED_TRACE(testing::Message() << terminal << " attribute " << int(c.attribute));
        EXPECT_EQ(shown.attributes, c.attributes);
        if (!monochrome) {
            EXPECT_EQ(shown.foreground, c.foreground);
            EXPECT_EQ(shown.background, c.background);
        }
    }
}

TEST(TerminalDisplay, SixteenColourTerminalShowsBrightColoursAsSuch) {
    expectColours("xterm-256color", false,
                  {
                      {0x07, COLOR_WHITE, COLOR_BLACK, A_NORMAL},
                      {0x1E, COLOR_YELLOW + 8, COLOR_BLUE, A_NORMAL},
                      {0x4F, COLOR_WHITE + 8, COLOR_RED, A_NORMAL},
                      {0x71, COLOR_BLUE, COLOR_WHITE, A_NORMAL},
                      {0x06, COLOR_YELLOW, COLOR_BLACK, A_NORMAL},
                      {0x23, COLOR_CYAN, COLOR_GREEN, A_NORMAL},
                      {0x5D, COLOR_MAGENTA + 8, COLOR_MAGENTA, A_NORMAL},
                      {0x08, COLOR_BLACK + 8, COLOR_BLACK, A_NORMAL},
                      {0x00, COLOR_BLACK, COLOR_BLACK, A_NORMAL},
                      {0x9F, COLOR_WHITE + 8, COLOR_BLUE, A_BLINK},
                      {0xCE, COLOR_YELLOW + 8, COLOR_RED, A_BLINK},
                  });
}

TEST(TerminalDisplay, EightColourTerminalKeepsBrightColoursDistinctInBold) {
    expectColours("xterm", false,
                  {
                      {0x07, COLOR_WHITE, COLOR_BLACK, A_NORMAL},
                      {0x0F, COLOR_WHITE, COLOR_BLACK, A_BOLD},
                      {0x1E, COLOR_YELLOW, COLOR_BLUE, A_BOLD},
                      {0x16, COLOR_YELLOW, COLOR_BLUE, A_NORMAL},
                      {0x70, COLOR_BLACK, COLOR_WHITE, A_NORMAL},
                      {0x00, COLOR_BLACK, COLOR_BLACK, A_NORMAL},
                      {0x8C, COLOR_RED, COLOR_BLACK, A_BOLD | A_BLINK},
                  });
}

TEST(TerminalDisplay, MonochromeShowsTheMonochromeAdaptersAttributes) {
    const std::vector<ColourCase> cases = {
        {0x07, 0, 0, A_NORMAL},
        {0x0F, 0, 0, A_BOLD},
        {0x70, 0, 0, A_REVERSE},
        {0x01, 0, 0, A_UNDERLINE},
        {0x09, 0, 0, A_UNDERLINE | A_BOLD},
        {0x87, 0, 0, A_BLINK},
        {0xF0, 0, 0, A_REVERSE | A_BLINK},
        {0x1E, 0, 0, A_BOLD},
    };
    expectColours("xterm-256color", true, cases);
    // A terminal without colours looks the same in either display mode.
    expectColours("vt100", false, cases);
}

TEST(TerminalDisplay, ShowsGlyphsAndHidesInvisibleText) {
    CursesScreen screen("xterm-256color", 25, 80);
    Video video;
    TerminalDisplay display(video, true);
    video.put(0, 25, 77, std::string("\x10\x16\xcd\x07"), 0x07);
    video.put(0, 2, 1, "secret", 0x00);
    display.refresh();
    EXPECT_EQ(screen.at(25, 77).glyph, L'\u25BA');
    EXPECT_EQ(screen.at(25, 78).glyph, L'\u25AC');
    EXPECT_EQ(screen.at(25, 79).glyph, L'\u2550');
    EXPECT_EQ(screen.at(25, 80).glyph, L'\u2022');  // the last cell, written without scrolling
    EXPECT_EQ(screen.row(2).substr(0, 6), "      ");
}

TEST(TerminalDisplay, RedrawsOnlyWhatChanged) {
    CursesScreen screen("xterm-256color", 25, 80);
    Video video;
    TerminalDisplay display(video, false);
    display.refresh();
    EXPECT_EQ(display.cellsDrawn(), kRows * kColumns);
    video.put(0, 10, 5, "AB", 0x1E);
    display.refresh();
    EXPECT_EQ(display.cellsDrawn(), 2);
    display.refresh();
    EXPECT_EQ(display.cellsDrawn(), 0);
    video.put(0, 10, 5, "AC", 0x1E);  // A is unchanged
    display.refresh();
    EXPECT_EQ(display.cellsDrawn(), 1);
    EXPECT_EQ(screen.row(10).substr(4, 2), "AC");
    display.setMonochrome(true);
    display.refresh();
    EXPECT_EQ(display.cellsDrawn(), kRows * kColumns);
    display.redrawAll();
    EXPECT_EQ(display.cellsDrawn(), kRows * kColumns);
}

TEST(TerminalDisplay, CursorFollowsTheVideoCursor) {
    CursesScreen screen("xterm-256color", 25, 80);
    Video video;
    TerminalDisplay display(video, false);
    video.locate(12, 34);
    video.showCursor(true);
    display.refresh();
    EXPECT_EQ(getcury(stdscr), 11);
    EXPECT_EQ(getcurx(stdscr), 33);
}

TEST(TerminalDisplay, TooSmallTerminalAsksToBeEnlargedUntilResized) {
    CursesScreen screen("xterm-256color", 24, 80);
    Video video;
    video.put(0, 1, 1, "MENU", 0x07);
    TerminalDisplay display(video, false);
    ASSERT_TRUE(display.tooSmall());
    display.refresh();
    EXPECT_EQ(display.cellsDrawn(), 0);
    EXPECT_TRUE(screen.shows(kEnlargeMessage));
    EXPECT_TRUE(screen.shows("(it is now 80 x 24)"));
    EXPECT_EQ(screen.row(1).substr(0, 4), "    ");

    resizeterm(30, 100);
    display.redrawAll();
    EXPECT_FALSE(display.tooSmall());
    EXPECT_EQ(screen.row(3).substr(10, 4), "MENU") << "in the middle";
    EXPECT_FALSE(screen.shows(kEnlargeMessage));
    EXPECT_EQ(screen.row(12).substr(90), std::string(10, ' '));
}

TEST(TerminalDisplay, ALargerTerminalShowsTheScreenInItsMiddle) {
    struct Case {
        int lines;
        int columns;
        int top;  // terminal row and column of the screen's row 1, column 1
        int left;
    };
    for (const Case& c :
         {Case{25, 80, 1, 1}, Case{40, 120, 8, 21}, Case{26, 81, 1, 1}, Case{27, 83, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.lines);
        CursesScreen screen("xterm-256color", c.lines, c.columns);
        Video video;
        TerminalDisplay display(video, false);
        video.put(0, 1, 1, "TOP", 0x1E);
        video.put(0, 25, 78, "END", 0x1E);
        video.locate(12, 34);
        video.showCursor(true);
        display.refresh();
        // The cursor first: reading cells back moves curses' own.
        EXPECT_EQ(getcury(stdscr), c.top - 1 + 11);
        EXPECT_EQ(getcurx(stdscr), c.left - 1 + 33);
        EXPECT_EQ(screen.row(c.top).substr(c.left - 1, 3), "TOP");
        EXPECT_EQ(screen.row(c.top + 24).substr(c.left + 76, 3), "END");
        EXPECT_EQ(screen.at(c.top, c.left).foreground, COLOR_YELLOW + 8);
    }
}

TEST(TerminalDisplay, ResizingALargerTerminalMovesTheScreenWithItsMiddle) {
    CursesScreen screen("xterm-256color", 25, 80);
    Video video;
    TerminalDisplay display(video, false);
    video.put(0, 1, 1, "MENU", 0x07);
    display.refresh();
    resizeterm(35, 100);
    display.redrawAll();
    EXPECT_EQ(screen.row(6).substr(10, 4), "MENU");
    EXPECT_EQ(screen.row(1), std::string(100, ' ')) << "nothing left where it stood";
    video.put(0, 1, 5, "X", 0x07);  // one changed cell, drawn where the screen is now
    display.refresh();
    EXPECT_EQ(screen.row(6).substr(10, 5), "MENUX");
}

}  // namespace
}  // namespace reelkeep::platform
