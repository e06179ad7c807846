/*
 * Writes, updates and blanks the sort's message and its count by fixed positions in one screen
 * row.
 */
#include "stats/progress.h"

#include <string>

#include "common/picture.h"
#include "common/screen.h"

namespace reelkeep::stats {

namespace {

constexpr int kSortRow = 23;

}  // namespace

void showSorting(common::Frame& frame) {
    common::write(frame, kSortRow, 1, "WAIT FOR SORTING  ", common::pair::kCursor);
    common::setPair(frame, common::pair::kNormal);
}

void showSortRemaining(common::Frame& frame, long remaining) {
    // Four places, columns 18 to 21, starting on the message's last blank.
    common::write(frame, kSortRow, 18,
                  common::formatPicture("####", {static_cast<double>(remaining)}),
                  common::pair::kNormal);
}

void clearSorting(common::Frame& frame) {
    // Covers columns 1 to 21, message and number.
    common::write(frame, kSortRow, 1, std::string(21, ' '), common::pair::kNormal);
}

}  // namespace reelkeep::stats
