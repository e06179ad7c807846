#pragma once
// The speaker on a sound card: tunes play as tones through an ALSA playback
// device, while the bell and the beep stay with the fallback speaker (the
// terminal's bell, heard where the clerk sits).
//
// Tunes play on a player thread the speaker owns, one after another in the
// order asked for. A background tune is handed to it and play() returns at
// once, so the screen is drawn while it sounds; a foreground tune returns
// once it has been played to its end (after any background tune before it).
// silence() drops what has not been played yet and ends the thread (the
// next tune starts it again); it is called before another program takes
// the terminal over, and by the destructor. Once the device fails (a card
// unplugged), the speaker goes on with the fallback speaker's tunes.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/speaker.h"

namespace reelkeep::platform {

// One open ALSA playback stream of 16-bit mono samples.
class AlsaOutput {
  public:
    // The stream on `device` ("default", "hw:1", "file:FILE=out.raw"), or
    // null when it cannot be opened or set up; ALSA's own messages are kept
    // off the screen.
    static std::unique_ptr<AlsaOutput> open(const std::string& device, int sampleRate);
    ~AlsaOutput();
    AlsaOutput(const AlsaOutput&) = delete;
    AlsaOutput& operator=(const AlsaOutput&) = delete;

    // Writes samples, waiting for room in the device's buffer; an underrun
    // is recovered from. False when the device has failed.
    bool write(const std::int16_t* samples, std::size_t count);
    // Waits until everything written has been played.
    void drain();

  private:
    struct Handle;
    explicit AlsaOutput(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

class AlsaSpeaker final : public Speaker {
  public:
    // A speaker on the ALSA device, or null when it cannot be opened.
    static std::unique_ptr<AlsaSpeaker> open(const std::string& device, Speaker& fallback);
    AlsaSpeaker(std::unique_ptr<AlsaOutput> output, Speaker& fallback);
    ~AlsaSpeaker() override;
    AlsaSpeaker(const AlsaSpeaker&) = delete;
    AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

    void bell() override { fallback_.bell(); }
    void beep() override { fallback_.beep(); }
    // Throws std::invalid_argument for music outside the tune language.
    void play(std::string_view music) override;
    void silence() override;

  private:
    void playQueuedTunes();
    // Plays one tune's samples; false when stopped or the device failed.
    bool playSamples(const std::vector<std::int16_t>& samples);
    bool stopping();

    std::unique_ptr<AlsaOutput> output_;
    Speaker& fallback_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<std::int16_t>> queue_;
    long queued_ = 0;  // tunes handed to the player, ever
    long played_ = 0;  // tunes played to their end (or dropped), ever
    bool stop_ = false;
    bool failed_ = false;
    std::thread player_;
};

}  // namespace reelkeep::platform
