#pragma once
// The system date and time of day, and waits that take time.

#include <chrono>

namespace reelkeep::platform {

struct CivilDate {
    int year = 1980;
    int month = 1;
    int day = 1;
};

struct TimeOfDay {
    int hour = 0;  // 0-23
    int minute = 0;
    int second = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual CivilDate today() = 0;
    virtual TimeOfDay now() = 0;
    // Lets the given time pass (a test clock only moves its time on).
    virtual void sleep(std::chrono::milliseconds duration) = 0;
};

class SystemClock final : public Clock {
  public:
    CivilDate today() override;
    TimeOfDay now() override;
    void sleep(std::chrono::milliseconds duration) override;
};

}  // namespace reelkeep::platform
