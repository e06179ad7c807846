/*
 * Delivers keys from two places: the queue filled by the program, which is emptied first, and the
 * key source behind it. Polling and both kinds of waiting go through one routine and differ in the
 * timeout they pass.
 */
#include "platform/keyboard.h"

namespace reelkeep::platform {

std::optional<Key> Keyboard::next(std::optional<std::chrono::milliseconds> timeout) {
    // Queued keys are returned as they were put in, without the Caps Lock change that typed keys
    // get below.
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
    // A source may return without a key even when no timeout was set, so the wait starts again.
    for (;;) {
        if (auto key = next(std::nullopt)) return *key;
    }
}

std::optional<Key> Keyboard::waitFor(std::chrono::milliseconds timeout) {
    return next(timeout);
}

void Keyboard::flush() {
    // Queued keys go too, not just those waiting in the source.
    queued_.clear();
    while (source_.read(std::chrono::milliseconds(0))) {
    }
}

void Keyboard::queueInFront(const std::deque<Key>& keys) {
    // One range insert keeps the order: A, B put before C gives A, B, C.
    queued_.insert(queued_.begin(), keys.begin(), keys.end());
}

Key Keyboard::applyCapsLock(Key key) const {
    if (!capsLock_ || key.extended()) return key;
    switch (letters_) {
        case Letters::Capitals:
            return Key{capitalOf(key.code), key.scan};
        case Letters::CapsLock:
            // Swaps the case: a becomes A, A becomes a, and a digit passes through both helpers
            // unchanged.
            return Key{isLowerLetter(key.code) ? capitalOf(key.code) : lowerOf(key.code), key.scan};
        case Letters::AsTyped:
            break;
    }
    return key;
}

}  // namespace reelkeep::platform
