#include "customer/match_sort.h"

namespace reelkeep::customer {

namespace {

// Positions are 1..n with a sentinel at n + 1 that is larger than any key
// beginning with a letter; the upward scan never passes the sentinel's
// position, so a key beginning with a higher code cannot run it off the end.
class PageSort {
  public:
    explicit PageSort(std::vector<MatchLine>& lines) : n_(static_cast<int>(lines.size())) {
        at_.reserve(lines.size() + 2);
        at_.emplace_back();
        for (auto& line : lines) at_.push_back(std::move(line));
        at_.push_back(MatchLine{std::string(1, '\x7f'), 0});
    }

    void sort(int left, int right) {
        if (left >= right) return;
        const int middle = partition(left, right);
        sort(left, middle - 1);
        sort(middle + 1, right);
    }

    void giveBack(std::vector<MatchLine>& lines) {
        for (int k = 1; k <= n_; ++k) lines[k - 1] = std::move(at_[k]);
    }

    int count() const { return n_; }

  private:
    int partition(int left, int right) {
        const MatchLine pivot = at_[left];
        int i = left;
        int j = right + 1;
        for (;;) {
            do --j;
            while (at_[j].key > pivot.key);
            if (j <= i) break;
            at_[i] = at_[j];
            do ++i;
            while (i <= n_ && at_[i].key < pivot.key);
            if (i >= j) {
                i = j;
                break;
            }
            at_[j] = at_[i];
        }
        at_[i] = pivot;
        return i;
    }

    int n_;
    std::vector<MatchLine> at_;
};

}  // namespace

void sortMatchLines(std::vector<MatchLine>& lines) {
    PageSort page(lines);
    page.sort(1, page.count());
    page.giveBack(lines);
}

}  // namespace reelkeep::customer
