#include "data/number_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include "platform/run_error.h"

namespace reelkeep::data {

namespace {

// Copies the digits starting at `at` into `out`, returning the position after them.
std::size_t takeDigits(std::string_view text, std::size_t at, std::string& out) {
    while (at < text.size() && isDigit(text[at])) out += text[at++];
    return at;
}

// The powers of ten a double holds exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestPower = 22;

struct Digits {
    std::string_view digits;  // d1 d2 ... without trailing zeros; value = d1.d2... x 10^exponent
    int exponent;
};

// Splits scientific text "d.ddde+XX" (from to_chars) into digits and
// exponent. The digits are put together in the text itself, the first one
// moved onto the point, and stay valid while the text does.
Digits splitScientific(char* text, std::size_t length) {
    const std::string_view scientific(text, length);
    const std::size_t mark = scientific.find('e');
    std::size_t first = 0;
    if (mark > 1) {
        text[1] = text[0];
        first = 1;
    }
    std::size_t end = mark;
    while (end - first > 1 && text[end - 1] == '0') --end;
    Digits d{std::string_view(text + first, end - first), 0};
    const std::size_t at = mark + 1 + (scientific[mark + 1] == '+' ? 1 : 0);
    std::from_chars(text + at, text + length, d.exponent);
    return d;
}

// A value below 2^52 rounded to the nearest whole number, a half to the
// even one, as nearbyint rounds it: adding 2^52 leaves no fraction bits, and
// the hardware rounds that addition so.
double nearestEven(double value) {
    constexpr double kNoFractionBits = 0x1p52;
    const double shifted = value + kNoFractionBits;
    return shifted - kNoFractionBits;
}

// The seven significant digits of a positive single-precision value (held
// exactly in the double), rounded as "%.6e" rounds them, a half to the even
// neighbour: the value scaled by an exact power of ten in one rounding, the
// exact error of that rounding (a fused multiply-add) settling the halves.
// Nothing where the power of ten would not be exact.
std::optional<Digits> singleDigits(double value, std::span<char, 64> buffer) {
    constexpr double kLowest = 1e6;
    constexpr double kHighest = 1e7;
    // The binary exponent as frexp gives it, from the value's bits: a
    // single-precision value is never a subnormal double.
    constexpr int kExponentBias = 1022;
    const int binaryExponent =
        static_cast<int>((std::bit_cast<std::uint64_t>(value) >> 52) & 0x7FF) - kExponentBias;
    // At most one below the decimal exponent; the checks below put it right.
    // 78913 / 2^18 is log10(2) closely enough for every exponent a double has.
    constexpr int kLog10Of2Scaled = 78913;
    constexpr int kLog10Of2Shift = 18;
    int exponent = ((binaryExponent - 1) * kLog10Of2Scaled) >> kLog10Of2Shift;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int scale = 6 - exponent;
        if (scale > kLargestPower || scale < -kLargestPower) return std::nullopt;
        const double power = kPowersOfTen[std::abs(scale)];
        // The exact seven-digit value lies above `scaled` when `error` is
        // positive, below it when negative.
        const double scaled = scale >= 0 ? value * power : value / power;
        const double error =
            scale >= 0 ? std::fma(value, power, -scaled) : std::fma(-scaled, power, value);
        if (scaled < kLowest || (scaled == kLowest && error < 0)) {
            --exponent;
            continue;
        }
        if (scaled > kHighest || (scaled == kHighest && error >= 0)) {
            ++exponent;
            continue;
        }
        double digits = nearestEven(scaled);
        const double half = scaled - digits;
        if (half == 0.5 && error > 0) digits += 1;
        if (half == -0.5 && error < 0) digits -= 1;
        if (digits == kHighest) {
            digits = kLowest;
            ++exponent;
        }
        char* const end = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                        static_cast<std::int64_t>(digits))
                              .ptr;
        std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
        while (text.size() > 1 && text.back() == '0') text.remove_suffix(1);
        return Digits{text, exponent};
    }
    return std::nullopt;
}

// The digits of a positive value: the shortest that read back as the value
// when they fit in `places`, else the value rounded to `places` digits. They
// are written into the buffer.
Digits significantDigits(double value, int places, std::span<char, 64> buffer) {
    char* const begin = buffer.data();
    char* const end = begin + buffer.size();
    if (places > 7) {
        const auto result = std::to_chars(begin, end, value, std::chars_format::scientific);
        const Digits shortest =
            splitScientific(begin, static_cast<std::size_t>(result.ptr - begin));
        if (static_cast<int>(shortest.digits.size()) <= places) return shortest;
    }
    if (places == 7) {
        if (const auto digits = singleDigits(value, buffer)) return *digits;
    }
    // Rounded as printf's "%.*e" rounds, without the cost of printf.
    const auto rounded =
        std::to_chars(begin, end, value, std::chars_format::scientific, places - 1);
    return splitScientific(begin, static_cast<std::size_t>(rounded.ptr - begin));
}

// A whole number that the precision holds exactly (below 10^7 in single
// precision, 2^53 in double) is written as its digits, which is what the
// general writing gives for it.
bool wholeDigitsFit(double value, bool single) {
    constexpr double kSingleLimit = 1e7;
    constexpr double kDoubleLimit = 9007199254740992.0;
    return std::fabs(value) < (single ? kSingleLimit : kDoubleLimit) && value == std::trunc(value);
}

}  // namespace

namespace {

bool isExponentLetter(char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// The value of an unsigned number text that has few enough digits and a
// small enough exponent: its digits as a whole number (exact in a double)
// scaled by one exact power of ten, a single rounding and so the value the
// general conversion gives. Nothing for any other text.
std::optional<double> exactlyScaled(std::string_view text) {
    constexpr int kMostDigits = 15;  // leading zeros included
    constexpr int kExponentLimit = 1000;
    const char* at = text.data();
    const char* const end = at + text.size();
    std::int64_t digits = 0;
    int places = 0;
    int scale = 0;
    const auto takeDigits = [&](bool fraction) {
        for (; at != end && isDigit(*at); ++at) {
            if (++places > kMostDigits) return false;
            digits = digits * 10 + (*at - '0');
            if (fraction) --scale;
        }
        return true;
    };
    if (!takeDigits(false)) return std::nullopt;
    if (at != end && *at == '.') {
        ++at;
        if (!takeDigits(true)) return std::nullopt;
    }
    if (at != end && isExponentLetter(*at)) {
        const char* from = at + 1;
        const bool negative = from != end && *from == '-';
        if (from != end && (*from == '+' || *from == '-')) ++from;
        int exponent = 0;
        for (at = from; at != end && isDigit(*at) && exponent < kExponentLimit; ++at)
            exponent = exponent * 10 + (*at - '0');
        scale += negative ? -exponent : exponent;
    }
    if (digits == 0) return 0.0;
    if (scale < -kLargestPower || scale > kLargestPower) return std::nullopt;
    const auto whole = static_cast<double>(digits);
    return scale < 0 ? whole / kPowersOfTen[-scale] : whole * kPowersOfTen[scale];
}

// The value of an unsigned number text by the general conversion.
double converted(std::string_view text) {
    // The accepted prefix is rebuilt in the form from_chars reads.
    std::string number;
    std::size_t at = takeDigits(text, 0, number);
    if (at < text.size() && text[at] == '.') {
        number += '.';
        at = takeDigits(text, at + 1, number);
    }
    if (at < text.size() && isExponentLetter(text[at])) {
        std::size_t exponentAt = at + 1;
        std::string exponent = "e";
        if (exponentAt < text.size() && (text[exponentAt] == '+' || text[exponentAt] == '-')) {
            exponent += text[exponentAt++];
        }
        // An exponent letter without digits is where the number stops.
        if (takeDigits(text, exponentAt, exponent) > exponentAt) number += exponent;
    }

    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone when it does not fit: tell a
        // too-large value from one too small to be anything but zero.
        const double probe = std::strtod(number.c_str(), nullptr);
        value = std::isinf(probe) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

bool hasMantissaDigit(std::string_view text) {
    const std::size_t at = text.starts_with('.') ? 1 : 0;
    return at < text.size() && isDigit(text[at]);
}

}  // namespace

double readNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    const std::string_view magnitude = text.substr(at);
    if (!hasMantissaDigit(magnitude)) return 0;
    const std::optional<double> quick = exactlyScaled(magnitude);
    const double value = quick ? *quick : converted(magnitude);
    return negative ? -value : value;
}

std::int64_t readWhole(std::string_view text) {
    constexpr double kLimit = 1e15;
    const double value = std::nearbyint(readNumber(text));
    if (value > kLimit) return static_cast<std::int64_t>(kLimit);
    if (value < -kLimit) return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(value);
}

namespace {

// Puts number texts together in a caller's buffer, which always has room.
class TextWriter {
  public:
    explicit TextWriter(std::span<char, kLongestNumberText> out) : out_(out.data()) {}

    void put(char c) { out_[length_++] = c; }
    void put(std::string_view text) {
        std::copy(text.begin(), text.end(), out_ + length_);
        length_ += text.size();
    }
    void put(std::size_t count, char c) {
        std::fill_n(out_ + length_, count, c);
        length_ += count;
    }
    std::size_t length() const { return length_; }

  private:
    char* out_;
    std::size_t length_ = 0;
};

}  // namespace

std::size_t writeNumberText(double value, Precision precision,
                            std::span<char, kLongestNumberText> out) {
    const bool single = precision == Precision::kSingle;
    if (single) value = static_cast<float>(value);
    if (!std::isfinite(value)) throw platform::RunError(platform::kOverflow, 0);
    TextWriter text(out);
    if (value == 0) {
        text.put('0');
        return text.length();
    }
    if (wholeDigitsFit(value, single)) {
        return static_cast<std::size_t>(
            std::to_chars(out.data(), out.data() + out.size(), static_cast<std::int64_t>(value))
                .ptr -
            out.data());
    }

    const int places = single ? 7 : 16;
    char buffer[64];
    const auto [digits, exponent] = significantDigits(std::fabs(value), places, buffer);

    if (value < 0) text.put('-');
    const int digitCount = static_cast<int>(digits.size());
    const int pointAt = exponent + 1;  // digits before the decimal point
    if (pointAt > 0 && pointAt <= places) {
        if (pointAt >= digitCount) {
            text.put(digits);
            text.put(static_cast<std::size_t>(pointAt - digitCount), '0');
        } else {
            text.put(digits.substr(0, static_cast<std::size_t>(pointAt)));
            text.put('.');
            text.put(digits.substr(static_cast<std::size_t>(pointAt)));
        }
    } else if (pointAt <= 0 && digitCount - pointAt <= places) {
        text.put('.');
        text.put(static_cast<std::size_t>(-pointAt), '0');
        text.put(digits);
    } else {
        text.put(digits[0]);
        if (digitCount > 1) {
            text.put('.');
            text.put(digits.substr(1));
        }
        text.put(single ? 'E' : 'D');
        text.put(exponent < 0 ? '-' : '+');
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) text.put('0');
        char exponentDigits[4];
        const char* const last =
            std::to_chars(exponentDigits, exponentDigits + sizeof exponentDigits, magnitude).ptr;
        text.put(std::string_view(exponentDigits, static_cast<std::size_t>(last - exponentDigits)));
    }
    return text.length();
}

std::string numberText(double value, Precision precision) {
    char text[kLongestNumberText];
    return std::string(text, writeNumberText(value, precision, text));
}

std::string signedNumberText(double value, Precision precision) {
    std::string text = numberText(value, precision);
    if (text[0] != '-') text.insert(text.begin(), ' ');
    return text;
}

}  // namespace reelkeep::data
