#pragma once
// Parts of the check that run at the same time: each with files and a
// report of its own (a DataFiles' handles belong to one thread), sharing
// nothing they change, their findings put together afterwards in the order
// one part after another gives.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "tools/check_fields.h"

namespace reelkeep::tools {

class CheckPart {
  public:
    explicit CheckPart(const CheckContext& shared)
        : files_(shared.files.fileSystem(), shared.files.directory(), shared.files.networkMode(),
                 errors_),
          context_{files_, report_, shared.calendar, shared.stock} {}

    CheckContext& context() { return context_; }
    const CheckReport& report() const { return report_; }

  private:
    platform::ErrorContext errors_;
    data::DataFiles files_;
    CheckReport report_;
    CheckContext context_;
};

// Items 0 to count - 1 checked in a few runs of neighbouring items at once,
// each run a part of its own and of at least `leastPerRun` items. A single
// run starts no thread: it runs when it is waited for.
template <typename Result>
class CheckRuns {
  public:
    // Checks items from-to (to not included) through the run's context.
    using Check = std::function<Result(CheckContext& context, std::size_t from, std::size_t to)>;

    CheckRuns(const CheckContext& shared, std::size_t count, std::size_t leastPerRun, Check check)
        : check_(std::move(check)) {
        const std::size_t runs = std::clamp<std::size_t>(count / leastPerRun, 1, kRuns);
        const auto start = runs > 1 ? std::launch::async : std::launch::deferred;
        for (std::size_t run = 0; run < runs; ++run) {
            const std::size_t from = run * count / runs;
            const std::size_t to = (run + 1) * count / runs;
            CheckPart& part = *parts_.emplace_back(std::make_unique<CheckPart>(shared));
            results_.push_back(std::async(
                start, [this, &part, from, to] { return check_(part.context(), from, to); }));
        }
    }

    // Waits for the runs in order, giving each run's result to `take` with
    // the number of findings in `report` before the run's, which follow. A
    // run that failed adds the findings it had made and its failure ends
    // the wait, as it would have ended one run over all the items.
    // Runs without a result need no `take`.
    template <typename Take = std::nullptr_t>
    void finish(CheckReport& report, Take take = nullptr) {
        for (std::size_t run = 0; run < results_.size(); ++run) {
            const std::size_t before = report.findings().size();
            try {
                if constexpr (std::is_void_v<Result>) {
                    results_[run].get();
                } else {
                    take(results_[run].get(), before);
                }
            } catch (...) {
                report.append(parts_[run]->report().findings());
                throw;
            }
            report.append(parts_[run]->report().findings());
        }
    }

  private:
    static constexpr std::size_t kRuns = 4;

    Check check_;
    std::vector<std::unique_ptr<CheckPart>> parts_;
    // After the parts: a run still going when these end is waited for
    // before its part goes.
    std::vector<std::future<Result>> results_;
};

}  // namespace reelkeep::tools
