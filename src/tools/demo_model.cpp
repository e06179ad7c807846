#include "tools/demo_model.h"

#include <algorithm>

#include "data/number_text.h"

namespace reelkeep::tools {

DemoDays::DemoDays()
    : opened(calendar.dayNumber("04-01-1989")),
      today(calendar.dayNumber("09-15-1995")),
      periodA(calendar.dayNumber("07-01-1995")),
      periodB(calendar.dayNumber("01-01-1995")) {}

const std::array<std::string, data::kCompanyTableColumns>& rentalTerms(const StarterFiles& starter,
                                                                       data::PriceGroup group) {
    const auto row = std::min<std::size_t>(static_cast<std::size_t>(group), 2);
    return starter.companyTable[row];
}

std::string money(Cents amount) {
    return data::numberText(static_cast<double>(amount) / 100.0);
}

}  // namespace reelkeep::tools
