// Clips keep 16-bit samples, and a clip rendered on first use asks for its samples once.

#include "engine/audio/audio_clip.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(AudioClipSamples, AreKeptAsSixteenBitsAndReadBackWithinAStep) {
    struct Case {
        float in;
        std::int16_t pcm;
    };
    const Case cases[] = {
        {0.0f, 0},
        {0.25f, 8192},
        {-0.5f, -16384},
        {-1.0f, -32768},
        {1.0f, 32767},
        {1.5f, 32767},
        {-3.0f, -32768},
        {0.1f, 3277},
        {-1e-6f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
    };
    std::vector<float> in;
    for (const Case& c : cases) in.push_back(c.in);
    const AudioClip clip("table", 44100, in);
    ASSERT_EQ(clip.FrameCount(), in.size());
    const std::vector<float> back = clip.Samples();
    for (std::size_t i = 0; i < in.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(clip.Pcm()[i], cases[i].pcm);
        // Half a step of rounding; full scale itself is one step short of +1.
        if (std::isfinite(in[i]) && std::fabs(in[i]) <= 1.0f) {
            EXPECT_NEAR(back[i], in[i], 1.0f / AudioClip::kPcmScale + 1e-7f);
        }
    }
    EXPECT_DOUBLE_EQ(clip.Length(), static_cast<double>(in.size()) / 44100);
}

TEST(AudioClipPending, FirstUseHookRunsOnceWhateverThreadsAsk) {
    std::atomic<int> calls{0};
    auto clip = AudioClip::MakePending("later", 44100, 2.0, [&calls] { ++calls; });
    EXPECT_FALSE(clip->WasRequested());
    EXPECT_TRUE(clip->Samples().empty());
    EXPECT_DOUBLE_EQ(clip->Length(), 2.0);
    std::vector<std::thread> askers;
    for (int i = 0; i < 8; ++i) askers.emplace_back([&clip] { clip->Request(); });
    for (std::thread& t : askers) t.join();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_TRUE(clip->WasRequested());

    EXPECT_TRUE(clip->Fill(std::vector<float>(100, 0.5f)));
    EXPECT_EQ(clip->Pcm().size(), 100u);
    EXPECT_EQ(clip->Pcm()[0], 16384);
    clip->Request();
    EXPECT_EQ(calls.load(), 1);

    // A clip filled before anyone asked for it never runs its hook.
    auto early = AudioClip::MakePending("early", 44100, 1.0, [&calls] { ++calls; });
    early->Fill({0.0f});
    early->Request();
    EXPECT_EQ(calls.load(), 1);
}

}  // namespace
}  // namespace engine
