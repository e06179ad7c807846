/*
 * Plays scripted waits for a lock on a test harness: keys and callbacks are queued first, then the
 * wait runs through them on the harness's own clock. The lock is just the released flag, which the
 * waiting code asks about through a lambda and the script sets when it is time. Afterwards the
 * tests compare the screen with the copy taken beforehand and read the keys still unread, so the
 * wait must leave both as it found them.
 */
#include "common/lock_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "common/screen.h"
#include "common/settings.h"
#include "support/harness.h"

namespace reelkeep::common {
namespace {

using namespace reelkeep::testing;
using namespace std::chrono_literals;

// A screen with something on the message row, and a lock that another
// workstation gives back when the test says.
struct Waiting {
    Waiting() {
        fillBlockFromSettings(h.block(), Settings{});
        put(h.frame(), kMessageRow, 1, "[Esc] = SAVE & EXIT.", attr::kNormal);
        // Copied after the message row is filled, so a wait that does not put that row back shows
        // up as a difference.
        before = h.screen();
    }

    // Runs the wait; true when it was given up.
    bool wait(bool mayGiveUp) {
        bool givenUp = false;
        h.run([&] {
            try {
                LockWaitScreen(h.frame()).waitFor([&] { return released; }, mayGiveUp);
            } catch (const LockWaitGivenUp&) {
                givenUp = true;
            }
        });
        return givenUp;
    }

    // Empties the keyboard, so it gives the right answer once only, and only after the wait has
    // ended.
    std::vector<Key> typedAhead() {
        std::vector<Key> keys;
        while (const auto key = h.keyboard().poll()) keys.push_back(*key);
        return keys;
    }

    static constexpr int kMessageRow = 23;
    Harness h;
    std::string before;
    bool released = false;
};

TEST(LockWait, TheMessageComesAfterASecondAndGoesWithTheLockKeepingWhatWasTyped) {
    Waiting w;
    std::optional<std::chrono::milliseconds> shownAt;
    // Notes the first pause at which the message is visible, and frees the lock at 3 s so that the
    // wait ends by itself.
    w.h.clock().onPause([&] {
        if (!shownAt && w.h.shows(kWaitingMessage)) shownAt = w.h.clock().elapsed();
        if (w.h.clock().elapsed() >= 3s) w.released = true;
    });
    // Typed before the message could be seen: kept, even the Esc.
    w.h.type("A").press(kEsc).type("B").timeout();
    w.h.then([&] {
        EXPECT_EQ(w.h.text(Waiting::kMessageRow, 1, 53),
                  std::string(kWaitingMessage) + std::string(kGiveUpHint));
        EXPECT_EQ(w.h.attributeAt(Waiting::kMessageRow, 1), w.h.block().attribute(attr::kCursor));
        EXPECT_EQ(w.h.speaker().played, std::vector<std::string>{"beep"});
    });
    w.h.type("C");
    EXPECT_FALSE(w.wait(true));
    ASSERT_TRUE(shownAt.has_value());
    EXPECT_GE(*shownAt, kLockWaitBeforeMessage);
    // The message is only noticed at a pause, so up to two retry intervals of delay are allowed.
    EXPECT_LE(*shownAt, kLockWaitBeforeMessage + 2 * kLockRetry);
    EXPECT_EQ(w.h.screen(), w.before) << "the screen as the message found it";
    EXPECT_EQ(w.typedAhead(),
              (std::vector<Key>{platform::character('A'), kEsc, platform::character('B'),
                                platform::character('C')}));
}

TEST(LockWait, EscGivesUpOnlyAnOperationThatHasWrittenNothing) {
    for (const bool mayGiveUp : {true, false}) {
        Waiting w;
        w.h.timeout().then([&] { EXPECT_EQ(w.h.shows(kGiveUpHint), mayGiveUp) << mayGiveUp; });
        w.h.type("A").press(kEsc);
        // A wait that must go on sounds the refusal and waits for the lock.
        if (!mayGiveUp) w.h.then([&] { w.released = true; });
        EXPECT_EQ(w.wait(mayGiveUp), mayGiveUp);
        EXPECT_EQ(w.h.screen(), w.before) << mayGiveUp;
        EXPECT_EQ(w.h.speaker().played.size(), mayGiveUp ? 1u : 2u) << "the beep, and a bell";
        // The Esc is used up in both cases, whether it gives up or is refused; the A before it
        // must survive.
        EXPECT_EQ(w.typedAhead(), std::vector<Key>{platform::character('A')}) << mayGiveUp;
    }
}

}  // namespace
}  // namespace reelkeep::common
