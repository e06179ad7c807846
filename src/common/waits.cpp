#include "common/waits.h"

#include <algorithm>
#include <cmath>

namespace reelkeep::common {

namespace {
// A count beyond this is a damaged setting, not a wish to wait for hours.
constexpr double kLongestDelayCount = 30'000;
}  // namespace

std::chrono::milliseconds messageDelay(const HandOffBlock& block) {
    const double count =
        std::isfinite(block.messageDelay)
            ? std::clamp(static_cast<double>(block.messageDelay), 0.0, kLongestDelayCount)
            : 0.0;
    const auto delay = std::chrono::milliseconds(
        static_cast<long>(std::lround(count * kMessageDelayPerRound.count())));
    return std::max(delay, kShortestMessageDelay);
}

void pauseForMessage(Frame& frame, int times) {
    frame.console.clock.sleep(messageDelay(frame.block) * std::max(times, 0));
}

}  // namespace reelkeep::common
