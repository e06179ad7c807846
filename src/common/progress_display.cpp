/*
 * Draws the box, track and scale once, then moves a pointer along the track as advance() is
 * called; scale_ turns a count into bar cells and bar_ holds the cells drawn so far.
 */
#include "common/progress_display.h"

#include <string>

#include "common/screen.h"
#include "data/number_text.h"
#include "platform/glyphs.h"

namespace reelkeep::common {

namespace {

namespace glyph = platform::glyph;

constexpr int kLabelRow = 14;
constexpr int kTrackRow = kLabelRow + 1;  // the track's box: three rows
constexpr int kBarRow = kLabelRow + 2;
constexpr int kScaleRow = kLabelRow + 4;
constexpr int kTrackColumn = 4;  // the box's left side
// One cell more than the bar, for the pointer that runs ahead of it.
constexpr int kTrackCells = 71;
constexpr int kBarCells = 70;
constexpr int kCountColumn = 56;

std::string scaleText() {
    std::string text(9, ' ');
    // Seven characters a step match a tenth of the 70 bar cells: "10%" in columns 10 to 12 is
    // centred under cell 7, at column 11.
    for (int percent = 10; percent <= 100; percent += 10) text += std::to_string(percent) + "%    ";
    return text;
}

}  // namespace

ProgressDisplay::ProgressDisplay(Frame& frame, std::string_view label, long maximum)
    : frame_(frame),
      scale_(static_cast<float>(kBarCells) / static_cast<float>(maximum > 0 ? maximum : 1)) {
    using pair::kKeyNames;
    write(frame, kLabelRow, 1, "    - - - " + std::string(label) + " - - - ", kKeyNames);
    write(frame, kLabelRow, 47,
          "Current:           Max:" +
              data::signedNumberText(static_cast<double>(maximum > 0 ? maximum : 1)) + "   ",
          kKeyNames);
    boxLines(frame, kTrackRow, kTrackColumn, 3, kTrackCells + 2, attr::kBackground);
    put(frame, kBarRow, kTrackColumn + 1, std::string(kTrackCells, glyph::kMiddleDot),
        attr::kBackground);
    write(frame, kScaleRow, 1, scaleText(), kKeyNames);
}

bool ProgressDisplay::advance(long count) {
    // With a maximum of 140 the scale is 0.5: count 1 moves the bar (0.5 > 0), count 2 does not (1
    // > 1), count 3 does.
    if (!(static_cast<float>(count) * scale_ > static_cast<float>(bar_))) return false;
    ++bar_;
    // The new bar cell replaces the old pointer, and the pointer lands one column further on.
    put(frame_, kBarRow, bar_ + kTrackColumn,
        std::string{glyph::kDoubleHorizontal, glyph::kPointerRight}, attr::kEditing);
    put(frame_, kLabelRow, kCountColumn, data::numberText(static_cast<double>(count)),
        attr::kKeyNames);
    return true;
}

}  // namespace reelkeep::common
