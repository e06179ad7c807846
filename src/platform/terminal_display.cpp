/*
 * Mirrors page 0 of the Video on stdscr, centred, through curses. The constructor chooses a
 * palette and defines its colour pairs; after that a refresh compares the page with a copy of what
 * was drawn and writes the cells that differ. valid_ says whether that copy still matches the
 * terminal: a new colour mode, a moved origin or a forced redraw clears it, and the next refresh
 * then erases and draws the whole page.
 */
#include "platform/terminal_display.h"

#include <string>

#include "platform/cp437.h"
#include "platform/curses_wide.h"

namespace reelkeep::platform {

namespace {

// Curses numbers of the PC's colours 0-7.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

struct Look {
    attr_t attributes = A_NORMAL;
    bool blank = false;
};

// Hidden is tested first, so text that is both hidden and reversed shows as a plain space.
Look cursesLook(MonochromeLook look) {
    if (look.hidden) return {A_NORMAL, true};
    attr_t attributes = A_NORMAL;
    if (look.reverse) attributes |= A_REVERSE;
    if (look.underline) attributes |= A_UNDERLINE;
    if (look.bold) attributes |= A_BOLD;
    if (look.blink) attributes |= A_BLINK;
    return {attributes, false};
}

}  // namespace

TerminalDisplay::TerminalDisplay(const Video& video, bool monochrome)
    : video_(video), monochrome_(monochrome) {
    // COLORS and COLOR_PAIRS hold the terminal's figures only once start_color has run, so it must
    // come before the comparisons.
    if (has_colors() && start_color() == OK) {
        if (COLORS >= 16 && COLOR_PAIRS >= 128) {
            terminalPalette_ = Palette::Sixteen;
        } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
            terminalPalette_ = Palette::Eight;
        }
    }
    if (terminalPalette_ == Palette::Monochrome) return;
    const int foregrounds = terminalPalette_ == Palette::Sixteen ? 16 : 8;
    const int pairs = foregrounds * 8;
    // Pair 0 cannot be defined; with a pair to spare every combination gets
    // its own, otherwise grey on black takes pair 0, the terminal's own
    // colours.
    firstPair_ = COLOR_PAIRS > pairs ? 1 : 0;
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < foregrounds; ++foreground) {
            const short pair = pairFor(foreground, background);
            if (pair == 0) continue;
            const short colour =
                static_cast<short>(kCursesColour[foreground & 7] + (foreground & 8));
            init_pair(pair, colour, kCursesColour[background]);
        }
    }
}

// Numbers the combinations by background, then foreground: colour 14 on 1 with 16 colours is 1 *
// 16 + 14 = 30, so pair 31. Without a spare pair the XOR swaps numbers inside each group of eight,
// which keeps them distinct and gives grey on black 7 ^ 7 = 0.
short TerminalDisplay::pairFor(int foreground, int background) const {
    const bool sixteen = terminalPalette_ == Palette::Sixteen;
    const int index = background * (sixteen ? 16 : 8) + (sixteen ? foreground : foreground & 7);
    return static_cast<short>(firstPair_ == 1 ? index + 1 : index ^ 7);
}

// The mode is not part of the page, so the copy is marked stale to have unchanged cells drawn in
// the new look.
void TerminalDisplay::setMonochrome(bool monochrome) {
    if (monochrome == monochrome_) return;
    monochrome_ = monochrome;
    valid_ = false;
}

TerminalDisplay::Origin TerminalDisplay::centred() {
    return {(LINES - kRows) / 2, (COLS - kColumns) / 2};
}

bool TerminalDisplay::tooSmall() const {
    return LINES < kRows || COLS < kColumns;
}

void TerminalDisplay::drawCell(int index, Cell cell) {
    Look look;
    short pair = 0;
    if (monochrome_ || terminalPalette_ == Palette::Monochrome) {
        look = cursesLook(monochromeLook(cell.attribute));
    } else {
        // Attribute 0x9E splits into foreground 14, background 1 and blink. With 8 colours the
        // pair holds only foreground 6, and bold stands for the lost bright bit.
        const int foreground = cell.attribute & 15;
        pair = pairFor(foreground, (cell.attribute >> 4) & 7);
        if (terminalPalette_ == Palette::Eight && (foreground & 8)) look.attributes |= A_BOLD;
        if (cell.attribute & 0x80) look.attributes |= A_BLINK;
    }
    const wchar_t glyph[2] = {
        look.blank ? L' ' : static_cast<wchar_t>(cp437ToUnicode(cell.character)), L'\0'};
    cchar_t drawn;
    setcchar(&drawn, glyph, look.attributes, pair, nullptr);
    // The n-character form never moves the cursor, so the last cell of the
    // screen can be written without scrolling.
    mvwadd_wchnstr(stdscr, origin_.row + index / kColumns, origin_.column + index % kColumns,
                   &drawn, 1);
}

void TerminalDisplay::placeCursor() {
    const int shape = !video_.cursorVisible() ? 0 : video_.cursorIsBlock() ? 2 : 1;
    if (shape != cursorShape_) {
        // A terminal without a block cursor gets the ordinary one. cursorShape_ still records the
        // shape asked for, so the failed call is not repeated at each refresh.
        if (curs_set(shape) == ERR && shape == 2) curs_set(1);
        cursorShape_ = shape;
    }
    wmove(stdscr, origin_.row + video_.cursorRow() - 1, origin_.column + video_.cursorColumn() - 1);
}

void TerminalDisplay::showEnlargeMessage() {
    werase(stdscr);
    const auto centred = [](int row, const std::string& text) {
        const int length = static_cast<int>(text.size());
        mvwaddstr(stdscr, row, COLS > length ? (COLS - length) / 2 : 0, text.c_str());
    };
    // With the size it has now: a terminal of 80 x 24, the usual default,
    // looks big enough at a glance.
    const int row = LINES > 1 ? LINES / 2 - 1 : 0;
    centred(row, kEnlargeMessage);
    centred(row + 1, "(it is now " + std::to_string(COLS) + " x " + std::to_string(LINES) + ")");
    curs_set(0);
    // The cursor was hidden outside placeCursor; recording that makes the next call there show it
    // again.
    cursorShape_ = 0;
    wnoutrefresh(stdscr);
    doupdate();
    enlargeShown_ = true;
}

void TerminalDisplay::refresh() {
    cellsDrawn_ = 0;
    if (tooSmall()) {
        if (!enlargeShown_) showEnlargeMessage();
        return;
    }
    if (enlargeShown_) {
        enlargeShown_ = false;
        valid_ = false;
    }
    if (centred() != origin_) {
        origin_ = centred();
        valid_ = false;
    }
    if (valid_ && video_.generation() == drawnGeneration_) return;
    // Erasing also clears the margins, where cells from an earlier origin or the enlarge message
    // may stand.
    if (!valid_) werase(stdscr);
    const Page& page = video_.page(0);
    for (int i = 0; i < kRows * kColumns; ++i) {
        if (valid_ && page[i] == drawn_[i]) continue;
        drawCell(i, page[i]);
        drawn_[i] = page[i];
        ++cellsDrawn_;
    }
    placeCursor();
    wnoutrefresh(stdscr);
    doupdate();
    drawnGeneration_ = video_.generation();
    valid_ = true;
}

// clearok makes the next doupdate repaint the whole terminal, because curses' own record of it is
// wrong after another program wrote there. Resetting enlargeShown_ has the message drawn again
// with the new size.
void TerminalDisplay::redrawAll() {
    valid_ = false;
    enlargeShown_ = false;
    clearok(curscr, TRUE);
    refresh();
}

}  // namespace reelkeep::platform
