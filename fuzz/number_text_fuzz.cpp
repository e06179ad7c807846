// Number texts as record fields, typed entries and files hold them: any
// text reads as some number, whole numbers stay within their bounds, and the
// text written for a number reads back as that number to the digits its
// precision keeps (seven digits cannot tell every float apart, so the text
// of a text's number may differ in its last digit).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "data/number_text.h"
#include "fuzz_support.h"
#include "platform/run_error.h"

using namespace reelkeep;

namespace {

// How far the number a text reads back as may lie from the number written:
// the precision's rounding relative to the value, and below the smallest
// normal number of the precision, that number.
double tolerance(double value, data::Precision precision) {
    const bool single = precision == data::Precision::kSingle;
    const double relative = single ? 1e-6 : 1e-15;
    const double smallest =
        single ? std::numeric_limits<float>::min() : std::numeric_limits<double>::min();
    return relative * std::abs(value) + smallest;
}

void checkWritten(double value, data::Precision precision) {
    std::string text;
    try {
        text = data::numberText(value, precision);
    } catch (const platform::RunError& error) {
        fuzz::require(error.code() == platform::kOverflow, "a number too large is an overflow");
        return;
    }
    fuzz::require(!text.empty() && text.front() != ' ', "a number text has no leading blank");
    fuzz::require(std::abs(data::readNumber(text) - value) <= tolerance(value, precision),
                  "a written number reads back as itself to its precision");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = data::readNumber(text);
    fuzz::require(!std::isnan(value), "a text never reads as NaN");
    const std::int64_t whole = data::readWhole(text);
    fuzz::require(whole >= -1'000'000'000'000'000 && whole <= 1'000'000'000'000'000,
                  "a whole number stays within 1e15");
    checkWritten(value, data::Precision::kSingle);
    checkWritten(value, data::Precision::kDouble);
    return 0;
}
