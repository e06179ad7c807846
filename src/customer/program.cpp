/*
 * Builds the run's working state from the hand-off block, drives the editor pages, and hands the
 * state back when a sibling program takes over. The constructors copy the customer, store and skip
 * table into the members the screens work on. runEditor() loops on state.editorPage, which the
 * pages change to steer it, and switchTo() writes customer and store back to the block before it
 * throws.
 */
#include "customer/program.h"

#include <cmath>

#include "common/jumps.h"
#include "common/screen.h"
#include "customer/editor.h"
#include "data/number_text.h"

namespace reelkeep::customer {

namespace {

// The hand-off's customer number as a cell number; kNoCell when it names
// no cell, so that an edit the rentals program asked for hands back 0.
long handedCustomer(float handed) {
    // 12.5 truncates to 12 and is refused; NaN is refused too, since it never equals itself. The
    // range test comes before the cast because converting a float that does not fit a long is
    // undefined.
    const bool whole = std::trunc(handed) == handed;
    if (!whole || std::abs(handed) > static_cast<float>(data::kHighestCustomerNumber))
        return kNoCell;
    return static_cast<long>(handed);
}

data::DataFiles dataFilesOf(common::Frame& frame, platform::FileSystem* fileSystem) {
    if (fileSystem)
        return data::DataFiles(*fileSystem, frame.block.dataDirectory, frame.block.networkMode(),
                               frame.errors);
    return data::DataFiles(frame.block.dataDirectory, frame.block.networkMode(), frame.errors);
}

}  // namespace

CustomerProgram::CustomerProgram(common::Frame& frame) : CustomerProgram(frame, nullptr) {}

CustomerProgram::CustomerProgram(common::Frame& frame, platform::FileSystem& fileSystem)
    : CustomerProgram(frame, &fileSystem) {}

CustomerProgram::CustomerProgram(common::Frame& frame, platform::FileSystem* fileSystem)
    : frame(frame), fieldEditor(frame), lockWaits(frame), files(dataFilesOf(frame, fileSystem)) {
    // The files wait through this pointer; lockWaits is declared before them, so it is destroyed
    // after them.
    files.setLockWaiter(&lockWaits);
    // The customer and store the rentals program handed over.
    state.customerNumber = handedCustomer(frame.block.customerNumber);
    state.storeText = frame.block.storeText;
    state.storeNumber = static_cast<int>(data::readWhole(state.storeText));
    skipTableAsRead = frame.block.skipTable;
}

void CustomerProgram::holdStore() {
    // The argument of emplace() is evaluated before the old value is destroyed, so without this
    // reset the old store would still be held while share() waits for the new one.
    storeHold.reset();
    storeHold.emplace(data::StoreHold::share(files, state.storeText));
}

bool CustomerProgram::calledByLend() const {
    return frame.block.settings[common::setting::kCallerId] == "LEND";
}

std::string CustomerProgram::workstationName() const {
    const std::string& terminal = frame.block.settings[common::setting::kTerminalNumber];
    return terminal.empty() ? "A TERMINAL WITHOUT A NUMBER" : "TERMINAL " + terminal;
}

bool CustomerProgram::steppingOffered() const {
    return !state.adding && !calledByLend();
}

void CustomerProgram::switchTo(const std::string& directory, const std::string& file,
                               const std::string& message) {
    // The hand-off block carries customer numbers as single-precision reals.
    block().customerNumber = static_cast<float>(state.customerNumber);
    block().storeText = state.storeText;
    throw common::ProgramSwitch{directory, file, message};
}

// The caller sets state.editorPage first: 0 returns at once, and a number other than 1 or 2 runs
// page 3. Exceptions other than RestartEditorPage end the loop with editorPage as it stood.
void runEditor(CustomerProgram& program) {
    while (program.state.editorPage != 0) {
        try {
            switch (program.state.editorPage) {
                case 1:
                    runPage1(program);
                    break;
                case 2:
                    runPage2(program);
                    break;
                default:
                    runPage3(program);
                    break;
            }
        } catch (const RestartEditorPage&) {
        }
    }
}

}  // namespace reelkeep::customer
