/*
 * Runs one pass of adding, editing or removing a customer and names the place the screen loop runs
 * next. Each pass checks the password, settles on a customer through prompts or a lookup, then
 * hands over to the editor or the removal question. The steps pass the customer along in
 * program.state, so their order matters. A refused password leads to the menu entry.
 */
#include "customer/functions.h"

#include <string>

#include "common/prompts.h"
#include "common/screen.h"
#include "customer/add_remove.h"
#include "customer/editor.h"
#include "customer/lookup.h"
#include "customer/program.h"
#include "customer/store_prompt.h"

namespace reelkeep::customer {

namespace {

void functionTitle(CustomerProgram& program, std::string_view title) {
    common::titleFrame(program.frame, title, common::line::kDouble);
}

void runEditorFromPage1(CustomerProgram& program) {
    // The page loop stops at page 0, which is also where leaving the editor puts it, so without
    // this runEditor would return at once.
    program.state.editorPage = 1;
    runEditor(program);
}

}  // namespace

bool passwordAccepted(CustomerProgram& program, int slot, std::string_view caption) {
    if (program.state.levelAsked) return true;
    program.state.levelAsked = true;
    return common::checkPassword(program.frame, slot, caption, 12, 1);
}

Place addFunction(CustomerProgram& program, AddStart start) {
    auto& state = program.state;
    // A start at the store prompt, as after a search the user gave up, keeps the title on the
    // screen and leaves firstStorePrompt as it stands.
    if (start == AddStart::PasswordCheck) {
        if (!passwordAccepted(program, common::slot::kAddCustomers, "ADD CUSTOMERS"))
            return Place::MenuEntry;
        functionTitle(program, "ADD A NEW CUSTOMER");
        state.firstStorePrompt = true;
    }
    program.write(5, 1, std::string(75, ' '), common::pair::kNormal);
    state.newCustomerStored = false;
    state.customerNumber = 0;
    storePromptForNewCustomer(program);
    // The search may wait for another workstation to move the scan start;
    // given up, the add begins again at its store prompt.
    long suggestion = 0;
    if (!program.ranUnlessGivenUp([&] { suggestion = freeCellSearch(program); }))
        return Place::AddStorePrompt;
    numberPrompt(program, suggestion);
    newCustomerDefaults(program);
    runEditorFromPage1(program);
    // The next add pass clears the number itself, so this counts for the exit to LEND: it is
    // reached with 0 when nothing was saved.
    if (!state.customerSaved) state.customerNumber = 0;
    return program.calledByLend() ? Place::Exit : Place::AddFunction;
}

Place editFunction(CustomerProgram& program) {
    auto& state = program.state;
    if (!passwordAccepted(program, common::slot::kEditCustomers, "EDIT CUSTOMERS"))
        return Place::MenuEntry;
    state.firstStorePrompt = true;
    if (!program.calledByLend()) functionTitle(program, "EDIT AN EXISTING CUSTOMER");
    customerLookup(program);
    state.adding = false;
    runEditorFromPage1(program);
    return program.calledByLend() ? Place::Exit : Place::EditFunction;
}

Place removeFunction(CustomerProgram& program) {
    auto& state = program.state;
    if (!passwordAccepted(program, common::slot::kRemoveCustomers, "REMOVE CUSTOMERS"))
        return Place::MenuEntry;
    functionTitle(program, "REMOVE AN EXISTING CUSTOMER");
    state.firstStorePrompt = true;
    state.removeMode = true;
    customerLookup(program);
    if (state.selectedByNumber) customerSummary(program);
    confirmRemoval(program);
    // Unlike add and edit, this names itself even for a LEND caller; the way out is a GoTo thrown
    // by a prompt's Esc.
    return Place::RemoveFunction;
}

}  // namespace reelkeep::customer
