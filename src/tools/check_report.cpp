/*
 * Builds the one-line findings of a check and keeps them in the order they were noted; the place
 * helpers and quoted supply the pieces that callers put into such a line.
 */
#include "tools/check_report.h"

#include "data/record_layout.h"

namespace reelkeep::tools {

void CheckReport::note(std::string_view file, std::string_view place, std::string_view what) {
    std::string line(file);
    // An empty place leaves no stray blank: the line then reads "PATRA-1.FIL: ...".
    if (!place.empty()) {
        line += ' ';
        line += place;
    }
    line += ": ";
    line += what;
    findings_.push_back(std::move(line));
}

void CheckReport::append(std::span<const std::string> findings) {
    findings_.insert(findings_.end(), findings.begin(), findings.end());
}

std::string recordPlace(long record) {
    return "record " + std::to_string(record);
}

std::string slotPlace(long slot) {
    return "slot " + std::to_string(slot);
}

std::string linePlace(long line) {
    return "line " + std::to_string(line);
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(data::field_text::trimmed(text)) + "\"";
}

}  // namespace reelkeep::tools
