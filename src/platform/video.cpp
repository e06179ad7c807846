/*
 * Turns text, clears and cursor moves into cell writes on fixed pages of 80 x 25 cells. Callers
 * give 1-based rows and columns, and a cell's index is (row - 1) * 80 + (column - 1). Printed text
 * runs through the cursor: print() stores a character, newLine() moves down and scrollUp() makes
 * room at the bottom row. Changes made here to page 0 or the cursor end in changed(), which raises
 * the generation a display compares.
 */
#include "platform/video.h"

#include <algorithm>

namespace reelkeep::platform {

// Foreground bit 4 is worth 16, so times 8 it lands on bit 7, the blink bit: foreground 20 on
// background 1 gives 4 + 16 + 128 = 148 (0x94).
std::uint8_t attributeFor(int foreground, int background) {
    return static_cast<std::uint8_t>(((foreground & 15) + 16 * background + 8 * (foreground & 16)) &
                                     0xFF);
}

MonochromeLook monochromeLook(std::uint8_t attribute) {
    const int foreground = attribute & 7;
    const int background = (attribute >> 4) & 7;
    // The bold and blink bits are already masked off, so 0x08 and 0x80 count as hidden too.
    if (foreground == 0 && background == 0) return {.hidden = true};
    return {.reverse = foreground == 0 && background == 7,
            .underline = foreground == 1,
            .bold = (attribute & 8) != 0,
            .blink = (attribute & 0x80) != 0};
}

Video::Video() {
    for (auto& p : pages_) p.fill(Cell{});
}

Cell Video::at(int row, int column) const {
    if (row < 1 || row > kRows || column < 1 || column > kColumns) return Cell{};
    return pages_[0][(row - 1) * kColumns + (column - 1)];
}

void Video::put(int page, int row, int column, std::string_view text, std::uint8_t attribute) {
    if (page < 0 || page >= kPages || text.empty()) return;
    int offset = (row - 1) * kColumns + (column - 1);
    auto& cells = pages_[page];
    for (char c : text) {
        // Cells off the page are skipped but still counted: from row 1, column 0 the first
        // character is dropped and the second lands in column 1.
        if (offset >= 0 && offset < kRows * kColumns) {
            cells[offset] = Cell{static_cast<std::uint8_t>(c), attribute};
        }
        ++offset;
    }
    if (page == 0) changed();
}

void Video::clearWindow(int top, int left, int bottom, int right, std::uint8_t attribute) {
    top = std::max(top, 1);
    left = std::max(left, 1);
    bottom = std::min(bottom, kRows);
    right = std::min(right, kColumns);
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c)
            pages_[0][(r - 1) * kColumns + (c - 1)] = {' ', attribute};
    }
    changed();
}

void Video::setColors(int foreground, int background) {
    foreground_ = foreground;
    background_ = background;
}

void Video::locate(int row, int column) {
    cursorRow_ = std::clamp(row, 1, kRows);
    cursorColumn_ = std::clamp(column, 1, kColumns);
    changed();
}

void Video::print(std::string_view text) {
    const std::uint8_t attribute = currentAttribute();
    for (char ch : text) {
        const auto c = static_cast<std::uint8_t>(ch);
        if (c == 7) {
            if (bell_) bell_();
            continue;
        }
        if (c == 13 || c == 10) {
            newLine();
            continue;
        }
        // After 80 characters from column 1 the cursor column is 81, which is no cell of this row,
        // so the wrap must come before the index is computed.
        if (cursorColumn_ > kColumns) newLine();
        pages_[0][(cursorRow_ - 1) * kColumns + (cursorColumn_ - 1)] = {c, attribute};
        ++cursorColumn_;
    }
    // A row filled to its last column leaves the cursor there, as on the PC,
    // until the next character needs the following row.
    changed();
}

void Video::newLine() {
    cursorColumn_ = 1;
    if (cursorRow_ == kRows) {
        scrollUp();
    } else {
        ++cursorRow_;
    }
    changed();
}

void Video::scrollUp() {
    auto& cells = pages_[0];
    // Copying forwards is right for this overlap, because each row moves to a lower index. The
    // cursor stays where it is.
    std::copy(cells.begin() + kColumns, cells.end(), cells.begin());
    std::fill(cells.end() - kColumns, cells.end(), Cell{' ', currentAttribute()});
}

void Video::clearScreen() {
    pages_[0].fill(Cell{' ', currentAttribute()});
    cursorRow_ = 1;
    cursorColumn_ = 1;
    changed();
}

void Video::showCursor(bool visible, int firstScanLine, int lastScanLine) {
    cursorVisible_ = visible;
    firstScanLine_ = firstScanLine;
    lastScanLine_ = lastScanLine;
    changed();
}

std::string Video::text(int row, int column, int length) const {
    std::string out;
    for (int i = 0; i < length; ++i)
        out.push_back(static_cast<char>(at(row, column + i).character));
    return out;
}

std::string Video::rowText(int row) const {
    return text(row, 1, kColumns);
}

}  // namespace reelkeep::platform
