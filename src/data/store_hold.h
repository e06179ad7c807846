#pragma once
// Who works on a store's customers. In network mode a workstation that
// works on a store (patr, from the moment its store prompt chose the store)
// holds it: a shared lock on one byte of the store's customer file A, far
// beyond any record, so any number of workstations hold a store together.
// Rebuilding the store's indexes takes that byte exclusively and without
// waiting, so a rebuild never starts under a workstation that holds the
// store, and a workstation that chooses the store while a rebuild runs
// waits until it is done.
//
// The lock is taken on the open file of the customer file A slot, once
// more (as a RecordLock is), so it stays while the slot is re-opened and
// ends with the hold, or with the program: a program switch closes every
// file.

#include <memory>
#include <optional>
#include <string_view>

#include "data/access.h"

namespace reelkeep::data {

// The byte of customer file A a store's hold is on: beside the byte of the
// growth turn, which is taken exclusively by every write that makes the
// file longer and must not wait for the holds.
inline constexpr long long kStoreHoldByte = kGrowthTurnByte + 1;

class StoreHold {
  public:
    // A workstation's hold on the store, waiting while a rebuild has it; in
    // single-user mode nobody else works on the store and nothing is
    // locked. Opens customer file A in its slot.
    static StoreHold share(DataFiles& files, std::string_view storeText);
    // The whole store for a rebuild, in either mode; nothing when another
    // program holds any of it. Opens customer file A in its slot.
    static std::optional<StoreHold> takeWhole(DataFiles& files, std::string_view storeText);

    // The lock is on an open file that the slot shares until it is closed,
    // so it is given back by the hold's end alone, never by replacing it.
    StoreHold(StoreHold&&) = default;
    StoreHold& operator=(StoreHold&&) = delete;
    ~StoreHold();

  private:
    explicit StoreHold(std::unique_ptr<platform::OpenFile> file) : file_(std::move(file)) {}

    std::unique_ptr<platform::OpenFile> file_;  // null: nothing held
};

}  // namespace reelkeep::data
