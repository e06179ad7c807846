#pragma once
// What editor pages 1 and 2 share: their part of the form loop
// (common/form_loop.h) with the prompt marks, moving backward and the resume
// fields, the function keys that leave a page, the prompt-mark toggle, and
// the helpers the pages draw their values with. A page describes its fields
// through EditorPage and runs on common::runForm(), which returns once the
// page has been left.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/fieldeditor.h"
#include "common/form_loop.h"

namespace reelkeep::customer {

struct CustomerProgram;

class EditorPage : public common::FormPage {
  public:
    explicit EditorPage(CustomerProgram& program) : program_(program) {}

    // 1 or 2. The page's prompt marks are skip table group number - 1.
    virtual int number() const = 0;
    // A field the cursor cannot stop at just now (page 2's membership dates
    // without a membership) is passed over in the direction of the move and
    // does not count for the toggle's at-least-one rule.
    virtual bool reachable(int field) const = 0;
    // The page F3 and F4 lead to.
    virtual int pageForKey(common::KeyClass key) const = 0;

    // Kind, place, length and range of the field's entry; anything the page
    // paints when the cursor arrives at the field.
    virtual void setUp(int field, common::EntryRequest& request) = 0;
    // The field's text in the work copy.
    virtual const std::string& text(int field) const = 0;
    // Checks a typed value and stores it in the work copy; false when it was
    // refused (the page has sounded the refusal).
    virtual bool store(int field, std::string value) = 0;
    // Labels and values again after a prompt-mark toggle, on the page as it
    // stands.
    virtual void repaint() = 0;

    // F3 or F4 is about to leave the page.
    virtual void beforePageSwitch() {}
    // The page's own part of the leave routine, run with changes pending;
    // false when its check refused the save and the user stays on the page.
    virtual bool save() = 0;
    // F9: the field the cursor goes on at, or nothing when the page has been
    // left for another screen (the editor's page loop runs it again).
    virtual std::optional<int> jump(int field) = 0;

    // The form loop's part, the same on both pages.
    int firstField() final;
    common::FieldStop stop(int field) const final;
    common::EntryRequest entry(int field) final;
    bool take(int field, std::string value) final;
    // The key that left the page has set MaintenanceState::editorPage.
    // Customer stepping does not return (RestartEditorPage).
    common::FormStep handle(common::KeyClass key, int field) final;
    bool* movingBackward() final;
    void goingBack() final;

  protected:
    CustomerProgram& program_;

  private:
    bool leave();
    int promptedFields(int enough) const;
    void togglePromptMark(int field);
};

// Whether the cursor passes over field `field` of a page (mark 29).
bool fieldSkipped(const CustomerProgram& program, int page, int field);
// The colour scheme entry a field's label is drawn in: its prompt mark.
int labelEntry(const CustomerProgram& program, int page, int field);

// The page's keys with F5 and F6 added where stepping is offered.
common::EndingKeys withStepping(const CustomerProgram& program, common::EndingKeys keys);

// A text shown as `width` characters: one blank, the text cut or padded to
// the width, one blank.
std::string framed(std::string_view text, int width);
// The value of a number field as a picture shows it; a value no display
// can show (a damaged field) shows as 0.
double shownValue(std::string_view text);
// Puts a typed date of a date field into the form the records keep; a date
// the calendar refuses sounds the bell and the beep and gives false.
bool takeDate(CustomerProgram& program, std::string& value);

}  // namespace reelkeep::customer
