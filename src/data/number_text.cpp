#include "data/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/run_error.h"

namespace reelkeep::data {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

namespace {

// Copies the digits starting at `at` into `out`, returning the position after them.
std::size_t takeDigits(std::string_view text, std::size_t at, std::string& out) {
    while (at < text.size() && isDigit(text[at])) out += text[at++];
    return at;
}

struct Digits {
    std::string digits;  // d1 d2 ... without trailing zeros; value = d1.d2... x 10^exponent
    int exponent;
};

// Splits scientific text "d.ddde+XX" (from to_chars or printf) into digits and exponent.
Digits splitScientific(std::string_view scientific) {
    const std::size_t mark = scientific.find('e');
    Digits d{std::string(1, scientific[0]), 0};
    if (mark > 1) d.digits += scientific.substr(2, mark - 2);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    const std::size_t at = mark + 1 + (scientific[mark + 1] == '+' ? 1 : 0);
    std::from_chars(scientific.data() + at, scientific.data() + scientific.size(), d.exponent);
    return d;
}

// The digits of a positive value: the shortest that read back as the value
// when they fit in `places`, else the value rounded to `places` digits.
Digits significantDigits(double value, int places) {
    char buffer[64];
    if (places > 7) {
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        Digits shortest = splitScientific(
            std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
        if (static_cast<int>(shortest.digits.size()) <= places) return shortest;
    }
    // Rounded as printf's "%.*e" rounds, without the cost of printf.
    const auto rounded = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::scientific, places - 1);
    return splitScientific(
        std::string_view(buffer, static_cast<std::size_t>(rounded.ptr - buffer)));
}

}  // namespace

double readNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';

    // A whole number of up to 15 digits, what most fields hold, is exact in
    // a double and read here without a conversion.
    std::size_t digitsEnd = at;
    while (digitsEnd < text.size() && isDigit(text[digitsEnd])) ++digitsEnd;
    const bool fractionOrExponent =
        digitsEnd < text.size() &&
        std::string_view(".EeDd").find(text[digitsEnd]) != std::string_view::npos;
    if (digitsEnd > at && digitsEnd - at <= 15 && !fractionOrExponent) {
        double whole = 0;
        for (std::size_t i = at; i < digitsEnd; ++i) whole = whole * 10 + (text[i] - '0');
        return negative ? -whole : whole;
    }

    // The accepted prefix is rebuilt in the form from_chars reads.
    std::string number;
    at = takeDigits(text, at, number);
    std::size_t mantissaDigits = number.size();
    if (at < text.size() && text[at] == '.') {
        number += '.';
        const std::size_t before = number.size();
        at = takeDigits(text, at + 1, number);
        mantissaDigits += number.size() - before;
    }
    if (mantissaDigits == 0) return 0;
    if (at < text.size() &&
        (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' || text[at] == 'd')) {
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
    return negative ? -value : value;
}

std::int64_t readWhole(std::string_view text) {
    constexpr double kLimit = 1e15;
    const double value = std::nearbyint(readNumber(text));
    if (value > kLimit) return static_cast<std::int64_t>(kLimit);
    if (value < -kLimit) return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(value);
}

std::string numberText(double value, Precision precision) {
    const bool single = precision == Precision::kSingle;
    if (single) value = static_cast<float>(value);
    if (!std::isfinite(value)) throw platform::RunError(platform::kOverflow, 0);
    if (value == 0) return "0";

    const int places = single ? 7 : 16;
    auto [digits, exponent] = significantDigits(std::fabs(value), places);

    std::string text = value < 0 ? "-" : "";
    const int digitCount = static_cast<int>(digits.size());
    const int pointAt = exponent + 1;  // digits before the decimal point
    if (pointAt > 0 && pointAt <= places) {
        if (pointAt >= digitCount) {
            text += digits;
            text.append(static_cast<std::size_t>(pointAt - digitCount), '0');
        } else {
            text += digits.substr(0, static_cast<std::size_t>(pointAt));
            text += '.';
            text += digits.substr(static_cast<std::size_t>(pointAt));
        }
    } else if (pointAt <= 0 && digitCount - pointAt <= places) {
        text += '.';
        text.append(static_cast<std::size_t>(-pointAt), '0');
        text += digits;
    } else {
        text += digits[0];
        if (digitCount > 1) {
            text += '.';
            text += digits.substr(1);
        }
        text += single ? 'E' : 'D';
        text += exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) text += '0';
        text += std::to_string(magnitude);
    }
    return text;
}

std::string signedNumberText(double value, Precision precision) {
    std::string text = numberText(value, precision);
    if (text[0] != '-') text.insert(text.begin(), ' ');
    return text;
}

}  // namespace reelkeep::data
