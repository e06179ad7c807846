#include "common/picture.h"

#include <charconv>
#include <cmath>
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

using Piece = std::variant<char, NumberField, TextField>;

// Reads the number field that starts at `at` ("#" or "." before "#").
NumberField readNumberField(std::string_view picture, std::size_t& at) {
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
    const std::size_t end = picture.find_first_not_of(' ', at + 1);
    return end != std::string_view::npos && picture[end] == '\\' ? end : 0;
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
            pieces.emplace_back(picture[at + 1]);
            at += 2;
        } else {
            pieces.emplace_back(c);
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
    char buffer[64];
    const char* const end = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                          std::chars_format::scientific, kSignificant - 1)
                                .ptr;
    std::string digits;
    const char* at = buffer;
    for (; *at != 'e'; ++at)
        if (*at != '.') digits += *at;
    int exponent = 0;
    std::from_chars(at + (at[1] == '+' ? 2 : 1), end, exponent);
    const int places = exponent + decimals + 1;  // digits before the scaled point

    if (places >= kSignificant)
        return digits + std::string(static_cast<std::size_t>(places - kSignificant), '0');
    if (places < 0) return "0";
    const bool roundUp = digits[static_cast<std::size_t>(places)] >= '5';
    digits.resize(static_cast<std::size_t>(places));
    if (digits.empty()) digits = "0";
    if (roundUp) increment(digits);
    return digits;
}

std::string withCommas(const std::string& digits) {
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string formatNumber(const NumberField& field, double value) {
    if (!std::isfinite(value)) throw platform::RunError(platform::kOverflow, 0);
    std::string digits = scaledDigits(std::fabs(value), field.decimals);
    const std::size_t first = digits.find_first_not_of('0');
    const bool zero = first == std::string::npos;
    digits.erase(0, zero ? digits.size() : first);
    if (digits.size() < static_cast<std::size_t>(field.decimals))
        digits.insert(0, static_cast<std::size_t>(field.decimals) - digits.size(), '0');

    const std::size_t split = digits.size() - static_cast<std::size_t>(field.decimals);
    std::string whole = digits.substr(0, split);
    if (field.commas) whole = withCommas(whole);
    const std::string sign = value < 0 && !zero ? "-" : "";
    std::string fraction = field.point ? "." + digits.substr(split) : "";

    std::string text = sign + (whole.empty() ? "0" : whole) + fraction;
    // A number below 1 gives up its "0" before it gives up the field.
    if (whole.empty() && field.point && text.size() > static_cast<std::size_t>(field.width))
        text = sign + fraction;
    if (text.size() > static_cast<std::size_t>(field.width)) return "%" + text;
    return std::string(static_cast<std::size_t>(field.width) - text.size(), ' ') + text;
}

std::string formatText(const TextField& field, std::string_view text) {
    std::string cut(text.substr(0, static_cast<std::size_t>(field.width)));
    cut.resize(static_cast<std::size_t>(field.width), ' ');
    return cut;
}

// The value of a single-precision number at the seven significant digits
// it holds.
double sevenDigits(float value) {
    if (!std::isfinite(value)) return value;
    char buffer[32];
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

    void operator()(char c) const { out += c; }
    void operator()(const NumberField& field) const {
        if (const float* single = std::get_if<float>(&value)) {
            out += formatNumber(field, sevenDigits(*single));
            return;
        }
        const double* number = std::get_if<double>(&value);
        if (number == nullptr) throw std::invalid_argument("a text for a number field");
        out += formatNumber(field, *number);
    }
    void operator()(const TextField& field) const {
        const std::string_view* text = std::get_if<std::string_view>(&value);
        if (text == nullptr) throw std::invalid_argument("a number for a text field");
        out += formatText(field, *text);
    }
};

bool isField(const Piece& piece) {
    return !std::holds_alternative<char>(piece);
}

}  // namespace

std::string formatPicture(std::string_view picture, std::span<const PictureValue> values) {
    const std::vector<Piece> pieces = readPicture(picture);
    std::string out;
    bool hasFields = false;
    for (const Piece& piece : pieces) hasFields = hasFields || isField(piece);
    if (!hasFields) {
        if (!values.empty()) throw std::invalid_argument("values for a picture without fields");
        for (const Piece& piece : pieces) out += std::get<char>(piece);
        return out;
    }

    std::size_t next = 0;
    do {
        for (const Piece& piece : pieces) {
            if (!isField(piece)) {
                out += std::get<char>(piece);
                continue;
            }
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
