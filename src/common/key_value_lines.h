#pragma once
// The `key = value` text files of the suite: the settings file and the
// answers of a scheduled report. Blank lines and comments (first non-blank
// character "#") say nothing; a UTF-8 byte order mark that editors on other
// systems put in front is no part of the first key; keys and values are
// taken without the blanks, tabs and carriage returns around them.

#include <optional>
#include <string_view>
#include <vector>

namespace reelkeep::common {

struct KeyValueLine {
    int number = 0;         // from 1
    std::string_view text;  // the whole line, without the blanks around it
    // Empty when the line is not "key = value" (no "=", or nothing before
    // it).
    std::string_view key;
    std::string_view value;
    // The line on which the same key was given before, if it was.
    std::optional<int> earlierLine;

    bool wellFormed() const { return !key.empty(); }
};

// The lines that say something, in file order. They point into `text`.
std::vector<KeyValueLine> keyValueLines(std::string_view text);

// The text without the blanks, tabs and carriage returns around it.
std::string_view trimmedBlanks(std::string_view text);

}  // namespace reelkeep::common
