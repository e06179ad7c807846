/*
 * Walks the cursor through a page of entries until the page leaves. Each round settles on a field
 * that stops the cursor, runs one entry in the editor, and lets the key that ended it decide the
 * next field. Values and the moving-backward flag stay with the page; the loop keeps only its
 * position.
 */
#include "common/form_loop.h"

#include <algorithm>

namespace reelkeep::common {

namespace {

int following(const FormPage& page, int field, int step) {
    const auto order = page.order();
    const int size = static_cast<int>(order.size());
    const auto found = std::find(order.begin(), order.end(), field);
    const int at = found == order.end() ? 0 : static_cast<int>(found - order.begin());
    // Adding the size keeps a step back from the first field in range: with 3 fields, (0 - 1 + 3)
    // % 3 = 2, the last.
    return order[static_cast<std::size_t>((at + step + size) % size)];
}

// From `field` on, the first field the cursor stops at, in the direction
// of the last move.
int stopAt(FormPage& page, int field) {
    const bool* flag = page.movingBackward();
    const bool backward = flag != nullptr && *flag;
    const int round = static_cast<int>(page.order().size());
    for (int passed = 0;; ++passed) {
        const FieldStop stop = page.stop(field);
        // The round count does not bound this case, so at least one field must be in reach.
        if (stop == FieldStop::OutOfReach) {
            field = following(page, field, backward ? -1 : 1);
        } else if (stop == FieldStop::Skipped && !backward && passed < round) {
            field = following(page, field, 1);
        } else {
            return field;
        }
    }
}

EntryResult enter(FieldEditor& editor, FormPage& page, int field) {
    EntryRequest request = page.entry(field);
    request.endingKeys = page.keys();
    request.f2AsEnter = true;
    request.movingBackward = page.movingBackward();
    return editor.edit(request);
}

}  // namespace

void runForm(FieldEditor& editor, FormPage& page) {
    for (;;) {
        int field = page.firstField();
        bool again = false;  // a refused value: the same field once more
        for (bool restart = false; !restart;) {
            // A refused field skips this check: accepting the entry cleared the moving-backward
            // flag, so a skipped field reached by F1 would now be passed over.
            if (!again) field = stopAt(page, field);
            again = false;
            EntryResult result = enter(editor, page, field);
            if (result.accepted()) {
                if (!result.text.empty() && !page.take(field, std::move(result.text))) {
                    again = true;
                    continue;
                }
                page.show(field);
                field = following(page, field, 1);
            } else if (result.keyClass == KeyClass::F1) {
                page.show(field);
                page.goingBack();
                field = following(page, field, -1);
            } else {
                const FormStep step = page.handle(result.keyClass, field);
                if (step.kind == FormStep::Kind::Leave) return;
                restart = step.kind == FormStep::Kind::Restart;
                // On a restart this value is dropped, as the outer loop asks for the first field
                // anew.
                field = step.field;
            }
        }
    }
}

}  // namespace reelkeep::common
