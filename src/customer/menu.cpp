#include "customer/menu.h"

#include <string>
#include <utility>

#include "common/ask.h"
#include "common/screen.h"
#include "customer/program.h"
#include "customer/start_up.h"
#include "data/number_text.h"
#include "data/options.h"
#include "data/stock.h"
#include "data/store_counters.h"

namespace reelkeep::customer {

using common::FieldKind;

namespace {

using common::setting::kCallerId;
using common::setting::kReturnMarker;

constexpr int kLargestSelection = 5;

Place placeOf(int selection) {
    switch (selection) {
        case 1:
            return Place::AddFunction;
        case 2:
            return Place::EditFunction;
        case 3:
            return Place::RemoveFunction;
        case 4:
            return Place::CityOptions;
        default:
            return Place::BankCardOptions;
    }
}

// A count right-aligned in 4 characters; a longer one keeps its last 4.
std::string countIn4(double count) {
    std::string text = data::numberText(count);
    if (text.size() > 4) return text.substr(text.size() - 4);
    return std::string(4 - text.size(), ' ') + text;
}

void paintMenu(CustomerProgram& program) {
    common::titleFrame(program.frame, "EDIT CUSTOMERS MENU", common::line::kDouble);
    common::setPair(program.frame, common::pair::kNormal);
    const bool fromRentalsMenu = program.block().settings[kReturnMarker] == "F-LEND";
    const std::pair<int, std::string_view> lines[] = {
        {4, "    1 - Add a New Customer"},
        {5, "    2 - Edit an Existing Customer"},
        {6, "    3 - Remove an Existing Customer"},
        {8, "    4 - Edit City Options"},
        {9, "    5 - Edit Bank Card Options"},
        {11, fromRentalsMenu ? "[Esc] - Return to RENTALS & SALES MENU"
                             : "[Esc] - Return to MAIN MENU"},
    };
    for (const auto& [row, text] : lines) program.put(row, 1, text, common::attr::kNormal);
}

[[noreturn]] void switchToLend(CustomerProgram& program, const std::string& message) {
    program.switchTo(program.block().settings[common::setting::kLendDirectory], "LEND.EXE",
                     message);
}

// SKIP.DTA is written whole, so a workstation writing its own copy would
// undo the marks another one set meanwhile: under the file's claim, only
// the marks this run changed go into the table as the file holds it now.
// The claim is waited for while another workstation saves; nothing is
// written before it comes, so the wait may be given up.
void saveSkipTableChanges(CustomerProgram& program) {
    data::FileClaim claim(program.files, data::files::kSkip);
    const auto take = [&] { return claim.tryTake(program.workstationName()); };
    if (!take()) program.lockWaits.waitFor(take, true);
    auto& table = program.block().skipTable;
    data::SkipTable merged = program.files.exists(data::files::kSkip)
                                 ? data::loadSkipTable(program.files)
                                 : program.skipTableAsRead;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] != program.skipTableAsRead[i]) merged[i] = table[i];
    data::saveSkipTable(program.files, merged);
    table = merged;
    program.skipTableAsRead = merged;
}

}  // namespace

void paintStoreStatusLines(CustomerProgram& program) {
    for (int store = 1; store <= data::kStores; ++store) {
        const auto counters = data::readStoreCounters(program.files, store);
        std::string line = "Store #" + std::to_string(store) + " - ";
        if (counters.closed()) {
            line += "CLOSED";
        } else {
            line += "Customers on File = " + countIn4(counters.customersOnFile()) +
                    "     Customers Left = " + countIn4(counters.customersLeft());
        }
        program.put(17 + store, 1, line, common::attr::kNormal);
    }
}

Place menuEntry(CustomerProgram& program) {
    auto& state = program.state;
    auto& block = program.block();
    // A program switch that failed (the sibling is missing) closed the
    // files before the error screen's reset came back here.
    if (!program.files.isOpen(data::slot::kKeys)) data::kKeyFile.open(program.files);
    // Back at the menu the clerk works on no store.
    program.storeHold.reset();
    loadStartingValues(program);
    // A failed save goes to the error screen, whose reset comes back here:
    // the save is given up first, or a disk that stays full would send
    // every reset into the same failing save.
    // One given up while it waited for another workstation is tried again
    // at the next menu entry.
    if (std::exchange(state.skipTableChanged, false) &&
        !program.ranUnlessGivenUp([&] { saveSkipTableChanges(program); }))
        state.skipTableChanged = true;
    state.customerSaved = false;
    state.terminalNumber = data::readNumber(block.settings[common::setting::kTerminalNumber]);
    state.levelAsked = false;
    state.editorFrameDrawn = false;

    if (program.calledByLend()) {
        if (state.returnedOnce) return Place::Exit;
        state.returnedOnce = true;
        return state.customerNumber == 0 ? Place::AddFunction : Place::EditFunction;
    }
    state.removeMode = false;
    state.optionsChanged = false;

    const auto ahead = program.fieldEditor.typedAheadSelection(kLargestSelection);
    if (ahead.kind == common::TypedAhead::Kind::Esc) return Place::Exit;
    if (ahead.kind == common::TypedAhead::Kind::Selection)
        return placeOf(static_cast<int>(data::readWhole(ahead.selection)));

    paintMenu(program);
    paintStoreStatusLines(program);
    for (;;) {
        const auto selection = common::askField(
            program.fieldEditor, {FieldKind::Selection, 24, 21, 1, 0, kLargestSelection});
        if (!selection) return Place::Exit;
        if (!selection->empty()) return placeOf(static_cast<int>(data::readWhole(*selection)));
        program.bell();
    }
}

void exitProgram(CustomerProgram& program) {
    auto& block = program.block();
    auto& marker = block.settings[kReturnMarker];
    if (marker == "INTAKE") {
        marker = "17";
        program.switchTo(block.settings[common::setting::kIntakeDirectory], "INTAKE.EXE",
                         "RETURNING TO CHECK-IN ROUTINE");
    }
    if (program.calledByLend()) {
        if (program.lastRecordA[data::CustomerA::kLastName] == kEmptyLastName)
            program.state.customerNumber = 0;
        block.settings[kCallerId].clear();
        marker = "17";
        block.returnedStore = program.state.storeText;
        switchToLend(program, "RETURNING TO INVOICE");
    }
    if (marker == "F-LEND") {
        marker.clear();
        switchToLend(program, "PROCEEDING TO RENTALS & SALES MENU");
    }
    program.switchTo(block.programDirectory, "HUB.EXE", "PROCEEDING TO MAIN MENU");
}

}  // namespace reelkeep::customer
