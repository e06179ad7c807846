/*
 * Splits a text into lines and each useful line at its first "=", in one pass and without copying:
 * the lines, keys and values are views into the caller's text, which must outlive them.
 */
#include "common/key_value_lines.h"

#include <map>
#include <string>

namespace reelkeep::common {

std::string_view trimmedBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<KeyValueLine> keyValueLines(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<KeyValueLine> lines;
    std::map<std::string_view, int, std::less<>> seenOnLine;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const auto end = text.find('\n');
        KeyValueLine line;
        line.number = number;
        line.text = trimmedBlanks(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.text.empty() || line.text.front() == '#') continue;
        if (const auto equals = line.text.find('='); equals != std::string_view::npos) {
            line.key = trimmedBlanks(line.text.substr(0, equals));
            // Only the first "=" splits, so "a = b=c" gives the key "a" and the value "b=c".
            line.value = trimmedBlanks(line.text.substr(equals + 1));
        }
        if (line.wellFormed()) {
            const auto [seen, first] = seenOnLine.emplace(line.key, number);
            if (!first) line.earlierLine = seen->second;
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace reelkeep::common
