/*
 * Moves the option lists and the skip table between text files and memory, one entry per line.
 * Loading and saving options share lineOf's list-by-list order and memoryList's mapping, so a list
 * returns to the lines it came from. The skip table is stored in the order skipIndex gives.
 */
#include "data/options.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "data/number_text.h"

namespace reelkeep::data {

namespace {

std::size_t lineOf(int fileList, int entry) {
    return static_cast<std::size_t>(kOptionEntries * (fileList - 1) + entry);
}

// The memory list that file list `fileList` is kept in.
int memoryList(int fileList) {
    // The sale types in memory are fixed names, so their place in the file carries the kZipCodes
    // list instead.
    return fileList == options::kSaleTypes ? options::kZipCodes : fileList;
}

// Groups count from 0 but items from 1: group 0 item 1 is index 0, group 1 item 1 is index
// kSkipItems.
std::size_t skipIndex(int group, int item) {
    if (group < 0 || group >= kSkipGroups || item < 1 || item > kSkipItems) {
        throw std::out_of_range("no skip table entry " + std::to_string(group) + "/" +
                                std::to_string(item));
    }
    return static_cast<std::size_t>(group * kSkipItems + item - 1);
}

}  // namespace

void loadOptions(DataFiles& files, OptionTable& table) {
    const std::vector<std::string> lines =
        files.readLines(files::kOptions, static_cast<std::size_t>(options::kFileLines));
    for (int fileList = 1; fileList <= options::kFileLists; ++fileList) {
        auto& list = table[static_cast<std::size_t>(memoryList(fileList))];
        for (int entry = 0; entry < kOptionEntries; ++entry) {
            const std::string& line = lines[lineOf(fileList, entry)];
            // A line of blanks finds npos, which min cuts to the line's length, so substr gives an
            // empty entry instead of throwing.
            const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
            list[static_cast<std::size_t>(entry)] = line.substr(start);
        }
    }
    auto& saleTypes = table[options::kSaleTypes];
    std::fill(saleTypes.begin(), saleTypes.end(), std::string());
    // Names start at entry 1, leaving entry 0 free.
    for (std::size_t i = 0; i < options::kSaleTypeNames.size(); ++i) {
        saleTypes[i + 1] = std::string(options::kSaleTypeNames[i]);
    }
    // Done last, so it replaces whatever the file or the fill above left in entry 0.
    for (int list = 1; list <= 7; ++list)
        table[static_cast<std::size_t>(list)][0] = options::kNoneAssigned;
}

void saveOptions(DataFiles& files, const OptionTable& table) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(options::kFileLines));
    for (int fileList = 1; fileList <= options::kFileLists; ++fileList) {
        const auto& list = table[static_cast<std::size_t>(memoryList(fileList))];
        lines.insert(lines.end(), list.begin(), list.end());
    }
    files.writeLines(files::kOptions, lines);
}

// The reference points into the caller's table and lives only as long as it does.
std::int16_t& skipMark(SkipTable& table, int group, int item) {
    return table[skipIndex(group, item)];
}

std::int16_t skipMark(const SkipTable& table, int group, int item) {
    return table[skipIndex(group, item)];
}

bool isSkipped(const SkipTable& table, int group, int item) {
    return skipMark(table, group, item) == skip::kSkipped;
}

void saveSkipTable(DataFiles& files, const SkipTable& table) {
    std::vector<std::string> lines;
    lines.reserve(table.size());
    // 5 is written as " 5 " and -1 as "-1 ".
    for (std::int16_t value : table) lines.push_back(signedNumberText(value) + " ");
    files.writeLines(files::kSkip, lines);
}

SkipTable loadSkipTable(DataFiles& files) {
    SkipTable table{};
    if (!files.exists(files::kSkip)) return table;
    const std::vector<std::string> lines = files.readLines(files::kSkip);
    // A short file leaves the remaining entries 0; surplus lines are ignored.
    const std::size_t count = std::min(lines.size(), table.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t value = readWhole(lines[i]);
        // Clamped before narrowing: 40000 becomes 32767 rather than wrapping to a negative mark.
        table[i] = static_cast<std::int16_t>(
            std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                     std::numeric_limits<std::int16_t>::max()));
    }
    return table;
}

}  // namespace reelkeep::data
