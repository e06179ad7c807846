#pragma once
// The sort of one page of the match list: lines are ordered by their keys
// (last name and main card holder as stored) in ascending character codes,
// with the in-place quicksort whose order of equal keys users know from the
// list (two lines with the same key change places).

#include <string>
#include <vector>

namespace reelkeep::customer {

struct MatchLine {
    std::string key;
    long customer = 0;
};

// Sorts the lines in place.
void sortMatchLines(std::vector<MatchLine>& lines);

}  // namespace reelkeep::customer
