#include "tools/check.h"

#include <vector>

#include "tools/check_customers.h"
#include "tools/check_invoices.h"
#include "tools/check_part.h"
#include "tools/check_settings.h"
#include "tools/check_stock.h"

namespace reelkeep::tools {

CheckReport checkDataDirectory(data::DataFiles& files) {
    CheckReport report;
    CheckContext context{files, report, Calendar(), {}};
    checkSettingsFiles(context);
    checkStock(context);
    // The day files and the stores both refer into the stock, and only the
    // customers' last invoices into the day files: the day files are checked
    // while the stores are, and the last invoices judged last.
    const std::vector<std::string> names = dayFileNames(files);
    CheckRuns<DayFiles> dayRuns(
        context, names.size(), 1, [&names](CheckContext& run, std::size_t from, std::size_t to) {
            return checkDayFiles(run, std::span(names).subspan(from, to - from));
        });
    CheckPart storePart(context);
    const std::vector<LastInvoicesToCheck> lastInvoices = startStoreCheck(storePart.context());
    DayFiles days;
    dayRuns.finish(report, [&days](DayFiles some, std::size_t) {
        // In order of the names, so the later of two that differ in letter
        // case is kept, as in one run.
        for (auto& [name, day] : some) days.insert_or_assign(name, std::move(day));
    });
    finishStoreCheck(context, storePart.report(), lastInvoices, days);
    return report;
}

}  // namespace reelkeep::tools
