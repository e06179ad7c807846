// The hold of a store: workstations share it, a rebuild takes it whole only
// when nobody holds it, and it lasts while the customer file's slot is
// re-opened. Two DataFiles of this process stand for two workstations.

#include "data/store_hold.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/customers.h"
#include "data/tests/scratch_dir.h"

namespace reelkeep::data {
namespace {

class StoreHoldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("PATRA-1.FIL", std::string(CustomerRecordA::kLength, 'X'));
        dir.write("PATRA-2.FIL", std::string(CustomerRecordA::kLength, 'X'));
    }

    testing::ScratchDir dir;
    platform::ErrorContext errors;
    DataFiles frontDesk{dir.prefix(), true, errors};
    DataFiles backOffice{dir.prefix(), true, errors};
    DataFiles rebuild{dir.prefix(), false, errors};
};

TEST_F(StoreHoldTest, ARebuildWaitsForNoWorkstation) {
    std::optional<StoreHold> front(StoreHold::share(frontDesk, "1"));
    std::optional<StoreHold> back(StoreHold::share(backOffice, "1"));
    EXPECT_FALSE(StoreHold::takeWhole(rebuild, "1"));
    EXPECT_TRUE(StoreHold::takeWhole(rebuild, "2"));  // another store is free

    front.reset();
    EXPECT_FALSE(StoreHold::takeWhole(rebuild, "1"));
    back.reset();
    EXPECT_TRUE(StoreHold::takeWhole(rebuild, "1"));
}

TEST_F(StoreHoldTest, LastsWhileTheSlotIsReopenedAndClosed) {
    const StoreHold front = StoreHold::share(frontDesk, "1");
    frontDesk.reopen(slot::kCustomerA);
    EXPECT_FALSE(StoreHold::takeWhole(rebuild, "1"));
    frontDesk.closeAll();
    EXPECT_FALSE(StoreHold::takeWhole(rebuild, "1"));
}

TEST_F(StoreHoldTest, ARebuildHoldsOffTheOtherRebuildsAndASingleUserHoldsNothing) {
    DataFiles alone{dir.prefix(), false, errors};
    const StoreHold single = StoreHold::share(alone, "1");
    std::optional<StoreHold> whole = StoreHold::takeWhole(rebuild, "1");
    ASSERT_TRUE(whole);
    EXPECT_FALSE(StoreHold::takeWhole(alone, "1"));
    whole.reset();
    EXPECT_TRUE(StoreHold::takeWhole(alone, "1"));
}

TEST_F(StoreHoldTest, AStoreWithoutCustomerFileCannotBeHeld) {
    try {
        StoreHold::share(frontDesk, "3");
        ADD_FAILURE() << "held a store without PATRA-3.FIL";
    } catch (const platform::RunError& e) {
        EXPECT_EQ(e.code(), platform::kFileNotFound);
        EXPECT_EQ(errors.recordedFile, dir.prefix() + "PATRA-3.FIL");
    }
}

}  // namespace
}  // namespace reelkeep::data
