#include "tools/demo_model.h"

#include "data/number_text.h"

namespace reelkeep::tools {

DemoDays::DemoDays()
    : opened(calendar.dayNumber("04-01-1989")),
      today(calendar.dayNumber("09-15-1995")),
      periodA(calendar.dayNumber("07-01-1995")),
      periodB(calendar.dayNumber("01-01-1995")) {}

std::string money(Cents amount) {
    return data::numberText(static_cast<double>(amount) / 100.0);
}

}  // namespace reelkeep::tools
