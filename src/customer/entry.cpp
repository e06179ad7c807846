/*
 * Asks for one field or one key and blocks until the user answers. Field prompts go through the
 * field editor's own request object, while key waits read the keyboard directly.
 */
#include "customer/entry.h"

#include "customer/program.h"

namespace reelkeep::customer {

std::optional<std::string> askField(CustomerProgram& program, const FieldRequest& field) {
    common::EntryRequest& request = program.fieldEditor.request();
    request.kind = field.kind;
    request.row = field.row;
    request.column = field.column;
    request.length = field.length;
    request.smallest = field.smallest;
    request.largest = field.largest;
    request.initialText = field.initial;
    // The request belongs to the editor and outlives this call, so these settings are written each
    // time rather than left as an earlier entry had them.
    request.escContext = 1;
    request.clearKeyContexts();
    request.quoteAsApostrophe = false;
    request.trailingBlanks = 0;
    request.movingBackward = field.movingBackward;
    common::EntryResult result = program.fieldEditor.edit();
    if (result.esc()) return std::nullopt;
    return std::move(result.text);
}

platform::Key waitForKey(CustomerProgram& program, bool (*accept)(platform::Key)) {
    for (;;) {
        const platform::Key key = program.keyboard().wait();
        if (accept(key)) return key;
        program.beep();
    }
}

}  // namespace reelkeep::customer
