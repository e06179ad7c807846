/*
 * Paints the text screen along two routes. Ordinary output uses the video's current colours,
 * chosen by setPair, while direct output goes through PutText and carries its own attribute byte.
 * Both take their colours from the hand-off block, so fillColorScheme and fillLineStyles must have
 * filled it before titleFrame, keyBar or a box is drawn. titleFrame and write leave the value
 * colours current, but keyBar leaves the normal ones, so ordinary output that follows depends on
 * which ran last.
 */
#include "common/screen.h"

#include <algorithm>
#include <cmath>

#include "common/dates.h"
#include "platform/glyphs.h"

namespace reelkeep::common {

namespace {

namespace glyph = platform::glyph;

// Entries 1-18 of the scheme: the nine pairs of each display kind. The
// second label colour (pair 17, 18: labels of the fields the cursor skips)
// is grey on the monochrome display, not bright white as the normal labels:
// in colour the two differ by colour, and on a monochrome screen they must
// differ too, or the clerk cannot tell the fields the cursor passes over.
constexpr std::array<int, 18> kColorRow{14, 0,  15, 0, 15, 4,  31, 4, 31,
                                        0,  14, 9,  9, 0,  15, 0,  3, 0};
constexpr std::array<int, 18> kMonochromeRow{15, 0, 7, 0,  0, 7,  16, 7, 31,
                                             0,  9, 0, 15, 0, 15, 0,  7, 0};
constexpr int kPairs = 9;
constexpr int kBoxAttribute = 48;

// The names stand 8 columns apart, [F1] from column 2 and [F2] from column 10, so that each sits
// above the label keyBar starts at column 8 * key - 7.
constexpr std::string_view kKeyNames =
    " [F1]    [F2]    [F3]    [F4]    [F5]    [F6]    [F7]    [F8]    [F9]    [F10]";
// One less than the 8 columns of a key's place, which leaves a gap between neighbouring labels.
constexpr int kLabelWidth = 7;

}  // namespace

// The block's display mode must be set before this runs. The steps build on each other: pairs
// first, then the attributes made from them, and the whole-number copy last.
void fillColorScheme(HandOffBlock& block) {
    // The comparison is exact, so the mode has to arrive in capitals, as the settings parser
    // delivers it.
    const auto& row = block.displayMode == kColorDisplay ? kColorRow : kMonochromeRow;
    block.colorScheme.fill(0);
    for (int entry = 1; entry <= 18; ++entry)
        block.colorScheme[entry] = static_cast<float>(row[entry - 1]);
    // For p = 2 in colour, row[4] and row[5] give 15 on 4, and the resulting attribute goes to
    // entry 23, attr::kEditing.
    for (int p = 0; p < kPairs; ++p)
        block.colorScheme[21 + p] = platform::attributeFor(row[2 * p], row[2 * p + 1]);
    block.colorScheme[attr::kBox] = kBoxAttribute;
    // setPair reads this copy and not the scheme itself, so a later change to colorScheme alone
    // would not reach ordinary output.
    for (std::size_t entry = 0; entry < block.colorNumbers.size(); ++entry)
        block.colorNumbers[entry] =
            static_cast<std::int16_t>(std::lround(block.colorScheme[entry]));
}

// Each style is exactly one row wide, so writing it from column 1 fills the row without running on
// into the next. Entry 0 stays empty, since styles count from 1.
void fillLineStyles(HandOffBlock& block) {
    block.lineStyles = {};
    block.lineStyles[line::kBlocks] = std::string(platform::kColumns, glyph::kFullBlock);
    block.lineStyles[line::kDouble] = std::string(platform::kColumns, glyph::kDoubleHorizontal);
    block.lineStyles[line::kSingle] = std::string(platform::kColumns, glyph::kSingleHorizontal);
    block.lineStyles[line::kAngles] = std::string(platform::kColumns, glyph::kRightAngles);
}

// Of a longer cursor text only the first character is used, because the cursor covers a single
// cell.
std::string cursorText(const HandOffBlock& block) {
    return block.cursorText.empty() ? std::string(1, glyph::kFullBlock)
                                    : block.cursorText.substr(0, 1);
}

// The pair number is the entry of its foreground, and the background is the entry after it: pair 5
// takes entries 5 and 6. Only the odd numbers 1 to 17 name a pair.
void setPair(platform::Video& video, const HandOffBlock& block, int pair) {
    video.setColors(block.colorNumbers[pair], block.colorNumbers[pair + 1]);
}

void write(Frame& frame, int row, int column, std::string_view text, int pair) {
    auto& video = frame.console.video;
    setPair(frame, pair);
    video.locate(row, column);
    video.print(text);
    setPair(frame, pair::kValue);
}

void put(Frame& frame, int row, int column, std::string_view text, int entry) {
    PutText(frame.console.video, 0, text, row, column, frame.block.attribute(entry));
}

void beep(Frame& frame) {
    frame.console.speaker.beep();
}

// The text is printed as ordinary output, so it works only once fillBlockFromSettings has put the
// bell character into the block.
void bell(Frame& frame) {
    frame.console.video.print(frame.block.bell);
}

// The order of arguments differs from Video::put, which takes the place before the text.
void PutText(platform::Video& video, int page, std::string_view text, int row, int column,
             std::uint8_t attribute) {
    video.put(page, row, column, text, attribute);
}

void clearWindow(platform::Video& video, int top, int left, int bottom, int right) {
    video.clearWindow(top, left, bottom, right, 7);
}

// Only the cells of page 0 are kept. The cursor's place and the current colours are not, so a
// caller that needs them back after restoreScreen must set them itself.
void saveScreen(const platform::Video& video, ScreenSaveArea& area) {
    area = video.page(0);
}

void restoreScreen(platform::Video& video, const ScreenSaveArea& area) {
    // Written back in runs of one attribute, through the same path as every
    // other direct write, so the display sees the change.
    for (int row = 1; row <= platform::kRows; ++row) {
        // Rows count from 1 but cells from 0, so row 3 starts at cell 160.
        const auto* cells = &area[(row - 1) * platform::kColumns];
        int start = 0;
        while (start < platform::kColumns) {
            int end = start;
            std::string run;
            // The first cell always matches itself, so every run holds at least one character and
            // the outer loop moves on. A row with columns 1-10 in one attribute and 11-80 in
            // another is written in two pieces, at columns 1 and 11.
            while (end < platform::kColumns && cells[end].attribute == cells[start].attribute)
                run.push_back(static_cast<char>(cells[end++].character));
            video.put(0, row, start + 1, run, cells[start].attribute);
            start = end;
        }
    }
}

void capsAndNumLock(platform::Keyboard& keyboard) {
    keyboard.setCapsLock(true);
    keyboard.setNumLock(true);
}

void titleFrame(Frame& frame, std::string_view title, int lineStyle) {
    auto& video = frame.console.video;
    const auto& block = frame.block;
    setPair(frame, pair::kBackground);
    if (frame.differences.titleFrameBlackensBorder) video.setBorder(0);
    video.clearScreen();
    // A style number outside the array throws here, after the screen has already been cleared.
    const std::string& lineText = block.lineStyles.at(lineStyle);
    PutText(video, 0, lineText, 1, 1, block.attribute(attr::kBackground));
    // Title and date are laid over the frame line, so the line must be drawn first. With its
    // blanks, a title of 50 characters ends at column 60, just before the date; the end of a
    // longer one is overwritten by the date.
    PutText(video, 0, "  " + std::string(title) + "  ", 1, 7, block.attribute(attr::kNormal));
    PutText(video, 0, "  " + todayText(frame.console.clock.today()) + "  ", 1, 61,
            block.attribute(attr::kNormal));
    PutText(video, 0, lineText, 22, 1, block.attribute(attr::kBackground));
    capsAndNumLock(frame.console.keyboard);
    setPair(frame, pair::kValue);
    video.locate(3, 1);
}

// A key outside 1-10 throws through the index operator. If a key is listed twice, the later text
// stays.
KeyLabels::KeyLabels(std::initializer_list<std::pair<int, std::string>> labels) {
    for (const auto& [key, text] : labels) (*this)[key] = text;
}

void KeyLabels::clear() {
    for (auto& label : labels_) label.clear();
}

KeyLabels formKeyLabels(FormKeys keys) {
    namespace glyph = platform::glyph;
    // Blanks pad the shorter texts to the label width of 7.
    KeyLabels labels{{1, std::string("CURSOR") + glyph::kArrowUp},
                     {2, std::string("CURSOR") + glyph::kArrowDown},
                     {10, " ABORT "}};
    if (keys == FormKeys::kCursorAndPages) {
        labels[3] = std::string(" PAGE") + glyph::kArrowLeft + " ";
        labels[4] = std::string(" PAGE") + glyph::kArrowRight + " ";
    }
    return labels;
}

bool KeyLabels::empty() const {
    return std::all_of(labels_.begin(), labels_.end(),
                       [](const std::string& l) { return l.empty(); });
}

// The labels come by reference because they are emptied at the end, so a screen that paints its
// key bar again must fill them again first.
void keyBar(Frame& frame, std::string_view message, KeyLabels& labels) {
    auto& video = frame.console.video;
    const auto& block = frame.block;
    // A message shorter than the one before leaves the tail of the old one standing, as the row is
    // not blanked.
    if (!message.empty()) PutText(video, 0, message, 23, 1, block.attribute(attr::kKeyNames));
    PutText(video, 0, kKeyNames, 24, 1, block.attribute(attr::kKeyNames));
    for (int key = 1; key <= 10; ++key) {
        const std::string& label = labels[key];
        // Labels start at columns 1, 9 and so on to 73. They are drawn from left to right, so the
        // part of a long label that reaches the next key's place is written over by that key's
        // label or its blanks.
        PutText(video, 0, label.empty() ? std::string(kLabelWidth, ' ') : label, 25, 8 * key - 7,
                block.attribute(attr::kEditing));
    }
    setPair(frame, pair::kNormal);
    labels.clear();
}

// Inside this function labels is a named object, so the call picks the overload taking an lvalue
// reference and does not call itself.
void keyBar(Frame& frame, std::string_view message, KeyLabels&& labels) {
    keyBar(frame, message, labels);
}

namespace {

// What a box's drawing leaves between its side lines.
enum class Inside { Blanked, Kept };

// Height and width include the lines themselves. At row 5 with height 3 the top is row 5, the
// sides row 6 and the bottom row 7. With height 1 the bottom falls on the top row and overwrites
// it.
void drawBox(platform::Video& video, std::uint8_t attribute, int row, int column, int height,
             int width, Inside inside) {
    const std::string horizontal(std::max(width, 0), glyph::kDoubleHorizontal);
    const std::string side(1, glyph::kDoubleVertical);
    const std::string middle = side + std::string(std::max(width - 2, 0), ' ') + side;
    PutText(video, 0, horizontal, row, column, attribute);
    PutText(video, 0, std::string(1, glyph::kDoubleTopLeft), row, column, attribute);
    PutText(video, 0, std::string(1, glyph::kDoubleTopRight), row, column + width - 1, attribute);
    for (int r = row + 1; r <= row + height - 2; ++r) {
        if (inside == Inside::Blanked) {
            PutText(video, 0, middle, r, column, attribute);
        } else {
            // The two sides are written separately so that the cells between them are not touched.
            PutText(video, 0, side, r, column, attribute);
            PutText(video, 0, side, r, column + width - 1, attribute);
        }
    }
    const int bottom = row + height - 1;
    PutText(video, 0, horizontal, bottom, column, attribute);
    PutText(video, 0, std::string(1, glyph::kDoubleBottomLeft), bottom, column, attribute);
    PutText(video, 0, std::string(1, glyph::kDoubleBottomRight), bottom, column + width - 1,
            attribute);
}

}  // namespace

void framedBox(Frame& frame, int row, int column, int height, int width, bool atOnce,
               bool clearInside) {
    // This has to precede the row step, which divides by the height.
    if (height < 1 || width < 1) return;
    auto& video = frame.console.video;
    const std::uint8_t attribute = frame.block.attribute(attr::kBox);
    // The box widens by a column on each side every step and gains a row at
    // top and bottom every rowStep steps, so it keeps roughly its shape while
    // it grows; the counter starts high so the first step already adds rows.
    // Halves round to even, as the PC runtime rounds.
    const int rowStep = static_cast<int>(std::nearbyint(static_cast<double>(width) / height)) + 1;
    int counter = 29;
    // The box starts at its centre with the remainder of the halving as its size, so growing by 2
    // ends exactly on the wanted measure. Height 9 at row 5 starts with r = 9 and h = 1, and four
    // growths lead to r = 5 and h = 9.
    int r = row + height / 2;
    int c = column + width / 2;
    int h = height % 2;
    int w = width % 2;
    do {
        // With the final measures set, neither growth step below applies and the loop ends after
        // one drawing.
        if (atOnce) {
            r = row;
            c = column;
            h = height;
            w = width;
        }
        if (counter >= rowStep) {
            counter = 0;
            if (r != row) {
                --r;
                h += 2;
            }
        }
        if (c != column) {
            --c;
            w += 2;
        }
        ++counter;
        drawBox(video, attribute, r, c, h, w, Inside::Blanked);
    } while (r != row || c != column);
    // A column next to each side line keeps the box's own attribute. A box at column 10 of width
    // 20 covers columns 10-29, and columns 12-27 are cleared.
    if (clearInside) clearWindow(video, r + 1, c + 2, r + h - 2, c + w - 3);
}

void boxLines(Frame& frame, int row, int column, int height, int width, int entry) {
    if (height < 1 || width < 1) return;
    drawBox(frame.console.video, frame.block.attribute(entry), row, column, height, width,
            Inside::Kept);
}

}  // namespace reelkeep::common
