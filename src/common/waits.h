#pragma once
// The waits of the common frame. The suite's programs counted keyboard polls
// or idle rounds, so their waits were as long as the machine was slow; here
// they are times of about the feel they had on the PCs the suite was made
// for:
//
//   - a "TOO LARGE!" / "TOO SMALL!" message waits 700 polls for a key:
//     kLimitMessageWait, 1200 ms, ended at once by a key;
//   - a short message stays for the block's message delay count n of idle
//     rounds: n x 2 ms, never less than 300 ms (so 700 gives 1400 ms), not
//     ended by a key (what is typed meanwhile stays typed ahead);
//   - the field editor polls the keyboard kIdlePoll at a time; after the
//     block's idle poll limit of empty polls it stops polling and waits for
//     a key instead (limit 0: it keeps polling).

#include <chrono>

#include "common/frame.h"
#include "common/handoff.h"

namespace reelkeep::common {

inline constexpr std::chrono::milliseconds kLimitMessageWait{1200};
inline constexpr std::chrono::milliseconds kIdlePoll{10};
inline constexpr std::chrono::milliseconds kShortestMessageDelay{300};
inline constexpr std::chrono::milliseconds kMessageDelayPerRound{2};

// How long a short message stays: the block's message delay count as time.
std::chrono::milliseconds messageDelay(const HandOffBlock& block);

// Leaves a short message on the screen for the message delay, times over.
void pauseForMessage(Frame& frame, int times = 1);

}  // namespace reelkeep::common
