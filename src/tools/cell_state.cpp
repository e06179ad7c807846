/*
 * Judges a customer cell by three marks in record A (city, last name, main card holder) and tests
 * record B byte by byte.
 */
#include "tools/cell_state.h"

namespace reelkeep::tools {

CellState stateOf(const data::CustomerRecordA& a) {
    const bool city = data::cityMarksEmpty(a);
    const bool name = data::lastNameMarksEmpty(a);
    const bool holder = data::cardHolderMarksEmpty(a);
    if (city && name && holder) return CellState::kEmpty;
    // Asked before a partial set of marks, so kHalfEmpty is given only to cells that are not live.
    if (data::isLive(a)) return CellState::kLive;
    if (!city && !name && !holder) return CellState::kBlank;
    return CellState::kHalfEmpty;
}

bool allEmptyMarks(const data::CustomerRecordB& b) {
    return data::field_text::allOf(std::string_view(b.bytes().data(), b.bytes().size()),
                                   data::kEmptyMark);
}

}  // namespace reelkeep::tools
