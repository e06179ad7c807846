/*
 * Reads a number from the front of a text in one pass, each loop going on where the last one
 * stopped.
 */
#include "common/number_value.h"

namespace reelkeep::common {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

double numericValue(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    double value = 0;
    while (at < text.size() && isDigit(text[at])) value = value * 10 + (text[at++] - '0');
    if (at < text.size() && text[at] == '.') {
        // The weight of the next decimal: in "2.75" the 7 adds 0.7 and the 5 adds 0.05.
        double scale = 0.1;
        for (++at; at < text.size() && isDigit(text[at]); ++at, scale /= 10)
            value += (text[at] - '0') * scale;
    }
    return negative ? -value : value;
}

}  // namespace reelkeep::common
