/*
 * Taking a hold first opens customer file A in its slot, then locks one byte of it; the returned
 * object owns that locked file, and its destructor unlocks the byte.
 */
#include "data/store_hold.h"

#include "data/customers.h"

namespace reelkeep::data {

StoreHold StoreHold::share(DataFiles& files, std::string_view storeText) {
    if (!files.networkMode()) return StoreHold(nullptr);
    CustomerFiles(files, std::string(storeText)).openA();
    return StoreHold(
        files.lockByte(slot::kCustomerA, kStoreHoldByte, DataFiles::ByteLock::kShared));
}

std::optional<StoreHold> StoreHold::takeWhole(DataFiles& files, std::string_view storeText) {
    CustomerFiles(files, std::string(storeText)).openA();
    auto file =
        files.lockByte(slot::kCustomerA, kStoreHoldByte, DataFiles::ByteLock::kExclusiveIfFree);
    if (!file) return std::nullopt;
    return StoreHold(std::move(file));
}

StoreHold::~StoreHold() {
    // A moved-from hold has a null file, so the byte is unlocked once.
    if (file_) file_->unlock(kStoreHoldByte, 1);
}

}  // namespace reelkeep::data
