#pragma once
// Numbers as the suite stores and shows them: every number in a record, a
// message or a file name is text. Reading takes the numeric prefix of a text,
// the way the PC runtime does, so padded fields, typed entries and texts with
// trailing junk all read by their value; writing gives the runtime's shortest
// number text, so files written here match what the other programs write.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace reelkeep::data {

// Only the ten ASCII digits (whatever the locale, and safe for any byte).
inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of the numeric prefix of a text: leading blanks skipped, then an
// optional sign, digits with an optional decimal point, and an optional
// exponent ("1.5E+07"; "D" is accepted as the exponent letter too). Reading
// stops at the first character that cannot belong to a number; a text with
// no digits before that point reads as 0. A value too large for a double
// reads as an infinity of its sign.
double readNumber(std::string_view text);

// readNumber rounded to a whole number (halves to even, as the runtime's
// whole-number conversion does), kept within +-1e15 so that a damaged field
// can never overflow a caller's record arithmetic.
std::int64_t readWhole(std::string_view text);

// The precision a number text is written with: single precision ("reals",
// counters and amounts) keeps 7 significant digits and writes its exponent
// with "E"; double precision (day numbers, report intermediates) keeps 16 and
// writes it with "D".
enum class Precision { kSingle, kDouble };

// The shortest number text without a leading blank, as used in record
// fields, messages, titles and file names: "27", "-3.5", ".25", "1.5E+07".
// Fixed notation is used while it needs no more digit places than the
// precision keeps (so 1234567 and .0001 stay fixed, 12345678 and 1/300 do
// not). A value that is not finite, or too large for single precision when
// single precision is asked for, is the runtime's overflow failure
// (platform::RunError with code 6).
std::string numberText(double value, Precision precision = Precision::kSingle);

// The longest text numberText gives ("-1.234567890123456D+308").
inline constexpr std::size_t kLongestNumberText = 24;
// numberText written into `out`, for a caller that puts the text in place;
// gives the text's length.
std::size_t writeNumberText(double value, Precision precision,
                            std::span<char, kLongestNumberText> out);

// The same with the sign place in front: a blank for zero and positive
// values, "-" for negative ones (" 27", "-3.5").
std::string signedNumberText(double value, Precision precision = Precision::kSingle);

}  // namespace reelkeep::data
