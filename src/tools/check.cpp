#include "tools/check.h"

#include "tools/check_customers.h"
#include "tools/check_invoices.h"
#include "tools/check_settings.h"
#include "tools/check_stock.h"

namespace reelkeep::tools {

CheckReport checkDataDirectory(data::DataFiles& files) {
    CheckReport report;
    CheckContext context{files, report, Calendar(), {}};
    checkSettingsFiles(context);
    checkStock(context);
    const DayFiles days = checkDayFiles(context);
    checkStores(context, days);
    return report;
}

}  // namespace reelkeep::tools
