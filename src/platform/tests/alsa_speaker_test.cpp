#include "platform/alsa_speaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/tone_render.h"
#include "platform/tune.h"

namespace reelkeep::platform {
namespace {

class CountingSpeaker final : public Speaker {
  public:
    void bell() override { ++bells; }
    void beep() override { ++beeps; }
    void play(std::string_view) override { ++tunes; }
    int bells = 0, beeps = 0, tunes = 0;
};

// The speaker plays into ALSA's file device: every sample written lands in
// a raw file beside the test, with no sound card and nothing to hear.
class AlsaSpeakerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!AlsaOutput::open("null", kToneSampleRate))
            GTEST_SKIP() << "ALSA cannot open even its null device here, so no tone can be played";
        char name[] = "/tmp/reelkeep-tones-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        directory_ = name;
        speaker_ = AlsaSpeaker::open("file:FILE=" + raw().string() + ",FORMAT=raw", fallback_);
        ASSERT_NE(speaker_, nullptr);
    }
    void TearDown() override {
        speaker_.reset();
        if (!directory_.empty()) std::filesystem::remove_all(directory_);
    }

    std::filesystem::path raw() const { return directory_ / "tones.raw"; }
    std::vector<std::int16_t> written() const {
        std::ifstream in(raw(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::copy(bytes.begin(), bytes.begin() + samples.size() * 2,
                  reinterpret_cast<char*>(samples.data()));
        return samples;
    }
    static std::vector<std::int16_t> rendered(std::initializer_list<const char*> tunes) {
        std::vector<std::int16_t> all;
        for (const char* music : tunes) {
            const auto samples = renderTune(parseTune(music));
            all.insert(all.end(), samples.begin(), samples.end());
        }
        return all;
    }

    std::filesystem::path directory_;
    CountingSpeaker fallback_;
    std::unique_ptr<AlsaSpeaker> speaker_;
};

TEST_F(AlsaSpeakerTest, AForegroundTuneHasBeenPlayedWhenPlayReturns) {
    speaker_->play("MF O5 T255 L15 CA");
    EXPECT_EQ(written(), rendered({"MF O5 T255 L15 CA"}));
    EXPECT_EQ(fallback_.tunes, 0);
}

TEST_F(AlsaSpeakerTest, TunesSoundInTheOrderAskedFor) {
    // The background tune is still the player's when the foreground one is
    // asked for; the foreground one comes after it, and waits for both.
    speaker_->play("mB o3 t116 l16;D O2 E");
    speaker_->play("T255 L14 O3 MB CDE");
    speaker_->play("MF O2 T255 L16;A");
    EXPECT_EQ(written(),
              rendered({"mB o3 t116 l16;D O2 E", "T255 L14 O3 MB CDE", "MF O2 T255 L16;A"}));
}

TEST_F(AlsaSpeakerTest, TunesPlayAgainAfterBeingSilenced) {
    // A program switch that fails silences the speaker and the program goes
    // on to its error screen, whose tune must still sound.
    speaker_->play("MB T32 L1 CDEF");
    speaker_->silence();
    const auto beforeAgain = written().size();
    speaker_->play("MF O2 T255 L16;A");
    const auto samples = written();
    ASSERT_GE(samples.size(), beforeAgain);
    EXPECT_EQ(
        std::vector<std::int16_t>(samples.begin() + static_cast<long>(beforeAgain), samples.end()),
        rendered({"MF O2 T255 L16;A"}));
}

TEST_F(AlsaSpeakerTest, BellAndBeepStayWithTheTerminalAndBadMusicIsRefused) {
    speaker_->bell();
    speaker_->beep();
    EXPECT_THROW(speaker_->play("O9 C"), std::invalid_argument);
    EXPECT_EQ(fallback_.bells, 1);
    EXPECT_EQ(fallback_.beeps, 1);
    speaker_.reset();
    EXPECT_TRUE(written().empty());
}

TEST(AlsaSpeaker, NoSpeakerOnADeviceThatCannotBeOpened) {
    CountingSpeaker fallback;
    EXPECT_EQ(AlsaSpeaker::open("hw:CARD=reelkeep_no_such_card", fallback), nullptr);
    EXPECT_EQ(AlsaSpeaker::open("no_such_device", fallback), nullptr);
}

}  // namespace
}  // namespace reelkeep::platform
