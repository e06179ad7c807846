#include "common/ask.h"

#include <algorithm>

namespace reelkeep::common {

std::optional<std::string> askField(FieldEditor& editor, EntryRequest request) {
    request.endingKeys = {KeyClass::Esc};
    request.f2AsEnter = false;
    EntryResult result = editor.edit(request);
    if (result.esc()) return std::nullopt;
    return std::move(result.text);
}

platform::Key waitForKey(Frame& frame, std::initializer_list<platform::Key> accepted) {
    for (;;) {
        const platform::Key key = frame.console.keyboard.wait();
        if (std::find(accepted.begin(), accepted.end(), key) != accepted.end()) return key;
        frame.console.speaker.beep();
    }
}

}  // namespace reelkeep::common
