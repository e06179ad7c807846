#include "tools/check.h"

#include <algorithm>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tools/check_customers.h"
#include "tools/check_invoices.h"
#include "tools/check_settings.h"
#include "tools/check_stock.h"

namespace reelkeep::tools {

namespace {

// A part of the check with files and a report of its own, so that it can
// run beside the others: a DataFiles' handles belong to one thread, and
// the parts share nothing they change.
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

// The day files checked in a few runs of neighbouring names at once, each
// run a part of its own; they hold most of a store's records.
class DayFileRuns {
  public:
    DayFileRuns(const CheckContext& shared, std::vector<std::string> names)
        : names_(std::move(names)) {
        const std::size_t count = std::min(kRuns, names_.size());
        for (std::size_t run = 0; run < count; ++run) {
            const std::size_t from = run * names_.size() / count;
            const std::size_t to = (run + 1) * names_.size() / count;
            const std::span<const std::string> some = std::span(names_).subspan(from, to - from);
            CheckPart& part = *parts_.emplace_back(std::make_unique<CheckPart>(shared));
            runs_.push_back(std::async(
                std::launch::async, [&part, some] { return checkDayFiles(part.context(), some); }));
        }
    }

    // Waits for every run; their findings go to `report` in order of the
    // names, as one run over all of them gives.
    DayFiles finish(CheckReport& report) {
        DayFiles days;
        for (std::size_t run = 0; run < runs_.size(); ++run) {
            for (auto& [name, day] : runs_[run].get()) days.insert_or_assign(name, std::move(day));
            report.append(parts_[run]->report().findings());
        }
        return days;
    }

  private:
    static constexpr std::size_t kRuns = 4;

    std::vector<std::string> names_;
    std::vector<std::unique_ptr<CheckPart>> parts_;
    // After the parts: a run still going when these end is waited for
    // before its part goes.
    std::vector<std::future<DayFiles>> runs_;
};

}  // namespace

CheckReport checkDataDirectory(data::DataFiles& files) {
    CheckReport report;
    CheckContext context{files, report, Calendar(), {}};
    checkSettingsFiles(context);
    checkStock(context);
    // The day files and the stores both refer into the stock, and only the
    // customers' last invoices into the day files: those are judged last,
    // and the findings put together in the order of one file after another.
    DayFileRuns dayFiles(context, dayFileNames(files));
    CheckPart storePart(context);
    const std::vector<LastInvoicesToCheck> lastInvoices = checkStores(storePart.context());
    const DayFiles days = dayFiles.finish(report);
    finishStoreCheck(context, storePart.report(), lastInvoices, days);
    return report;
}

}  // namespace reelkeep::tools
