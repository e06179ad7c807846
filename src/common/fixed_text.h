#pragma once
// Texts laid out in fixed columns, as the screens and printouts of both
// programs line them up.

#include <cstddef>
#include <string>
#include <string_view>

#include "data/record_layout.h"

namespace reelkeep::common {

// Left-justified: cut or padded with blanks to the width.
inline std::string leftIn(std::string_view text, std::size_t width) {
    std::string fitted(text.substr(0, width));
    fitted.resize(width, ' ');
    return fitted;
}

// Right-justified in the width; a longer text is kept whole.
inline std::string rightIn(std::string_view text, std::size_t width) {
    if (text.size() >= width) return std::string(text);
    return std::string(width - text.size(), ' ') + std::string(text);
}

// Without its trailing blanks, as a record field is read.
inline std::string_view trimmed(std::string_view text) {
    return data::field_text::trimmed(text);
}

// Empty or nothing but blanks.
inline bool blank(std::string_view text) {
    return trimmed(text).empty();
}

// Part of a text that may be shorter than asked for (a damaged or short
// field): what there is of characters first..first+count-1, counted from 1.
inline std::string_view part(std::string_view text, std::size_t first, std::size_t count) {
    if (first < 1 || first > text.size()) return {};
    return text.substr(first - 1, count);
}

}  // namespace reelkeep::common
