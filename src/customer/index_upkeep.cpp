/*
 * Files and deletes a customer's name and phone entries under keys made by trimming the text. Each
 * single change builds its own StoreIndexes through withIndexes, so changing both name and phone
 * takes up to four separate rounds. An insert that reports damage ends in a screen that switches
 * programs, and control does not come back to the caller.
 */
#include "customer/index_upkeep.h"

#include "common/fixed_text.h"
#include "common/screen.h"
#include "customer/program.h"
#include "data/customers.h"

namespace reelkeep::customer {

namespace {

using common::trimmed;

template <typename Use>
void withIndexes(CustomerProgram& program, Use use) {
    // The indexes are built on customers, which must therefore be declared first and destroyed
    // last. Both end with this call, so use must not keep a reference to them.
    auto customers = program.storeFiles();
    data::StoreIndexes indexes(customers);
    use(indexes);
}

}  // namespace

void fileIndexEntry(CustomerProgram& program, long customer, data::IndexKind kind,
                    std::string_view text) {
    const std::string_view key = trimmed(text);
    if (kind == data::IndexKind::kPhone && key.empty()) return;
    data::InsertResult result = data::InsertResult::kFiled;
    withIndexes(program, [&](data::StoreIndexes& indexes) {
        result = indexes.insert(kind, customer, key.empty() ? std::string_view(" ") : key);
        indexes.open(kind);
    });
    // The result is carried out of the lambda so that the index objects are already destroyed when
    // this screen, which never returns, comes up.
    if (result == data::InsertResult::kDamaged) damagedIndexScreen(program);
}

void deleteIndexEntry(CustomerProgram& program, long customer, data::IndexKind kind,
                      std::string_view text) {
    const std::string_view key = trimmed(text);
    if (kind == data::IndexKind::kPhone && key.empty()) return;
    // A blank last name was filed as one blank, so its entry is looked for
    // there: left behind, it would point at a cell that no longer holds it.
    withIndexes(program, [&](data::StoreIndexes& indexes) {
        if (indexes.remove(kind, customer, key.empty() ? std::string_view(" ") : key))
            indexes.open(kind);
    });
}

void moveIndexEntries(CustomerProgram& program, std::string_view oldName, std::string_view oldPhone,
                      std::string_view newName, std::string_view newPhone) {
    const long customer = program.state.customerNumber;
    oldName = trimmed(oldName);
    oldPhone = trimmed(oldPhone);
    newName = trimmed(newName);
    newPhone = trimmed(newPhone);
    const bool nameChanged = newName != oldName;
    const bool phoneChanged = newPhone != oldPhone;
    // With SMITH changed to JONES and the same phone, this deletes under SMITH, files under JONES
    // and leaves the phone index alone. When both changed and the name insert meets damage, both
    // old entries are already deleted and the new phone is not filed; the screen then tells the
    // user to reindex.
    if (nameChanged) deleteIndexEntry(program, customer, data::IndexKind::kName, oldName);
    if (phoneChanged) deleteIndexEntry(program, customer, data::IndexKind::kPhone, oldPhone);
    if (nameChanged) fileIndexEntry(program, customer, data::IndexKind::kName, newName);
    if (phoneChanged) fileIndexEntry(program, customer, data::IndexKind::kPhone, newPhone);
}

void damagedIndexScreen(CustomerProgram& program) {
    auto& video = program.video();
    common::setPair(program.frame, common::pair::kNormal);
    video.clearScreen();
    program.bell();
    video.locate(1, 1);
    video.print("INDEX FILE NOT FOUND OR DAMAGED...UNABLE TO COMPLETE TASK.");
    video.locate(3, 1);
    video.print("YOU MUST REINDEX YOUR DATA FILES.  STRIKE A KEY TO EXIT.");
    program.keyboard().wait();
    // The function is declared noreturn, so switchTo must leave by some way other than returning
    // here.
    program.switchTo(program.block().programDirectory, "ARRANGE.EXE",
                     "PROCEEDING TO RE-INDEX MENU");
}

}  // namespace reelkeep::customer
