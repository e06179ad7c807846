#pragma once
// The form loop: how the cursor walks through the fields of a page of
// entries, the same on every form of both programs (the customer editor's
// pages, the option editors, the report criteria pages).
//
//   - The fields come in the page's order; after the last comes the first,
//     before the first the last.
//   - Enter (and F2, which acts as Enter on every form) keeps a typed value
//     when the page takes it, shows the field again and moves on; an empty
//     entry keeps the old value. A value the page refuses is entered again
//     in the same field.
//   - F1, when the page offers it, shows the field again without keeping
//     what was typed and moves back.
//   - Every other key the page names (its page keys, Esc, F10) goes to the
//     page, which moves the cursor, starts the loop afresh or leaves it.
//   - A field may be skipped (passed over unless the user is moving
//     backward) or out of reach (always passed over). A page whose every
//     field is skipped still stops after one full round, so the cursor
//     never circles for ever.

#include <span>
#include <string>

#include "common/fieldeditor.h"

namespace reelkeep::common {

// What a page key does to the loop.
struct FormStep {
    enum class Kind { At, Restart, Leave };
    Kind kind = Kind::At;
    int field = 0;

    // Go on at the field (the cursor still passes over fields that do not
    // stop it).
    static FormStep at(int field) { return {Kind::At, field}; }
    // Start again at the page's first field, as when the loop began.
    static FormStep restart() { return {Kind::Restart, 0}; }
    // The page has been left: the loop returns.
    static FormStep leave() { return {Kind::Leave, 0}; }
};

// Whether the cursor stops at a field on its way.
enum class FieldStop { Always, Skipped, OutOfReach };

class FormPage {
  public:
    virtual ~FormPage() = default;

    // The fields in cursor order.
    virtual std::span<const int> order() const = 0;
    // Where the loop starts, and starts again after FormStep::restart().
    virtual int firstField() { return order().front(); }
    virtual FieldStop stop(int /*field*/) const { return FieldStop::Always; }
    // The entry of the field the cursor has arrived at: kind, place, length,
    // range and current text, and whatever the page paints on arrival. The
    // loop adds the page's keys and F2 as Enter.
    virtual EntryRequest entry(int field) = 0;
    // The keys besides Enter and F2 that end an entry: F1 for going back,
    // the page keys, Esc, F10.
    virtual EndingKeys keys() const = 0;
    // Checks a typed value and keeps it; false when it was refused (the page
    // has sounded the refusal).
    virtual bool take(int field, std::string value) = 0;
    // Shows the field's value (with whatever is shown along with it).
    virtual void show(int field) = 0;
    // A page key (anything but Enter, F2 and F1) ended the entry.
    virtual FormStep handle(KeyClass key, int field) = 0;

    // The screen's moving-backward flag, when it has one: it makes skipped
    // fields stop the cursor, and an accepted entry clears it.
    virtual bool* movingBackward() { return nullptr; }
    // F1 has shown the field again and is about to take the cursor back.
    virtual void goingBack() {}
};

// Runs the page's loop until the page leaves it.
void runForm(FieldEditor& editor, FormPage& page);

}  // namespace reelkeep::common
