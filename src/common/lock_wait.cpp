#include "common/lock_wait.h"

#include <deque>
#include <optional>
#include <string>

#include "common/screen.h"
#include "platform/keyboard.h"

namespace reelkeep::common {

namespace {

// The message and what it covers, which comes back however the wait ends.
class WaitMessage {
  public:
    WaitMessage(Frame& frame, bool mayGiveUp) : frame_(frame) {
        saveScreen(frame.console.video, covered_);
        beep(frame);
        std::string text(kWaitingMessage);
        if (mayGiveUp) text += kGiveUpHint;
        put(frame, frame.differences.limitMessageRow, 1, text, attr::kCursor);
    }
    ~WaitMessage() { restoreScreen(frame_.console.video, covered_); }
    WaitMessage(const WaitMessage&) = delete;
    WaitMessage& operator=(const WaitMessage&) = delete;

  private:
    Frame& frame_;
    ScreenSaveArea covered_{};
};

// Keys typed before or during the wait, given back to the keyboard when it
// ends, in front of whatever is typed after.
class KeptKeys {
  public:
    explicit KeptKeys(platform::Keyboard& keyboard) : keyboard_(keyboard) {}
    ~KeptKeys() { keyboard_.queueInFront(keys_); }
    KeptKeys(const KeptKeys&) = delete;
    KeptKeys& operator=(const KeptKeys&) = delete;

    // Everything typed so far.
    void keepAll() {
        while (const auto key = keyboard_.poll()) keys_.push_back(*key);
    }
    // True when Esc was typed; the keys before it are kept.
    bool escTyped() {
        while (const auto key = keyboard_.poll()) {
            if (*key == platform::kEsc) return true;
            keys_.push_back(*key);
        }
        return false;
    }

  private:
    platform::Keyboard& keyboard_;
    std::deque<platform::Key> keys_;
};

}  // namespace

void LockWaitScreen::waitFor(const std::function<bool()>& take, bool mayGiveUp) {
    KeptKeys kept(frame_.console.keyboard);
    std::optional<WaitMessage> message;
    for (auto waited = kLockRetry;; waited += kLockRetry) {
        frame_.console.clock.sleep(kLockRetry);
        if (take()) return;
        if (!message) {
            if (waited < kLockWaitBeforeMessage) continue;
            message.emplace(frame_, mayGiveUp);
            kept.keepAll();
            continue;
        }
        if (!kept.escTyped()) continue;
        if (mayGiveUp) throw LockWaitGivenUp{};
        bell(frame_);
    }
}

}  // namespace reelkeep::common
