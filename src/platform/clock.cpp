/*
 * Reads the system's local time once per call and splits it into calendar parts.
 */
#include "platform/clock.h"

#include <ctime>
#include <thread>

namespace reelkeep::platform {

namespace {
std::tm localNow() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}
}  // namespace

CivilDate SystemClock::today() {
    const std::tm parts = localNow();
    // tm counts years from 1900 and months from 0, so 124 and 1 come out as February 2024.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

TimeOfDay SystemClock::now() {
    const std::tm parts = localNow();
    return {parts.tm_hour, parts.tm_min, parts.tm_sec};
}

void SystemClock::sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace reelkeep::platform
