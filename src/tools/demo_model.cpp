/*
 * Turns the demo's date into the day numbers the generator counts with, looks up rental terms and
 * writes cents as amounts.
 */
#include "tools/demo_model.h"

#include <algorithm>

#include "data/number_text.h"

namespace reelkeep::tools {

// monthsBefore reads calendar and date, so both must stay declared ahead of the days computed from
// it.
DemoDays::DemoDays(platform::CivilDate madeOn)
    : date(madeOn),
      today(calendar.dayNumber(calendar.dateText(madeOn))),
      opened(monthsBefore(77)),
      periodA(monthsBefore(2)),
      periodB(monthsBefore(8)),
      lastBeta(monthsBefore(56)),
      firstVideoCd(monthsBefore(20)) {}

double DemoDays::monthsBefore(int months) const {
    // Months counted from year 0 with January as 0: 9/1995 less 8 gives 23940, so 1/1995.
    const int count = date.year * 12 + (date.month - 1) - months;
    return calendar.dayNumber(
        calendar.dateText(platform::CivilDate{count / 12, count % 12 + 1, 1}));
}

const std::array<std::string, data::kCompanyTableColumns>& rentalTerms(const StarterFiles& starter,
                                                                       data::PriceGroup group) {
    const auto row = std::min<std::size_t>(static_cast<std::size_t>(group), 2);
    return starter.companyTable[row];
}

std::string money(Cents amount) {
    return data::numberText(static_cast<double>(amount) / 100.0);
}

}  // namespace reelkeep::tools
