#pragma once
// Keeping the store's name and phone indexes in step with the customer
// files: filing an entry, deleting one, and the damaged-index screen that
// sends the user to the re-index program when an index cannot take an entry.

#include <string_view>

#include "data/indexes.h"

namespace reelkeep::customer {

struct CustomerProgram;

// Files the customer under the key of `text` in the current store's index
// (a blank last name is filed as one blank; a blank phone is not filed).
// Does not return when the index is full or damaged.
void fileIndexEntry(CustomerProgram& program, long customer, data::IndexKind kind,
                    std::string_view text);

// Marks the customer's entry under `text` (the text it was filed under)
// deleted; nothing happens when there is none. A blank name is looked for
// under the one blank it was filed as; a blank phone was never filed.
void deleteIndexEntry(CustomerProgram& program, long customer, data::IndexKind kind,
                      std::string_view text);

// The entries of the current customer whose last name or home phone changed:
// the deletes of the old entries first (name, then phone), then the inserts
// of the new ones. Texts are compared without trailing blanks.
void moveIndexEntries(CustomerProgram& program, std::string_view oldName, std::string_view oldPhone,
                      std::string_view newName, std::string_view newPhone);

// The message that the indexes must be rebuilt, a key, and the switch to
// the re-index program.
[[noreturn]] void damagedIndexScreen(CustomerProgram& program);

}  // namespace reelkeep::customer
