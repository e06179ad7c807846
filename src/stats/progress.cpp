#include "stats/progress.h"

#include <string>

#include "common/picture.h"
#include "common/screen.h"
#include "data/number_text.h"
#include "platform/glyphs.h"

namespace reelkeep::stats {

namespace {

namespace glyph = platform::glyph;

constexpr int kLabelRow = 14;
constexpr int kTrackRow = kLabelRow + 1;  // the track's box: three rows
constexpr int kBarRow = kLabelRow + 2;
constexpr int kScaleRow = kLabelRow + 4;
constexpr int kTrackColumn = 4;  // the box's left side
constexpr int kTrackCells = 71;
constexpr int kBarCells = 70;
constexpr int kCountColumn = 56;
constexpr int kSortRow = 23;

std::string scaleText() {
    std::string text(9, ' ');
    for (int percent = 10; percent <= 100; percent += 10) text += std::to_string(percent) + "%    ";
    return text;
}

}  // namespace

ProgressDisplay::ProgressDisplay(common::Frame& frame, std::string_view label, long maximum)
    : frame_(frame),
      scale_(static_cast<float>(kBarCells) / static_cast<float>(maximum > 0 ? maximum : 1)) {
    using common::pair::kKeyNames;
    common::write(frame, kLabelRow, 1, "    - - - " + std::string(label) + " - - - ", kKeyNames);
    common::write(frame, kLabelRow, 47,
                  "Current:           Max:" +
                      data::signedNumberText(static_cast<double>(maximum > 0 ? maximum : 1)) +
                      "   ",
                  kKeyNames);
    common::boxLines(frame, kTrackRow, kTrackColumn, 3, kTrackCells + 2, common::attr::kBackground);
    common::put(frame, kBarRow, kTrackColumn + 1, std::string(kTrackCells, glyph::kMiddleDot),
                common::attr::kBackground);
    common::write(frame, kScaleRow, 1, scaleText(), kKeyNames);
}

void ProgressDisplay::advance(long count) {
    if (!(static_cast<float>(count) * scale_ > static_cast<float>(bar_))) return;
    ++bar_;
    common::put(frame_, kBarRow, bar_ + kTrackColumn,
                std::string{glyph::kDoubleHorizontal, glyph::kPointerRight},
                common::attr::kEditing);
    common::put(frame_, kLabelRow, kCountColumn, data::numberText(static_cast<double>(count)),
                common::attr::kKeyNames);
}

void showSorting(common::Frame& frame) {
    common::write(frame, kSortRow, 1, "WAIT FOR SORTING  ", common::pair::kCursor);
    common::setPair(frame, common::pair::kNormal);
}

void showSortRemaining(common::Frame& frame, long remaining) {
    common::write(frame, kSortRow, 18,
                  common::formatPicture("####", {static_cast<double>(remaining)}),
                  common::pair::kNormal);
}

void clearSorting(common::Frame& frame) {
    common::write(frame, kSortRow, 1, std::string(21, ' '), common::pair::kNormal);
}

}  // namespace reelkeep::stats
