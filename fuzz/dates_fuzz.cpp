// Typed dates and times: the check either refuses the text as typed or
// brings it into the form MM-DD-YYYY, and an accepted date is one the check
// accepts again unchanged and whose day number gives the same date back.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/dates.h"
#include "fuzz_support.h"
#include "platform/run_error.h"

using namespace reelkeep;

namespace {

const common::HandOffBlock& calendarBlock() {
    static const common::HandOffBlock block = [] {
        common::HandOffBlock b;
        common::fillDateTables(b);
        return b;
    }();
    return block;
}

void checkDate(const common::HandOffBlock& block, const std::string& typed, int thisYear) {
    const common::DateCheckResult result = common::dateCheck(block, typed, thisYear);
    if (result.error) {
        fuzz::require(result.text == typed, "a refused date keeps the typed text");
        return;
    }
    const std::string& date = result.text;
    fuzz::require(date.size() == 10 && date[2] == '-' && date[5] == '-',
                  "an accepted date is MM-DD-YYYY");
    const common::DateCheckResult again = common::dateCheck(block, date, thisYear);
    fuzz::require(!again.error && again.text == date, "an accepted date is accepted again");
    fuzz::require(common::dateText(block, common::dayNumberOf(block, date)) == date,
                  "an accepted date's day number gives the date back");
    const int day = common::weekday(block, date).number;
    fuzz::require(day >= 1 && day <= 7, "a weekday is 1-7");
}

void checkStored(const common::HandOffBlock& block, const std::string& stored) {
    // A date field of a damaged record: its day number must not break the
    // programs, only the runtime's overflow may stop them.
    try {
        (void)common::dateText(block, common::dayNumberOf(block, stored));
        (void)common::weekday(block, stored);
    } catch (const platform::RunError& error) {
        fuzz::require(error.code() == platform::kOverflow, "a wild date only overflows");
    }
}

void checkTime(const common::HandOffBlock& block, const std::string& typed) {
    const common::TimeCheckResult result = common::timeCheck(block, typed);
    if (result.error) return;
    (void)common::to24Hour(result.hourText, result.minuteText, "P.M.", result.text);
    (void)common::to24Hour(result.hourText, result.minuteText, "A.M.", result.text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int thisYear = input.ConsumeIntegralInRange(1850, 2099);
    const std::string text = input.ConsumeRemainingBytesAsString();
    const common::HandOffBlock& block = calendarBlock();
    checkDate(block, text, thisYear);
    checkStored(block, text);
    checkTime(block, text);
    return 0;
}
