#pragma once
// The hand-off block as bytes, for the trip from one program to the next.
//
// Layout: the mark "RKHB", a 16-bit version, a 32-bit length of the rest,
// then every value of the block in its order. A text is its 32-bit length and
// its bytes; a real, double or whole number its IEEE-754 or two's-complement
// bits; a list its 32-bit entry count and its entries. All numbers are
// little-endian. The entry counts are checked against the block's own, so a
// block written by a program with other list sizes is refused rather than
// read into the wrong places.

#include <stdexcept>
#include <string>
#include <string_view>

#include "common/handoff.h"

namespace reelkeep::common {

inline constexpr std::uint16_t kHandOffVersion = 1;

// Bytes that are not a hand-off block of this version; the message says what
// is wrong and where.
class HandOffFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string encodeHandOff(const HandOffBlock& block);
// Throws HandOffFormatError for anything but the bytes encodeHandOff makes.
HandOffBlock decodeHandOff(std::string_view bytes);

}  // namespace reelkeep::common
