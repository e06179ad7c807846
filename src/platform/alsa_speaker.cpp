#include "platform/alsa_speaker.h"

#include <alsa/asoundlib.h>

#include <algorithm>

#include "platform/tone_render.h"
#include "platform/tune.h"

namespace reelkeep::platform {

namespace {

// The device buffer holds about this much sound: silence() and a device
// failure are noticed within it.
constexpr unsigned kLatencyMicroseconds = 100'000;
// Samples handed to the device at a time, so a stop is seen between them.
constexpr std::size_t kChunkSamples = kToneSampleRate / 50;

// ALSA writes its complaints to standard error, which is the screen here.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

struct AlsaOutput::Handle {
    snd_pcm_t* pcm = nullptr;
    ~Handle() {
        if (pcm) snd_pcm_close(pcm);
    }
};

AlsaOutput::AlsaOutput(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
AlsaOutput::~AlsaOutput() = default;

std::unique_ptr<AlsaOutput> AlsaOutput::open(const std::string& device, int sampleRate) {
    snd_lib_error_set_handler(ignoreAlsaMessage);
    auto handle = std::make_unique<Handle>();
    // Opened without waiting: a device another program holds counts as none.
    if (snd_pcm_open(&handle->pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        handle->pcm = nullptr;
        return nullptr;
    }
    if (snd_pcm_nonblock(handle->pcm, 0) < 0 ||
        snd_pcm_set_params(handle->pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                           static_cast<unsigned>(sampleRate), 1, kLatencyMicroseconds) < 0)
        return nullptr;
    return std::unique_ptr<AlsaOutput>(new AlsaOutput(std::move(handle)));
}

bool AlsaOutput::write(const std::int16_t* samples, std::size_t count) {
    while (count > 0) {
        snd_pcm_sframes_t written = snd_pcm_writei(handle_->pcm, samples, count);
        if (written < 0) {
            if (snd_pcm_recover(handle_->pcm, static_cast<int>(written), 1) < 0) return false;
            continue;
        }
        samples += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

void AlsaOutput::drain() {
    snd_pcm_drain(handle_->pcm);
    snd_pcm_prepare(handle_->pcm);
}

std::unique_ptr<AlsaSpeaker> AlsaSpeaker::open(const std::string& device, Speaker& fallback) {
    auto output = AlsaOutput::open(device, kToneSampleRate);
    if (!output) return nullptr;
    return std::make_unique<AlsaSpeaker>(std::move(output), fallback);
}

AlsaSpeaker::AlsaSpeaker(std::unique_ptr<AlsaOutput> output, Speaker& fallback)
    : output_(std::move(output)), fallback_(fallback) {}

AlsaSpeaker::~AlsaSpeaker() {
    silence();
}

void AlsaSpeaker::play(std::string_view music) {
    const Tune tune = parseTune(music);
    std::unique_lock lock(mutex_);
    if (failed_) {
        lock.unlock();
        fallback_.play(music);
        return;
    }
    queue_.push_back(renderTune(tune));
    const long mine = ++queued_;
    if (!player_.joinable()) player_ = std::thread([this] { playQueuedTunes(); });
    changed_.notify_all();
    if (!tune.background) changed_.wait(lock, [&] { return played_ >= mine; });
}

void AlsaSpeaker::silence() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (player_.joinable()) player_.join();
    std::lock_guard lock(mutex_);
    stop_ = false;
    queue_.clear();
    played_ = queued_;
}

bool AlsaSpeaker::stopping() {
    std::lock_guard lock(mutex_);
    return stop_;
}

bool AlsaSpeaker::playSamples(const std::vector<std::int16_t>& samples) {
    for (std::size_t at = 0; at < samples.size(); at += kChunkSamples) {
        if (stopping()) return false;
        if (!output_->write(samples.data() + at, std::min(kChunkSamples, samples.size() - at))) {
            std::lock_guard lock(mutex_);
            failed_ = true;
            return false;
        }
    }
    return true;
}

void AlsaSpeaker::playQueuedTunes() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return stop_ || failed_ || !queue_.empty(); });
        if (stop_ || failed_) break;
        const std::vector<std::int16_t> samples = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        // The next tune follows without a gap; the last one is waited for,
        // so a foreground tune has sounded when its player is told.
        const bool played = playSamples(samples);
        lock.lock();
        if (played && queue_.empty()) {
            lock.unlock();
            output_->drain();
            lock.lock();
        }
        ++played_;
        changed_.notify_all();
    }
    // Nobody waits for what will not be played.
    queue_.clear();
    played_ = queued_;
    changed_.notify_all();
}

}  // namespace reelkeep::platform
