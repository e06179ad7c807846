/*
 * Formats values by a picture, a text in which runs of "#", a "!" and pairs of backslashes are
 * fields and the rest is literal. readPicture cuts the picture into pieces; formatPicture then
 * walks them, copying literals and handing each field the next value through Filler. Numbers are
 * rounded as decimal digits in scaledDigits and laid out by appendNumber. A value of the wrong
 * kind throws std::invalid_argument, one that is not finite a platform::RunError.
 */
#include "common/picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/run_error.h"

namespace reelkeep::common {

namespace {

struct NumberField {
    int width = 0;  // every place: digits, commas and the point
    int decimals = 0;
    bool point = false;
    bool commas = false;
};

struct TextField {
    int width = 0;
    bool firstCharacterOnly = false;
};

// Literal characters are kept together, as the run of them the picture holds.
using Piece = std::variant<std::string_view, NumberField, TextField>;

// Reads the number field that starts at `at` ("#" or "." before "#").
NumberField readNumberField(std::string_view picture, std::size_t& at) {
    // For "##,###.##" this yields width 9 and 2 decimals. A comma anywhere before the point asks
    // for grouping and still counts as a place, and `at` is left on the first character after the
    // field.
    NumberField field;
    while (at < picture.size() && (picture[at] == '#' || picture[at] == ',')) {
        field.commas = field.commas || picture[at] == ',';
        ++field.width;
        ++at;
    }
    if (at < picture.size() && picture[at] == '.') {
        field.point = true;
        ++field.width;
        for (++at; at < picture.size() && picture[at] == '#'; ++at) {
            ++field.decimals;
            ++field.width;
        }
    }
    return field;
}

// Where the text field opened by a backslash at `at` closes; 0 when the
// backslash is a literal (no second one after nothing but blanks).
std::size_t closingBackslash(std::string_view picture, std::size_t at) {
    if (picture[at] != '\\') return 0;
    // The search stops at the first character that is no blank, so a letter in between makes the
    // backslash a literal. 0 can stand for none because a closing backslash is never at the start.
    const std::size_t end = picture.find_first_not_of(' ', at + 1);
    return end != std::string_view::npos && picture[end] == '\\' ? end : 0;
}

void addLiteral(std::vector<Piece>& pieces, std::string_view picture, std::size_t at) {
    auto* run = pieces.empty() ? nullptr : std::get_if<std::string_view>(&pieces.back());
    // The run grows only while its characters adjoin in the picture. In "a_#b" the skipped
    // underscore breaks the run, so "#" starts a new one that "b" then joins.
    if (run != nullptr && run->data() + run->size() == picture.data() + at) {
        *run = std::string_view(run->data(), run->size() + 1);
    } else {
        pieces.emplace_back(picture.substr(at, 1));
    }
}

std::vector<Piece> readPicture(std::string_view picture) {
    std::vector<Piece> pieces;
    std::size_t at = 0;
    while (at < picture.size()) {
        const char c = picture[at];
        const bool pointField = c == '.' && at + 1 < picture.size() && picture[at + 1] == '#';
        if (c == '#' || pointField) {
            pieces.emplace_back(readNumberField(picture, at));
        } else if (c == '!') {
            pieces.emplace_back(TextField{1, true});
            ++at;
        } else if (const std::size_t end = closingBackslash(picture, at); end != 0) {
            pieces.emplace_back(TextField{static_cast<int>(end - at + 1), false});
            at = end + 1;
        } else if (c == '_' && at + 1 < picture.size()) {
            // An underscore makes the next character literal, even "#"; as the last character it
            // stands for itself.
            addLiteral(pieces, picture, at + 1);
            at += 2;
        } else {
            addLiteral(pieces, picture, at);
            ++at;
        }
    }
    return pieces;
}

// Adds one to a text of decimal digits.
void increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The decimal digits of |value| x 10^decimals rounded to a whole number,
// halves away from zero. The value is first taken to 15 significant digits,
// so a binary fraction just below a half (2.675 held as 2.67499999...) rounds
// the way the written number does.
std::string scaledDigits(double magnitude, int decimals) {
    constexpr int kSignificant = 15;
    constexpr double kWholeLimit = 1e15;
    char buffer[64];
    // A whole number of up to 15 digits is exact at 15 significant digits:
    // its digits, then the decimals' zeros.
    if (magnitude < kWholeLimit && magnitude == std::trunc(magnitude)) {
        const char* const end =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(magnitude)).ptr;
        std::string digits(static_cast<const char*>(buffer), end);
        digits.append(static_cast<std::size_t>(decimals), '0');
        return digits;
    }
    // Trace for 2.675 and 2 decimals: the digits are 267500000000000 and the exponent 0, so places
    // is 3; the digit at index 3 is 5, and 267 is raised to 268.
    const char* const end = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                          std::chars_format::scientific, kSignificant - 1)
                                .ptr;
    std::string digits;
    const char* at = buffer;
    for (; *at != 'e'; ++at)
        if (*at != '.') digits += *at;
    int exponent = 0;
    // from_chars takes a minus sign but no plus, so a plus is stepped over.
    std::from_chars(at + (at[1] == '+' ? 2 : 1), end, exponent);
    const int places = exponent + decimals + 1;  // digits before the scaled point

    // From 15 places on no digit is left to round by, and indexing digits at places would go past
    // its end.
    if (places >= kSignificant)
        return digits + std::string(static_cast<std::size_t>(places - kSignificant), '0');
    if (places < 0) return "0";
    const bool roundUp = digits[static_cast<std::size_t>(places)] >= '5';
    digits.resize(static_cast<std::size_t>(places));
    // With no places left the value can still round up: 0.06 with one decimal becomes "0" and then
    // "1", meaning 0.1.
    if (digits.empty()) digits = "0";
    if (roundUp) increment(digits);
    return digits;
}

// Puts the number into the field, at the end of `out`.
void appendNumber(std::string& out, const NumberField& field, double value) {
    if (!std::isfinite(value)) throw platform::RunError(platform::kOverflow, 0);
    const std::string digits = scaledDigits(std::fabs(value), field.decimals);
    // The digits are one whole number, the last `decimals` of them behind the point. For 1234.5 in
    // "##,###.##" they are 123450: 4 whole digits, 1 comma and 3 characters of fraction make a
    // length of 8, so one blank goes before 1,234.50.
    const std::size_t first = digits.find_first_not_of('0');
    const bool zero = first == std::string::npos;
    const std::string_view significant =
        zero ? std::string_view() : std::string_view(digits).substr(first);
    const auto decimals = static_cast<std::size_t>(field.decimals);
    const auto width = static_cast<std::size_t>(field.width);
    const std::size_t wholeDigits =
        significant.size() > decimals ? significant.size() - decimals : 0;
    // A negative number that rounds to zero shows no minus.
    const bool negative = value < 0 && !zero;
    const std::size_t commas = field.commas && wholeDigits > 0 ? (wholeDigits - 1) / 3 : 0;
    const std::size_t fraction = field.point ? 1 + decimals : 0;

    std::size_t length =
        (negative ? 1 : 0) + std::max<std::size_t>(wholeDigits + commas, 1) + fraction;
    // A number below 1 gives up its "0" before it gives up the field.
    const bool zeroBeforePoint = wholeDigits == 0 && !(field.point && length > width);
    // 0.5 in ".##" would need 4 characters in 3 places, so it is written as .50.
    if (wholeDigits == 0 && !zeroBeforePoint) --length;
    // A number too long is marked, not cut: 12345 in "###" comes out as %12345 and takes more room
    // than the field.
    if (length > width) {
        out += '%';
    } else {
        out.append(width - length, ' ');
    }
    if (negative) out += '-';
    if (zeroBeforePoint) out += '0';
    for (std::size_t i = 0; i < wholeDigits; ++i) {
        if (field.commas && i > 0 && (wholeDigits - i) % 3 == 0) out += ',';
        out += significant[i];
    }
    if (!field.point) return;
    out += '.';
    // Stripping the leading zeros also took those right after the point: 0.05 has only the digit 5
    // left, so one zero is put back.
    out.append(decimals - (significant.size() - wholeDigits), '0');
    out += significant.substr(wholeDigits);
}

void appendText(std::string& out, const TextField& field, std::string_view text) {
    const std::string_view cut = text.substr(0, static_cast<std::size_t>(field.width));
    out += cut;
    out.append(static_cast<std::size_t>(field.width) - cut.size(), ' ');
}

// The value of a single-precision number at the seven significant digits
// it holds.
double sevenDigits(float value) {
    if (!std::isfinite(value)) return value;
    char buffer[32];
    // 2.675 as a float widens to about 2.67499995, which would round to 2.67; through seven digits
    // it becomes 2.675 and rounds to 2.68.
    const char* const end =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                      std::chars_format::scientific, 6)
            .ptr;
    double seven = 0;
    std::from_chars(buffer, end, seven);
    return seven;
}

struct Filler {
    std::string& out;
    const PictureValue& value;

    void operator()(std::string_view literal) const { out += literal; }
    void operator()(const NumberField& field) const {
        if (const float* single = std::get_if<float>(&value)) {
            appendNumber(out, field, sevenDigits(*single));
            return;
        }
        const double* number = std::get_if<double>(&value);
        if (number == nullptr) throw std::invalid_argument("a text for a number field");
        appendNumber(out, field, *number);
    }
    void operator()(const TextField& field) const {
        const std::string_view* text = std::get_if<std::string_view>(&value);
        if (text == nullptr) throw std::invalid_argument("a number for a text field");
        appendText(out, field, *text);
    }
};

bool isField(const Piece& piece) {
    return !std::holds_alternative<std::string_view>(piece);
}

}  // namespace

std::string formatPicture(std::string_view picture, std::span<const PictureValue> values) {
    const std::vector<Piece> pieces = readPicture(picture);
    std::string out;
    bool hasFields = false;
    for (const Piece& piece : pieces) hasFields = hasFields || isField(piece);
    // Without fields the loop below would never use up a value and so never end, hence this
    // separate path.
    if (!hasFields) {
        if (!values.empty()) throw std::invalid_argument("values for a picture without fields");
        for (const Piece& piece : pieces) out += std::get<std::string_view>(piece);
        return out;
    }

    std::size_t next = 0;
    // The picture starts over while values remain: "# " with 1, 2 and 3 gives "1 2 3 ".
    do {
        for (const Piece& piece : pieces) {
            if (!isField(piece)) {
                out += std::get<std::string_view>(piece);
                continue;
            }
            // Output stops at the first field without a value, after the literals before it: "#-#"
            // with only 1 gives "1-".
            if (next == values.size()) return out;
            std::visit(Filler{out, values[next++]}, piece);
        }
    } while (next < values.size());
    return out;
}

std::string formatPicture(std::string_view picture, std::initializer_list<PictureValue> values) {
    return formatPicture(picture, std::span<const PictureValue>(values.begin(), values.size()));
}

}  // namespace reelkeep::common
