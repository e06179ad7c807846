// Pictures with the values a report puts through them: a picture of any
// text with numbers and texts of any value either formats or refuses a value
// of the wrong kind; a number that is not finite is the runtime's overflow.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/picture.h"
#include "fuzz_support.h"
#include "platform/run_error.h"

using namespace reelkeep;

namespace {

constexpr std::size_t kMostValues = 8;

common::PictureValue takeValue(FuzzedDataProvider& input, std::vector<std::string>& texts) {
    switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0:
            return input.ConsumeFloatingPoint<double>();
        case 1:
            return input.ConsumeFloatingPoint<float>();
        default:
            return std::string_view(texts.emplace_back(input.ConsumeRandomLengthString(40)));
    }
}

bool allFinite(const std::vector<common::PictureValue>& values) {
    for (const common::PictureValue& value : values) {
        if (const auto* d = std::get_if<double>(&value); d && !std::isfinite(*d)) return false;
        if (const auto* f = std::get_if<float>(&value); f && !std::isfinite(*f)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string picture = input.ConsumeRandomLengthString(80);
    std::vector<std::string> texts;
    texts.reserve(kMostValues);
    std::vector<common::PictureValue> values;
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, kMostValues);
    for (std::size_t i = 0; i < count && input.remaining_bytes() > 0; ++i)
        values.push_back(takeValue(input, texts));
    try {
        (void)common::formatPicture(picture, values);
    } catch (const std::invalid_argument&) {
    } catch (const platform::RunError& error) {
        fuzz::require(error.code() == platform::kOverflow && !allFinite(values),
                      "only a number that is not finite overflows");
    }
    return 0;
}
