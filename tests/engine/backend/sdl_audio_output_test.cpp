// The sound device opens in the background: frames go on meanwhile and keep the mixer moving,
// a device that opens takes over the mixing, and a missing one is reported once.

#include "engine/backend/sdl/sdl_audio_output.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr const char* kNoDevice = "audio: no sound device";

// Steps frames of 10 ms until the output has settled (device running or given up), at most a
// minute of real time. Returns the frames stepped.
int StepUntilSettled(SdlAudioOutput& out) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int frames = 0;
    do {
        out.StepSilent(0.01f);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (out.IsOpening() && std::chrono::steady_clock::now() < giveUp);
    out.StepSilent(0.01f);
    return frames + 1;
}

class AudioDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        LogSink::SetEcho(false);
        LogSink::Clear();
        SetAudio(&m_mixer);
    }
    void TearDown() override {
        SetAudio(nullptr);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        LogSink::SetEcho(true);
    }
    AudioMixer m_mixer;
};

TEST_F(AudioDriver, WithoutADeviceFramesKeepTheMixerMovingAndSaySoOnce) {
    // Over SDL_AUDIODRIVER too, which the test run sets for the whole suite.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    auto clip = std::make_shared<AudioClip>("tone", 48000, std::vector<float>(48000 * 5, 0.1f));
    m_mixer.PlayVoice({.clip = clip, .group = "Sfxs"});
    SdlAudioOutput out;
    out.Open();
    const int frames = StepUntilSettled(out);
    EXPECT_FALSE(out.IsOpen());
    EXPECT_FALSE(out.IsOpening());
    EXPECT_EQ(LogSink::CountContaining(kNoDevice, LogLevel::Info), 1u);
    // Every frame, opening or not, moved the voices on by its frame time.
    EXPECT_NEAR(m_mixer.Time(), frames * 0.01, 1e-3);
    out.Open();  // a device that was not there is not asked for again
    EXPECT_FALSE(out.IsOpening());
    out.StepSilent(0.01f);
    EXPECT_EQ(LogSink::CountContaining(kNoDevice, LogLevel::Info), 1u);
}

TEST_F(AudioDriver, AnOpenedDeviceTakesOverTheMixingFromTheFrames) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SdlAudioOutput out;
    out.Open();
    StepUntilSettled(out);
    if (!out.IsOpen()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_EQ(LogSink::CountContaining(kNoDevice, LogLevel::Info), 0u);
    EXPECT_GT(out.SampleRate(), 0);
    // Frames no longer mix: only the device's own thread moves the clock now.
    const double before = m_mixer.Time();
    for (int i = 0; i < 50; ++i) out.StepSilent(1.0f);
    EXPECT_LT(m_mixer.Time() - before, 10.0);
    out.Close();
    EXPECT_FALSE(out.IsOpen());
    // Closing again, or closing an output never opened, is harmless.
    out.Close();
    SdlAudioOutput never;
    never.Close();
}

}  // namespace
}  // namespace engine
