#pragma once
// The PC text screen in memory: four pages of 80 x 25 cells, each a CP437
// character and an attribute byte. Page 0 is what the user sees; the terminal
// display only mirrors it. Besides direct cell writes there is the ordinary
// cursor-positioned output in the current colours, which scrolls like the PC
// text screen when it passes the bottom row.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace reelkeep::platform {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kPages = 4;

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 7;
    bool operator==(const Cell&) const = default;
};

using Page = std::array<Cell, kRows * kColumns>;

// The attribute byte of a PC text colour pair: foreground 0-31 (16-31 blink),
// background 0-15 (above 7 also sets the blink bit).
std::uint8_t attributeFor(int foreground, int background);

// How the monochrome adapter shows an attribute byte: background 7 with
// foreground 0 reverse, foreground 1 underlined, bit 3 bold (bright), bit 7
// blinking, foreground and background 0 invisible, anything else normal.
struct MonochromeLook {
    bool hidden = false;
    bool reverse = false;
    bool underline = false;
    bool bold = false;
    bool blink = false;
    bool operator==(const MonochromeLook&) const = default;
};
MonochromeLook monochromeLook(std::uint8_t attribute);

class Video {
  public:
    Video();

    Page& page(int number) { return pages_[number]; }
    const Page& page(int number) const { return pages_[number]; }
    // Cell of page 0, 1-based row and column.
    Cell at(int row, int column) const;

    // Writes the text into consecutive cells of a page from (row, column),
    // continuing on the next row past column 80 and stopping at the end of the
    // page. Neither the cursor nor the current colours change. A page outside
    // 0-3 or an empty text changes nothing.
    void put(int page, int row, int column, std::string_view text, std::uint8_t attribute);
    // Blanks a rectangle of page 0 (1-based, inclusive) with the attribute.
    void clearWindow(int top, int left, int bottom, int right, std::uint8_t attribute = 7);

    // Ordinary output.
    void setColors(int foreground, int background);
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    std::uint8_t currentAttribute() const { return attributeFor(foreground_, background_); }
    void locate(int row, int column);
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    // Writes at the cursor in the current colours and moves the cursor on;
    // code 7 rings the bell instead of showing, 13 and 10 end the line. Past
    // the last column the output wraps, past the last row the screen scrolls.
    void print(std::string_view text);
    void newLine();
    // Clears page 0 in the current colours and homes the cursor.
    void clearScreen();

    // The hardware text cursor (the blinking underline): hidden by default.
    void showCursor(bool visible, int firstScanLine = 6, int lastScanLine = 7);
    bool cursorVisible() const { return cursorVisible_; }
    bool cursorIsBlock() const { return firstScanLine_ == 0; }

    // The screen border colour (the terminal shows nothing of it).
    void setBorder(int colour) { border_ = colour; }
    int border() const { return border_; }

    // Called for every bell code written by print().
    void onBell(std::function<void()> handler) { bell_ = std::move(handler); }

    // Grows on every change to page 0 or the cursor, so a display can tell
    // whether it has anything to redraw.
    std::uint64_t generation() const { return generation_; }

    // Test and diagnostic views of page 0: the characters of a row as raw
    // CP437 bytes, and a whole-screen copy.
    std::string rowText(int row) const;
    std::string text(int row, int column, int length) const;

  private:
    void scrollUp();
    void changed() { ++generation_; }

    std::array<Page, kPages> pages_{};
    int foreground_ = 7;
    int background_ = 0;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    bool cursorVisible_ = false;
    int firstScanLine_ = 6;
    int lastScanLine_ = 7;
    int border_ = 0;
    std::function<void()> bell_;
    std::uint64_t generation_ = 0;
};

}  // namespace reelkeep::platform
