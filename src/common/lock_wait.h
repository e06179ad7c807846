#pragma once
// What a workstation shows while it waits for a lock that another one holds
// (a record another workstation is changing, a store being re-indexed, a
// file another is saving). Locks are given back within moments; but a
// workstation that stalls while it holds one (a machine that hangs, a
// network that stops) would make the others wait without a word. After a
// short wait the screen says so, in the message colours below the work
// area, until the lock comes; where the operation that waits has written
// nothing yet (data::GiveUpPoint), Esc gives it up.
//
// The keys in the keyboard buffer when the message appears were typed
// before the user knew of the wait, so they are kept for after it, with the
// keys other than Esc typed during it. An Esc where the operation can no
// longer be given up rings the bell.

#include <chrono>
#include <functional>
#include <string_view>

#include "common/frame.h"
#include "data/access.h"

namespace reelkeep::common {

inline constexpr std::chrono::milliseconds kLockRetry{50};
inline constexpr std::chrono::milliseconds kLockWaitBeforeMessage{1000};
inline constexpr std::string_view kWaitingMessage = "WAITING FOR ANOTHER WORKSTATION...";
inline constexpr std::string_view kGiveUpHint = "   [Esc] = GO BACK.";

// Thrown out of a wait the user gave up; see ranUnlessGivenUp.
struct LockWaitGivenUp {};

class LockWaitScreen final : public data::LockWaiter {
  public:
    explicit LockWaitScreen(Frame& frame) : frame_(frame) {}
    void waitFor(const std::function<bool()>& take, bool mayGiveUp) override;

  private:
    Frame& frame_;
};

// Runs `operation` as one the user may give up while it waits for a lock,
// as long as it has written nothing; false when the user gave it up.
template <typename Operation>
bool ranUnlessGivenUp(data::DataFiles& files, Operation&& operation) {
    const data::GiveUpPoint point(files);
    try {
        operation();
        return true;
    } catch (const LockWaitGivenUp&) {
        return false;
    }
}

}  // namespace reelkeep::common
