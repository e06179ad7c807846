#include "common/form_loop.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "support/harness.h"

namespace reelkeep::common {
namespace {

using namespace reelkeep::testing;

// A page of four text fields that notes where the cursor went; "BAD" is
// refused, and the page keys do what the test says.
class NotingPage final : public FormPage {
  public:
    std::span<const int> order() const override { return kOrder; }
    int firstField() override {
        ++starts;
        return 1;
    }
    FieldStop stop(int field) const override {
        const auto found = stops.find(field);
        return found == stops.end() ? FieldStop::Always : found->second;
    }
    EntryRequest entry(int field) override {
        visited.push_back(field);
        return {.kind = FieldKind::Text,
                .row = 5,
                .column = 10,
                .length = 5,
                .initialText = values[field]};
    }
    EndingKeys keys() const override {
        return {KeyClass::F1, KeyClass::F3, KeyClass::F4, KeyClass::Esc};
    }
    bool take(int field, std::string value) override {
        if (value == "BAD") return false;
        values[field] = std::move(value);
        return true;
    }
    void show(int field) override { shown.push_back(field); }
    FormStep handle(KeyClass key, int field) override {
        handled.push_back({key, field});
        return onKey ? onKey(key, field) : FormStep::leave();
    }
    bool* movingBackward() override { return withFlag ? &backward : nullptr; }
    void goingBack() override { backward = true; }

    std::map<int, FieldStop> stops;
    std::map<int, std::string> values{{1, "OLD1"}, {2, "OLD2"}, {3, "OLD3"}, {4, "OLD4"}};
    std::function<FormStep(KeyClass, int)> onKey;
    bool withFlag = false;
    bool backward = false;

    std::vector<int> visited;
    std::vector<int> shown;
    std::vector<std::pair<KeyClass, int>> handled;
    int starts = 0;

  private:
    static constexpr std::array<int, 4> kOrder{1, 2, 3, 4};
};

struct Form {
    Form() { h.block().bell = "\a"; }
    bool run() {
        return h.run([&] { runForm(editor, page); });
    }
    Harness h;
    FieldEditor editor{h.frame()};
    NotingPage page;
};

TEST(FormLoop, EnterAndF2GoOnF1GoesBackRefusedValuesAreEnteredAgain) {
    Form f;
    f.h.press(F(1));                // field 1: back, round to the last
    f.h.type("D").press(kEnter);    // field 4: kept, round to the first
    f.h.type("A").press(kEnter);    // field 1
    f.h.type("B").press(F(2));      // field 2: F2 as Enter
    f.h.type("X").press(F(1));      // field 3: back, "X" not kept
    f.h.press(kEnter);              // field 2: nothing typed, old value stays
    f.h.type("BAD").press(kEnter);  // field 3: refused, the same field again
    f.h.press(kEsc);                // field 3: the page leaves
    ASSERT_TRUE(f.run());
    EXPECT_EQ(f.page.visited, (std::vector<int>{1, 4, 1, 2, 3, 2, 3, 3}));
    EXPECT_EQ(f.page.shown, (std::vector<int>{1, 4, 1, 2, 3, 2}));
    EXPECT_EQ(f.page.values,
              (std::map<int, std::string>{{1, "A"}, {2, "B"}, {3, "OLD3"}, {4, "D"}}));
    EXPECT_EQ(f.page.handled, (std::vector<std::pair<KeyClass, int>>{{KeyClass::Esc, 3}}));
}

TEST(FormLoop, SkippedFieldsStopTheCursorOnlyWhileMovingBackward) {
    Form f;
    f.page.withFlag = true;
    f.page.stops = {{2, FieldStop::Skipped}, {3, FieldStop::OutOfReach}};
    f.h.press(kEnter);  // field 1: on past 2 and 3
    f.h.press(F(1));    // field 4: back past 3 (out of reach), stops at skipped 2
    f.h.press(kEnter);  // field 2: Enter ends the backward move
    f.h.press(kEsc);    // field 4
    ASSERT_TRUE(f.run());
    EXPECT_EQ(f.page.visited, (std::vector<int>{1, 4, 2, 4}));
    EXPECT_FALSE(f.page.backward);
}

TEST(FormLoop, APageOfSkippedFieldsStillStopsAfterOneRound) {
    Form f;
    f.page.stops = {{1, FieldStop::Skipped},
                    {2, FieldStop::Skipped},
                    {3, FieldStop::Skipped},
                    {4, FieldStop::Skipped}};
    f.h.press(kEnter).press(kEsc);
    ASSERT_TRUE(f.run());
    EXPECT_EQ(f.page.visited, (std::vector<int>{1, 2}));
}

TEST(FormLoop, PageKeysMoveTheCursorRestartTheLoopOrLeaveIt) {
    Form f;
    f.page.stops = {{2, FieldStop::Skipped}};
    f.page.onKey = [](KeyClass key, int) {
        if (key == KeyClass::F3) return FormStep::at(2);  // skipped: on to 3
        if (key == KeyClass::F4) return FormStep::restart();
        return FormStep::leave();
    };
    f.h.type("Z").press(F(3));  // field 1: typed text dropped
    f.h.press(F(5));            // not a key of the page: the bell
    f.h.press(F(4));            // field 3
    f.h.press(kEsc);            // field 1 again
    ASSERT_TRUE(f.run());
    EXPECT_EQ(f.page.visited, (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(f.page.starts, 2);
    EXPECT_EQ(f.page.values[1], "OLD1");
    EXPECT_EQ(f.page.handled, (std::vector<std::pair<KeyClass, int>>{
                                  {KeyClass::F3, 1}, {KeyClass::F4, 3}, {KeyClass::Esc, 1}}));
    EXPECT_EQ(f.h.speaker().played, std::vector<std::string>{"bell"});
}

}  // namespace
}  // namespace reelkeep::common
