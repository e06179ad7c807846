#include "customer/editor_frame.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "common/dates.h"
#include "common/fixed_text.h"
#include "common/screen.h"
#include "customer/editor.h"
#include "customer/program.h"
#include "customer/records.h"
#include "data/customers.h"
#include "data/number_text.h"
#include "data/options.h"
#include "platform/glyphs.h"
#include "platform/keyboard.h"

namespace reelkeep::customer {

namespace {

using common::leftIn;

namespace glyph = platform::glyph;

using common::KeyClass;

constexpr std::string_view kEditorTitle = "EDIT CUSTOMER NUMBER ";
constexpr std::string_view kSaveAndExit = "[Esc] = SAVE & EXIT.";
constexpr int kTitleNumberColumn = 30;

int skipGroup(int page) {
    return page - 1;
}

bool inOrder(std::span<const int> order, int field) {
    return std::find(order.begin(), order.end(), field) != order.end();
}

std::string customerText(const CustomerProgram& program) {
    return program.state.storeText + "-" + data::numberText(program.state.customerNumber);
}

// The last cell stepping goes to before it goes round: the store's highest
// number, but never beyond the cells customer file A holds (past its end
// every cell is empty) nor beyond the customer numbers, so a damaged
// counter (9e9) cannot send the walk over billions of cells. Counters that
// lag behind the customer shown still let stepping wrap.
long lastSteppingCell(double highestNumber, long cellsOnFile, long current) {
    const double cells = static_cast<double>(std::min(cellsOnFile, data::kHighestCustomerNumber));
    const double highest = std::isfinite(highestNumber) ? highestNumber : cells;
    return std::max(static_cast<long>(std::clamp(highest, 0.0, cells)), current);
}

// Looks at what was typed while a long step runs: Esc stops it; the other
// keys are kept, in order, for after it.
bool escTyped(platform::Keyboard& keyboard, std::deque<platform::Key>& kept) {
    while (const auto key = keyboard.poll()) {
        if (*key == platform::kEsc) return true;
        kept.push_back(*key);
    }
    return false;
}

}  // namespace

bool fieldSkipped(const CustomerProgram& program, int page, int field) {
    return data::isSkipped(program.frame.block.skipTable, skipGroup(page), field);
}

int labelEntry(const CustomerProgram& program, int page, int field) {
    return fieldSkipped(program, page, field) ? data::skip::kSkipped : data::skip::kStops;
}

common::EndingKeys withStepping(const CustomerProgram& program, common::EndingKeys keys) {
    if (program.steppingOffered()) {
        keys.add(KeyClass::F5);
        keys.add(KeyClass::F6);
    }
    return keys;
}

std::string framed(std::string_view text, int width) {
    return ' ' + leftIn(text, static_cast<std::size_t>(width)) + ' ';
}

bool takeDate(CustomerProgram& program, std::string& value) {
    common::DateCheckResult checked = common::dateCheck(program.frame, value);
    if (checked.error) {
        program.bell();
        program.beep();
        return false;
    }
    value = std::move(checked.text);
    return true;
}

double shownValue(std::string_view text) {
    const double value = data::readNumber(text);
    return std::isfinite(value) ? value : 0;
}

void paintEditorFrame(CustomerProgram& program) {
    common::titleFrame(program.frame, std::string(kEditorTitle) + customerText(program),
                       common::line::kDouble);
    common::KeyLabels labels = common::formKeyLabels(common::FormKeys::kCursorAndPages);
    labels[7] = "PROMPT ";
    if (program.steppingOffered()) {
        labels[5] = std::string(" PATR") + glyph::kArrowLeft + " ";
        labels[6] = std::string(" PATR") + glyph::kArrowRight + " ";
    }
    common::keyBar(program.frame, kSaveAndExit, labels);
}

void rewriteTitleNumber(CustomerProgram& program) {
    // The blanks and frame lines cover what a longer number left there.
    const std::string number = customerText(program) + "  ";
    program.put(1, kTitleNumberColumn, number, common::attr::kNormal);
    program.put(1, kTitleNumberColumn + static_cast<int>(number.size()),
                std::string(3, glyph::kDoubleHorizontal), common::attr::kBackground);
}

// Where a (re)started page puts the cursor.
int EditorPage::firstField() {
    auto& editor = program_.editor;
    int field = 1;
    if (editor.stepping) {
        field = editor.resumeFieldAfterStepping;
    } else if (editor.resumeFieldAfterToggle != 0) {
        field = editor.resumeFieldAfterToggle;
        editor.resumeFieldAfterToggle = 0;
    }
    editor.stepping = false;
    // A resume field of another page (stepping from page 3) means nothing here.
    return inOrder(order(), field) ? field : order().front();
}

common::FieldStop EditorPage::stop(int field) const {
    if (!reachable(field)) return common::FieldStop::OutOfReach;
    return fieldSkipped(program_, number(), field) ? common::FieldStop::Skipped
                                                   : common::FieldStop::Always;
}

common::EntryRequest EditorPage::entry(int field) {
    program_.editor.currentField = field;
    common::EntryRequest request;
    setUp(field, request);
    request.initialText = text(field);
    return request;
}

bool EditorPage::take(int field, std::string value) {
    if (!store(field, std::move(value))) return false;
    program_.editor.changesPending = true;
    return true;
}

bool* EditorPage::movingBackward() {
    return &program_.editor.movingBackward;
}

void EditorPage::goingBack() {
    program_.editor.movingBackward = true;
}

// The leave routine shared by the pages: pending changes are saved by the
// page. False when the page's check refused, or when the user gave the save
// up while it waited for another workstation: nothing is written then, and
// the changes stay pending on the page.
bool EditorPage::leave() {
    auto& editor = program_.editor;
    if (!editor.changesPending) return true;
    editor.changesPending = false;
    show(editor.currentField);
    bool saved = false;
    if (program_.ranUnlessGivenUp([&] { saved = save(); })) return saved;
    editor.changesPending = true;
    return false;
}

// Prompted fields the cursor can reach, counted up to `enough`.
int EditorPage::promptedFields(int enough) const {
    int count = 0;
    for (int field : order()) {
        if (count == enough) break;
        if (stop(field) == common::FieldStop::Always) ++count;
    }
    return count;
}

// F7. Every page keeps at least one prompted field, so the cursor always
// finds a field to stop at.
void EditorPage::togglePromptMark(int field) {
    program_.state.skipTableChanged = true;
    program_.editor.movingBackward = false;
    auto& mark = data::skipMark(program_.block().skipTable, skipGroup(number()), field);
    if (mark == data::skip::kSkipped) {
        mark = data::skip::kStops;
    } else if (promptedFields(2) == 2) {
        mark = data::skip::kSkipped;
    } else {
        program_.beep();
    }
    program_.editor.resumeFieldAfterToggle = field;
    repaint();
}

common::FormStep EditorPage::handle(KeyClass key, int field) {
    using common::FormStep;
    auto& state = program_.state;
    auto& editor = program_.editor;
    auto leaveOrRestart = [&] { return leave() ? FormStep::leave() : FormStep::restart(); };
    switch (key) {
        case KeyClass::F3:
        case KeyClass::F4:
            state.editorFrameDrawn = false;
            state.editorPage = pageForKey(key);
            beforePageSwitch();
            return leaveOrRestart();
        case KeyClass::F5:
        case KeyClass::F6:
            editor.pageBeforeStepping = number();
            editor.stepping = true;
            editor.resumeFieldAfterStepping = field;
            state.editorPage = 0;
            if (leave()) stepCustomer(program_, key == KeyClass::F5 ? -1 : 1);
            return FormStep::restart();
        case KeyClass::F7:
            togglePromptMark(field);
            return FormStep::restart();
        case KeyClass::F9:
            if (auto next = jump(field)) return FormStep::at(*next);
            return FormStep::leave();
        case KeyClass::F10:
            editor.changesPending = false;
            state.editorPage = 0;
            return leaveOrRestart();
        case KeyClass::Esc:
            state.editorPage = 0;
            return leaveOrRestart();
        default:
            // Keys the page does not name never end an entry.
            return FormStep::at(field);
    }
}

void stepCustomer(CustomerProgram& program, int direction) {
    auto& state = program.state;
    auto customers = program.storeFiles();
    const long current = state.customerNumber;
    // Should another workstation have removed every customer meanwhile, the
    // walk comes back to the customer just left.
    data::CustomerRecordA record;
    std::deque<platform::Key> typedMeanwhile;
    const auto number =
        nextFiledCell(customers, current, direction,
                      lastSteppingCell(state.highestNumber, customers.cellsOnFile(), current),
                      record, [&] { return !escTyped(program.keyboard(), typedMeanwhile); });
    program.keyboard().queueInFront(typedMeanwhile);
    if (number) {
        program.work.a = keepRecordA(program, record);
        state.customerNumber = *number;
        loadRecordB(program, *number);
    }
    // A step stopped by Esc runs the page again for the customer it left,
    // which shows the page as it stood.
    state.editorPage = program.editor.pageBeforeStepping;
    throw RestartEditorPage{};
}

}  // namespace reelkeep::customer
