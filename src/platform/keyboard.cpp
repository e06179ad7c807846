#include "platform/keyboard.h"

namespace reelkeep::platform {

std::optional<Key> Keyboard::next(std::optional<std::chrono::milliseconds> timeout) {
    if (!queued_.empty()) {
        Key key = queued_.front();
        queued_.pop_front();
        return key;
    }
    auto key = source_.read(timeout);
    if (key) return applyCapsLock(*key);
    return std::nullopt;
}

std::optional<Key> Keyboard::poll() {
    return next(std::chrono::milliseconds(0));
}

Key Keyboard::wait() {
    for (;;) {
        if (auto key = next(std::nullopt)) return *key;
    }
}

std::optional<Key> Keyboard::waitFor(std::chrono::milliseconds timeout) {
    return next(timeout);
}

void Keyboard::flush() {
    queued_.clear();
    while (source_.read(std::chrono::milliseconds(0))) {
    }
}

void Keyboard::queueInFront(const std::deque<Key>& keys) {
    queued_.insert(queued_.begin(), keys.begin(), keys.end());
}

Key Keyboard::applyCapsLock(Key key) const {
    if (!capsLock_ || key.extended()) return key;
    if (key.code >= 'a' && key.code <= 'z')
        return Key{static_cast<std::uint8_t>(key.code - 32), key.scan};
    if (key.code >= 'A' && key.code <= 'Z')
        return Key{static_cast<std::uint8_t>(key.code + 32), key.scan};
    return key;
}

}  // namespace reelkeep::platform
