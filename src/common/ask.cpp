/*
 * Puts single questions to the operator, for a field or a key. Both key waits share one loop and
 * differ only in the sound that answers a refused key.
 */
#include "common/ask.h"

#include <algorithm>

#include "common/screen.h"

namespace reelkeep::common {

std::optional<std::string> askField(FieldEditor& editor, EntryRequest request) {
    // Replaces what the caller set; the request is a copy, so the caller's own stays as it was.
    request.endingKeys = {KeyClass::Esc};
    request.f2AsEnter = false;
    EntryResult result = editor.edit(request);
    if (result.esc()) return std::nullopt;
    return std::move(result.text);
}

namespace {

template <typename Refuse>
platform::Key waitForAccepted(Frame& frame, std::initializer_list<platform::Key> accepted,
                              Refuse refuse) {
    for (;;) {
        // Nothing but an accepted key ends the loop.
        const platform::Key key = frame.console.keyboard.wait();
        if (std::find(accepted.begin(), accepted.end(), key) != accepted.end()) return key;
        refuse(frame);
    }
}

}  // namespace

platform::Key waitForKey(Frame& frame, std::initializer_list<platform::Key> accepted) {
    return waitForAccepted(frame, accepted, beep);
}

platform::Key waitForKeyRingingBell(Frame& frame, std::initializer_list<platform::Key> accepted) {
    return waitForAccepted(frame, accepted, bell);
}

}  // namespace reelkeep::common
