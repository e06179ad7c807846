#pragma once
// Date texts and day numbers for the tools, by the same calendar rules the
// programs use, so that what the tools write and accept as a date is what
// the programs' date check accepts.

#include <string>
#include <string_view>

#include "common/handoff.h"
#include "platform/clock.h"

namespace reelkeep::tools {

class Calendar {
  public:
    Calendar();

    // True for a stored date the programs can use: exactly MM-DD-YYYY, a day
    // that exists, a year of 1850-2099.
    bool isDate(std::string_view stored) const;
    // The same, or a blank field (a date field may be empty).
    bool isDateOrBlank(std::string_view stored) const;

    double dayNumber(std::string_view date) const;
    std::string dateText(double dayNumber) const;
    std::string dateText(platform::CivilDate date) const;

  private:
    common::HandOffBlock block_;
};

}  // namespace reelkeep::tools
