#include "customer/editor_frame.h"

#include <algorithm>
#include <cmath>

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

int indexIn(std::span<const int> order, int field) {
    const auto at = std::find(order.begin(), order.end(), field);
    return at == order.end() ? -1 : static_cast<int>(at - order.begin());
}

int following(const EditorPage& page, int field, int step) {
    const auto order = page.order();
    const int size = static_cast<int>(order.size());
    const int at = std::max(indexIn(order, field), 0);
    return order[static_cast<std::size_t>((at + step + size) % size)];
}

int nextField(const EditorPage& page, int field) {
    return following(page, field, 1);
}

int previousField(const EditorPage& page, int field) {
    return following(page, field, -1);
}

std::string customerText(const CustomerProgram& program) {
    return program.state.storeText + "-" + data::numberText(program.state.customerNumber);
}

// Where a (re)started field loop puts the cursor.
int startField(CustomerProgram& program, const EditorPage& page) {
    auto& editor = program.editor;
    int field = 1;
    if (editor.stepping) {
        field = editor.resumeFieldAfterStepping;
    } else if (editor.resumeFieldAfterToggle != 0) {
        field = editor.resumeFieldAfterToggle;
        editor.resumeFieldAfterToggle = 0;
    }
    editor.stepping = false;
    // A resume field of another page (stepping from page 3) means nothing here.
    return indexIn(page.order(), field) < 0 ? page.order().front() : field;
}

// From `field` on, the first field the cursor stops at: skipped fields are
// passed over unless the user is moving backward, fields that cannot be
// reached always. A skip table in which every field of the page is skipped
// (SKIP.DTA also comes from the other programs of the suite) would send the
// cursor round for ever, so after one full round it stops regardless.
int stopAt(CustomerProgram& program, const EditorPage& page, int field) {
    const bool backward = program.editor.movingBackward;
    const int round = static_cast<int>(page.order().size());
    for (int passed = 0;; ++passed) {
        if (!page.reachable(field)) {
            field = backward ? previousField(page, field) : nextField(page, field);
        } else if (!backward && passed < round && fieldSkipped(program, page.number(), field)) {
            field = nextField(page, field);
        } else {
            return field;
        }
    }
}

// The leave routine shared by the pages: pending changes are saved by the
// page. False when the page's check refused.
bool leavePage(CustomerProgram& program, EditorPage& page) {
    auto& editor = program.editor;
    if (!editor.changesPending) return true;
    editor.changesPending = false;
    page.show(editor.currentField);
    return page.save();
}

// Prompted fields the cursor can reach, counted up to `enough`.
int promptedFields(const CustomerProgram& program, const EditorPage& page, int enough) {
    int count = 0;
    for (int field : page.order()) {
        if (count == enough) break;
        if (page.reachable(field) && !fieldSkipped(program, page.number(), field)) ++count;
    }
    return count;
}

// F7. Every page keeps at least one prompted field, so the cursor always
// finds a field to stop at.
void togglePromptMark(CustomerProgram& program, EditorPage& page, int field) {
    program.state.skipTableChanged = true;
    program.editor.movingBackward = false;
    auto& mark = data::skipMark(program.block().skipTable, skipGroup(page.number()), field);
    if (mark == data::skip::kSkipped) {
        mark = data::skip::kStops;
    } else if (promptedFields(program, page, 2) == 2) {
        mark = data::skip::kSkipped;
    } else {
        program.beep();
    }
    program.editor.resumeFieldAfterToggle = field;
    page.repaint();
}

enum class Outcome { Stay, Restart, Left };

// What a key that ended an entry does; `field` moves with the cursor.
Outcome handleKey(CustomerProgram& program, EditorPage& page, KeyClass key, int& field) {
    auto& state = program.state;
    auto& editor = program.editor;
    auto leaveOrRestart = [&] {
        return leavePage(program, page) ? Outcome::Left : Outcome::Restart;
    };
    switch (key) {
        case KeyClass::F1:
            editor.movingBackward = true;
            page.show(field);
            field = previousField(page, field);
            return Outcome::Stay;
        case KeyClass::F3:
        case KeyClass::F4:
            state.editorFrameDrawn = false;
            state.editorPage = page.pageForKey(key);
            page.beforePageSwitch();
            return leaveOrRestart();
        case KeyClass::F5:
        case KeyClass::F6:
            editor.pageBeforeStepping = page.number();
            editor.stepping = true;
            editor.resumeFieldAfterStepping = field;
            state.editorPage = 0;
            if (leavePage(program, page)) stepCustomer(program, key == KeyClass::F5 ? -1 : 1);
            return Outcome::Restart;
        case KeyClass::F7:
            togglePromptMark(program, page, field);
            return Outcome::Restart;
        case KeyClass::F9:
            if (auto next = page.jump(field)) {
                field = *next;
                return Outcome::Stay;
            }
            return Outcome::Left;
        case KeyClass::F10:
            editor.changesPending = false;
            state.editorPage = 0;
            return leaveOrRestart();
        case KeyClass::Esc:
            state.editorPage = 0;
            return leaveOrRestart();
        default:
            // Keys without a context never end an entry.
            return Outcome::Stay;
    }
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
    common::DateCheckResult checked = common::dateCheck(program.block(), value);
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
    common::KeyLabels labels{{1, std::string("CURSOR") + glyph::kArrowUp},
                             {2, std::string("CURSOR") + glyph::kArrowDown},
                             {3, std::string(" PAGE") + glyph::kArrowLeft + " "},
                             {4, std::string(" PAGE") + glyph::kArrowRight + " "},
                             {7, "PROMPT "},
                             {10, " ABORT "}};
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

void runFieldLoop(CustomerProgram& program, EditorPage& page) {
    auto& editor = program.editor;
    for (;;) {
        int field = startField(program, page);
        bool again = false;  // a refused value: the same field once more
        for (Outcome outcome = Outcome::Stay; outcome == Outcome::Stay;) {
            if (!again) field = stopAt(program, page, field);
            again = false;
            editor.currentField = field;
            common::EntryRequest request;
            page.setUp(field, request);
            request.initialText = page.text(field);
            request.endingKeys = page.endingKeys();
            request.f2AsEnter = true;
            request.movingBackward = &editor.movingBackward;
            common::EntryResult result = program.fieldEditor.edit(request);
            if (!result.accepted()) {
                outcome = handleKey(program, page, result.keyClass, field);
                if (outcome == Outcome::Left) return;
                continue;
            }
            if (!result.text.empty()) {
                if (!page.take(field, std::move(result.text))) {
                    again = true;
                    continue;
                }
                editor.changesPending = true;
            }
            page.show(field);
            field = nextField(page, field);
        }
    }
}

void stepCustomer(CustomerProgram& program, int direction) {
    auto& state = program.state;
    const long current = static_cast<long>(state.customerNumber);
    // Counters that lag behind the customer shown still let stepping wrap.
    const long highest = std::max(static_cast<long>(state.highestNumber), current);
    long number = current;
    // After `highest` steps every cell has been looked at and the customer
    // just left is reached again, even should another workstation have
    // removed every customer meanwhile.
    for (long step = 0; step < highest; ++step) {
        if (direction < 0) {
            number = number <= 1 ? highest : number - 1;
        } else {
            number = number >= highest ? 1 : number + 1;
        }
        program.storeFiles().openA();
        if (!holdsNoCustomer(readCustomerA(program, static_cast<int>(number)))) break;
    }
    program.work.a = program.lastRecordA;
    state.customerNumber = static_cast<double>(number);
    loadRecordB(program, static_cast<int>(number));
    state.editorPage = program.editor.pageBeforeStepping;
    throw RestartEditorPage{};
}

}  // namespace reelkeep::customer
