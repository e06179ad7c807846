/*
 * Asks which store the add or edit works on and returns only once that store is open and held.
 * Both entry points pass their wording to run(), which repeats the question after a closed store
 * or a wait given up; Esc leaves through goTo() instead. The answer goes into state.storeText and
 * state.storeNumber, from which the store's files and counters are then reached.
 */
#include "customer/store_prompt.h"

#include <string>

#include "common/ask.h"
#include "common/screen.h"
#include "customer/program.h"
#include "data/customers.h"
#include "data/number_text.h"
#include "data/store_counters.h"

namespace reelkeep::customer {

using common::FieldKind;

namespace {

using common::pair::kNormal;
using common::pair::kValue;

constexpr int kPromptRow = 3;

// The column equals the question's length, 51 for a new customer. The echo's leading blank thus
// falls on the question's closing space and the digit on column 52, where the preset 1 stood.
struct Variant {
    std::string_view question;
    int column;  // of the field and the echo
    int echoBlanks;
};

constexpr Variant kNewCustomer{"Enter the store number for the new customer (1-4): ", 51, 5};
constexpr Variant kExistingCustomer{"Enter the store number for the customer (1-4): ", 47, 4};

std::string ask(CustomerProgram& program, const Variant& variant) {
    auto& state = program.state;
    // A single-store set-up skips the question once. Clearing the flag matters when the wait for
    // store 1 is given up: the next pass then really asks, instead of answering 1 again without
    // end.
    if (program.block().settings[common::setting::kSingleStore] == "1" && state.firstStorePrompt) {
        state.firstStorePrompt = false;
        return "1";
    }
    const auto answer = common::askField(
        program.fieldEditor, {FieldKind::WholeNumber, kPromptRow, variant.column, 1, 1, 4, "1"});
    if (!answer) goTo(Place::MenuEntry);
    return *answer;
}

// Stores 2-4 are refused while their capacity is exactly 0; store 1 is
// always open.
bool closed(CustomerProgram& program, const std::string& store) {
    const int number = static_cast<int>(data::readWhole(store));
    return number != 1 && data::readStoreCounters(program.files, number).capacity == 0;
}

void run(CustomerProgram& program, const Variant& variant) {
    auto& state = program.state;
    program.write(24, 1, "[Esc] = Return to Customer File Maintenance Menu.", kNormal);
    for (;;) {
        state.editorFrameDrawn = false;
        program.write(kPromptRow, 1, variant.question, kNormal);
        program.write(kPromptRow, static_cast<int>(variant.question.size()) + 1, "1 ", kValue);
        std::string store = ask(program, variant);
        if (store.empty()) store = "1";
        program.write(kPromptRow, variant.column,
                      " " + store + std::string(static_cast<std::size_t>(variant.echoBlanks), ' '),
                      kValue);
        if (closed(program, store)) {
            program.beep();
            program.write(kPromptRow, variant.column, " STORE " + store + " IS CLOSED!",
                          common::pair::kCursor);
            program.pauseForMessage();
            // As wide as the message: " STORE 3 IS CLOSED!" takes 19 columns.
            program.write(kPromptRow, variant.column, std::string(19, ' '), common::pair::kCursor);
            continue;
        }
        // Set before the hold, because holdStore() takes the store from state.storeText. After a
        // wait given up they keep this store until the next answer replaces it.
        state.storeText = store;
        state.storeNumber = static_cast<int>(data::readWhole(store));
        // A store being re-indexed is waited for; given up, the store is
        // asked for again.
        if (program.ranUnlessGivenUp([&] { program.holdStore(); })) return;
    }
}

}  // namespace

void storePromptForNewCustomer(CustomerProgram& program) {
    run(program, kNewCustomer);
}

void storePromptForExistingCustomer(CustomerProgram& program) {
    program.write(5, 1, std::string(75, ' '), kNormal);
    program.write(6, 1, std::string(75, ' '), kNormal);
    run(program, kExistingCustomer);
    // Has to follow run(), since storeFiles() and the counters go by the store just chosen.
    program.storeFiles().openA();
    program.state.highestNumber =
        data::readStoreCounters(program.files, program.state.storeNumber).highestNumber;
}

}  // namespace reelkeep::customer
