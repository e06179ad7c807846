#pragma once
// What a check of a data directory found, one line per finding:
// "PATRA-1.FIL record 27: ..." — the file, where in it, and what is wrong,
// in words a store owner can act on.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace reelkeep::tools {

class CheckReport {
  public:
    // `place` is "record 12", "slot 11545", "line 3" or empty for the file
    // as a whole.
    void note(std::string_view file, std::string_view place, std::string_view what);
    // Findings of a part of the check that was run on a report of its own.
    void append(std::span<const std::string> findings);

    bool consistent() const { return findings_.empty(); }
    const std::vector<std::string>& findings() const { return findings_; }

  private:
    std::vector<std::string> findings_;
};

std::string recordPlace(long record);
std::string slotPlace(long slot);
std::string linePlace(long line);

// A text as the report quotes it: in double quotes, trailing blanks removed.
std::string quoted(std::string_view text);

}  // namespace reelkeep::tools
