/*
 * Interprets a terminal byte stream one byte at a time and keeps the resulting grid of glyphs.
 * feedByte hands each byte to the handler for the current state; the state, the partial UTF-8
 * glyph and the partial control sequence are members, so a sequence may be split anywhere between
 * two feed calls. Finished glyphs go through put, finished sequences through runCsi, and both
 * change the grid and the cursor with the same few helpers for moving, scrolling and blanking.
 * Positions are 0-based inside, while row and the cursor getters count from 1.
 */
#include "support/terminal_screen.h"

#include <algorithm>
#include <charconv>

namespace reelkeep::testing {

namespace {

constexpr unsigned char kEsc = 0x1b;

// Length of a glyph judged by its first byte, highest range first: 0xe2 gives 3. A continuation
// byte (0x80 to 0xbf) falls through to 1, which feedText takes as the sign of a stray one.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xf0) return 4;
    if (lead >= 0xe0) return 3;
    if (lead >= 0xc0) return 2;
    return 1;
}

}  // namespace

// Each cell holds one whole glyph as a string, so a column stays one cell however many bytes its
// glyph has. The scrolling region starts as the full screen.
TerminalScreen::TerminalScreen(int rows, int columns)
    : rows_(rows),
      columns_(columns),
      cells_(static_cast<std::size_t>(rows),
             std::vector<std::string>(static_cast<std::size_t>(columns), " ")),
      marginBottom_(rows - 1) {}

void TerminalScreen::feed(std::string_view bytes) {
    for (const char byte : bytes) feedByte(static_cast<unsigned char>(byte));
}

std::string TerminalScreen::row(int row) const {
    std::string text;
    // at() makes a row outside the screen throw std::out_of_range; row 0 wraps to a huge index and
    // throws too.
    for (const auto& glyph : cells_.at(static_cast<std::size_t>(row - 1))) text += glyph;
    return text;
}

std::string TerminalScreen::text() const {
    std::string text;
    for (int r = 1; r <= rows_; ++r) text += row(r) + "\n";
    return text;
}

// Rows are searched one by one, so text that wraps from one row onto the next is not found.
bool TerminalScreen::shows(std::string_view wanted) const {
    for (int r = 1; r <= rows_; ++r)
        if (row(r).find(wanted) != std::string::npos) return true;
    return false;
}

void TerminalScreen::feedByte(unsigned char byte) {
    switch (state_) {
        case State::Text:
            feedText(byte);
            return;
        case State::Escape:
            feedEscape(byte);
            return;
        // The byte that names the character set is swallowed here; otherwise the B of ESC ( B
        // would be drawn as a letter.
        case State::Charset:
            state_ = State::Text;
            return;
        case State::Csi:
            feedCsi(byte);
            return;
        // The string is dropped until BEL or ESC backslash ends it. An ESC followed by anything
        // else goes back to skipping.
        case State::Osc:
            if (byte == 0x07) state_ = State::Text;
            if (byte == kEsc) state_ = State::OscEscape;
            return;
        case State::OscEscape:
            state_ = byte == '\\' ? State::Text : State::Osc;
            return;
    }
}

void TerminalScreen::feedText(unsigned char byte) {
    // An unfinished glyph takes the next bytes before any other test. For 0xe2 0x94 0x80 the first
    // byte sets the length to 3, and put runs once, after the third.
    if (!utf8_.empty()) {
        utf8_ += static_cast<char>(byte);
        if (utf8_.size() == utf8Length_) {
            put(utf8_);
            utf8_.clear();
        }
        return;
    }
    if (byte == kEsc) {
        state_ = State::Escape;
    } else if (byte < 0x20 || byte == 0x7f) {
        control(byte);
    } else if (byte < 0x80) {
        put(std::string(1, static_cast<char>(byte)));
    } else {
        utf8Length_ = utf8Length(byte);
        utf8_ = std::string(1, static_cast<char>(byte));
        if (utf8Length_ == 1) {  // a stray continuation byte
            put("?");
            utf8_.clear();
        }
    }
}

void TerminalScreen::control(unsigned char byte) {
    switch (byte) {
        case '\r':
            cursorColumn_ = 0;
            wrapPending_ = false;
            break;
        case '\n':
        case '\v':
        case '\f':
            lineFeed();
            break;
        case '\b':
            if (cursorColumn_ > 0) --cursorColumn_;
            wrapPending_ = false;
            break;
        case '\t':
            // Tab stops lie at every eighth column: from column 3 the cursor goes to 8, and near
            // the right edge it stops at the last column.
            cursorColumn_ = std::min(columns_ - 1, (cursorColumn_ / 8 + 1) * 8);
            break;
        default:  // the bell, the character set shifts
            break;
    }
}

void TerminalScreen::feedEscape(unsigned char byte) {
    // Most escapes are complete after this byte, so text is the default and only the introducers
    // below choose another state.
    state_ = State::Text;
    switch (byte) {
        case '[':
            csi_.clear();
            state_ = State::Csi;
            break;
        case ']':
            state_ = State::Osc;
            break;
        case '(':
        case ')':
        case '*':
        case '+':
            state_ = State::Charset;
            break;
        case '7':
            savedRow_ = cursorRow_;
            savedColumn_ = cursorColumn_;
            break;
        case '8':
            moveTo(savedRow_, savedColumn_);
            break;
        case 'D':
            lineFeed();
            break;
        case 'E':
            lineFeed();
            cursorColumn_ = 0;
            break;
        case 'M':
            reverseLineFeed();
            break;
        // A full reset: the fresh object also drops the margins, the saved cursor and the last
        // glyph.
        case 'c':
            *this = TerminalScreen(rows_, columns_);
            break;
        default:  // keypad modes and the like change nothing on the screen
            break;
    }
}

void TerminalScreen::feedCsi(unsigned char byte) {
    // Bytes from 0x40 to 0x7e end the sequence and name its action; those before it are collected
    // as parameters.
    if (byte >= 0x40 && byte <= 0x7e) {
        state_ = State::Text;
        runCsi(static_cast<char>(byte));
    } else {
        csi_ += static_cast<char>(byte);
    }
}

// Returns the numbered field of the semicolon-separated parameters. With "5;12", index 1 skips
// past the semicolon and yields 12. A missing, empty or zero field gives the fallback, so CSI H
// and CSI 0;0H both mean the top left corner.
int TerminalScreen::parameter(std::size_t index, int fallback) const {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start = csi_.find(';', start);
        if (start == std::string::npos) return fallback;
        ++start;
    }
    int value = 0;
    const auto end = csi_.data() + csi_.size();
    const auto [rest, error] = std::from_chars(csi_.data() + start, end, value);
    if (error != std::errc{} || value == 0) return fallback;
    (void)rest;
    return value;
}

void TerminalScreen::runCsi(char final) {
    if (!csi_.empty() && (csi_[0] == '?' || csi_[0] == '>' || csi_[0] == '=')) {
        // Private modes; the alternate screen starts blank.
        if (csi_ == "?1049h" || csi_ == "?47h") eraseInDisplay(2);
        return;
    }
    const int n = parameter(0, 1);
    switch (final) {
        case 'H':
        case 'f':
            // Parameters count from 1 and the grid from 0: CSI 5;10H moves to row 4, column 9.
            moveTo(parameter(0, 1) - 1, parameter(1, 1) - 1);
            break;
        case 'A':
            moveTo(std::max(cursorRow_ - n, 0), cursorColumn_);
            break;
        case 'B':
            moveTo(cursorRow_ + n, cursorColumn_);
            break;
        case 'C':
            moveTo(cursorRow_, cursorColumn_ + n);
            break;
        case 'D':
            moveTo(cursorRow_, cursorColumn_ - n);
            break;
        case 'E':
            moveTo(cursorRow_ + n, 0);
            break;
        case 'F':
            moveTo(cursorRow_ - n, 0);
            break;
        case 'G':
        case '`':
            moveTo(cursorRow_, n - 1);
            break;
        case 'd':
            moveTo(n - 1, cursorColumn_);
            break;
        case 'J':
            eraseInDisplay(parameter(0, 0));
            break;
        case 'K':
            eraseInLine(parameter(0, 0));
            break;
        case 'X':
            blank(cursorRow_, cursorColumn_, std::min(cursorColumn_ + n, columns_));
            break;
        case 'P': {
            auto& cells = line(cursorRow_);
            // The count stops at the right edge, which keeps the erase inside the row; the blanks
            // added at the end restore its width. At column 75 of 80, a count of 10 deletes 5
            // cells.
            const int count = std::min(n, columns_ - cursorColumn_);
            cells.erase(cells.begin() + cursorColumn_, cells.begin() + cursorColumn_ + count);
            cells.insert(cells.end(), static_cast<std::size_t>(count), " ");
            break;
        }
        case '@': {
            auto& cells = line(cursorRow_);
            const int count = std::min(n, columns_ - cursorColumn_);
            cells.insert(cells.begin() + cursorColumn_, static_cast<std::size_t>(count), " ");
            // Cells pushed past the right edge are cut off, so the row keeps its width.
            cells.resize(static_cast<std::size_t>(columns_));
            break;
        }
        case 'L':
            // Inserting lines is a scroll that starts at the cursor row instead of the top margin,
            // and it does nothing when the cursor is outside the region.
            if (cursorRow_ >= marginTop_ && cursorRow_ <= marginBottom_) scrollDown(cursorRow_, n);
            break;
        case 'M':
            if (cursorRow_ >= marginTop_ && cursorRow_ <= marginBottom_) scrollUp(cursorRow_, n);
            break;
        case 'S':
            scrollUp(marginTop_, n);
            break;
        case 'T':
            scrollDown(marginTop_, n);
            break;
        case 'b':
            for (int i = 0; i < n; ++i) put(lastGlyph_);
            break;
        case 'r':
            marginTop_ = std::clamp(parameter(0, 1) - 1, 0, rows_ - 1);
            // The lower bound is the new top margin, so the region holds at least one row. On 25
            // rows, CSI 2;24r gives 1 and 23, and CSI r alone restores the full screen.
            marginBottom_ = std::clamp(parameter(1, rows_) - 1, marginTop_, rows_ - 1);
            moveTo(0, 0);
            break;
        case 's':
            savedRow_ = cursorRow_;
            savedColumn_ = cursorColumn_;
            break;
        case 'u':
            moveTo(savedRow_, savedColumn_);
            break;
        default:  // colours, modes, reports
            break;
    }
}

// A glyph in the last column leaves the cursor there and only notes a pending wrap; the next glyph
// performs it. Thus filling the bottom right cell does not scroll the screen by itself.
void TerminalScreen::put(const std::string& glyph) {
    if (wrapPending_) {
        cursorColumn_ = 0;
        lineFeed();
    }
    line(cursorRow_)[static_cast<std::size_t>(cursorColumn_)] = glyph;
    lastGlyph_ = glyph;
    if (cursorColumn_ + 1 < columns_) {
        ++cursorColumn_;
    } else {
        wrapPending_ = true;
    }
}

// Keeps the column. At the bottom margin the region scrolls and the cursor stays; below the region
// the cursor moves down until the last row, where nothing happens.
void TerminalScreen::lineFeed() {
    wrapPending_ = false;
    if (cursorRow_ == marginBottom_) {
        scrollUp(marginTop_, 1);
    } else if (cursorRow_ + 1 < rows_) {
        ++cursorRow_;
    }
}

void TerminalScreen::reverseLineFeed() {
    wrapPending_ = false;
    if (cursorRow_ == marginTop_) {
        scrollDown(marginTop_, 1);
    } else if (cursorRow_ > 0) {
        --cursorRow_;
    }
}

// Every target is clamped to the screen, so callers may pass sums that run over an edge. A move
// also cancels a pending wrap.
void TerminalScreen::moveTo(int row, int column) {
    cursorRow_ = std::clamp(row, 0, rows_ - 1);
    cursorColumn_ = std::clamp(column, 0, columns_ - 1);
    wrapPending_ = false;
}

void TerminalScreen::eraseInLine(int mode) {
    if (mode == 0) blank(cursorRow_, cursorColumn_, columns_);
    if (mode == 1) blank(cursorRow_, 0, cursorColumn_ + 1);
    if (mode == 2) blank(cursorRow_, 0, columns_);
}

void TerminalScreen::eraseInDisplay(int mode) {
    // Whole rows after the cursor (mode 0), before it (mode 1) or all of them (mode 2); the
    // cursor's own row is erased in part by eraseInLine.
    const int first = mode == 0 ? cursorRow_ + 1 : 0;
    const int last = mode == 1 ? cursorRow_ - 1 : rows_ - 1;
    if (mode == 0) eraseInLine(0);
    if (mode == 1) eraseInLine(1);
    for (int r = first; r <= last; ++r) blank(r, 0, columns_);
}

// Lines from `top` to the bottom margin move up by `count`; blank lines
// come in at the bottom.
void TerminalScreen::scrollUp(int top, int count) {
    for (int i = 0; i < count; ++i) {
        // Removing the row first shifts those below it up by one, so inserting at the bottom
        // margin puts the rows beneath the region back in place.
        cells_.erase(cells_.begin() + top);
        cells_.insert(cells_.begin() + marginBottom_,
                      std::vector<std::string>(static_cast<std::size_t>(columns_), " "));
    }
}

void TerminalScreen::scrollDown(int top, int count) {
    for (int i = 0; i < count; ++i) {
        // The bottom row must go before the blank one comes in at `top`, so that rows below the
        // region keep their index.
        cells_.erase(cells_.begin() + marginBottom_);
        cells_.insert(cells_.begin() + top,
                      std::vector<std::string>(static_cast<std::size_t>(columns_), " "));
    }
}

// Blanks the columns from `from` up to but not including `to`.
void TerminalScreen::blank(int row, int from, int to) {
    auto& cells = line(row);
    for (int c = from; c < to; ++c) cells[static_cast<std::size_t>(c)] = " ";
}

}  // namespace reelkeep::testing
