#pragma once
// Typed entries and short fields are read by the value of their numeric
// prefix, as the suite's programs read them: leading blanks, a sign, digits
// and one decimal point, up to the first character that cannot belong to the
// number. "12AB" is 12, ".5" is 0.5, and a text without digits is 0, so an
// empty or damaged field still gives a number to work with.

#include <string_view>

namespace reelkeep::common {

bool isDigit(char c);

double numericValue(std::string_view text);

}  // namespace reelkeep::common
