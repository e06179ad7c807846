// The ranking of a report: any values and record numbers a report adds to
// the sort work file come out in descending order of value, every record
// once, and the file holds the records as the ranking reads them.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "data/number_text.h"
#include "data/sort_work.h"
#include "fuzz_support.h"
#include "platform/run_error.h"
#include "stats/sort_work.h"

using namespace reelkeep;

namespace {

class KeepSorting final : public stats::SortObserver {
  public:
    bool sortProgressed(long) override { return true; }
};

// The records by record number, with how many times each was added.
using Added = std::map<long, int>;

void checkRanking(const stats::SortWork& work, const std::string& file, Added added) {
    double previous = INFINITY;
    for (long p = 1; p <= work.count(); ++p) {
        const double value = data::readNumber(work.keyAt(p));
        fuzz::require(value <= previous, "the ranking descends");
        previous = value;
        fuzz::require(added[work.recordAt(p)]-- > 0, "every record is ranked once");
        const std::string_view stored = std::string_view(file).substr(
            static_cast<std::size_t>(p - 1) * data::SortWorkRecord::kLength,
            data::SortWorkRecord::kLength);
        fuzz::require(data::readWhole(stored.substr(16)) == work.recordAt(p),
                      "the file holds the ranking");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz::MemoryFileSystem& directory = fuzz::memoryFiles();
    directory.clear();
    platform::ErrorContext errors;
    stats::SortWork work(directory, "", errors);
    work.open();
    Added added;
    while (input.remaining_bytes() > 0) {
        const float value = input.ConsumeFloatingPoint<float>();
        const long record = input.ConsumeIntegralInRange(1L, 17000L);
        try {
            work.add(value, record);
        } catch (const platform::RunError& error) {
            fuzz::require(error.code() == platform::kOverflow && !std::isfinite(value),
                          "only a value that is not finite overflows");
            continue;
        }
        ++added[record];
    }
    KeepSorting observer;
    fuzz::require(work.sort(observer), "a sort that is never stopped finishes");
    checkRanking(work, directory.contents(data::files::kSortWork), added);
    return 0;
}
