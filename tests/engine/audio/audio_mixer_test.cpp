/*
 * Pins down what the mixer puts out, without a sound device. Time moves on as a test asks for
 * audio: MixHeadless takes seconds and returns interleaved stereo samples, while Mix fills a
 * caller's buffer of a given frame count, which lets a test look at single blocks. Voices are
 * started, paused and stopped between those calls, and their effect is read from the samples, the
 * voice positions and the history. The last tests mix on a second thread and swap the mixer that
 * Audio() returns.
 */
#include "engine/audio/audio_mixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr int kRate = AudioMixer::kHeadlessRate;

// The sample count is seconds times rate, cut to a whole number: 0.5 s at 16000 gives 8000
// samples. The wave starts at exactly 0, so starting a voice adds no jump of its own.
std::shared_ptr<AudioClip> Sine(const char* name, double seconds, double hz, float amplitude,
                                int rate = kRate) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = amplitude * static_cast<float>(std::sin(6.283185307179586 * hz * i / rate));
    }
    return std::make_shared<AudioClip>(name, rate, std::move(s));
}

float Peak(const std::vector<float>& v) {
    float p = 0;
    for (float x : v) p = std::max(p, std::fabs(x));
    return p;
}

// A sum of squares, so doubling the amplitude makes it four times as large. It is summed in double
// to keep small samples from being lost.
double Energy(const std::vector<float>& v) {
    double e = 0;
    for (float x : v) e += static_cast<double>(x) * x;
    return e;
}

TEST(AudioMixerVolume, DecibelsMapToGain) {
    struct Case {
        // The gain is 10 to the power dB / 20, so -20 gives 0.1 and 6 gives about 1.995. The
        // formula would give 0.0001 at -80, but from there down the gain is cut to 0; -79.9 is
        // still on the curve.
        float dB, gain;
    } cases[] = {{0, 1.0f},   {-6, 0.501187f}, {-20, 0.1f}, {6, 1.995262f}, {-79.9f, 1.0116e-4f},
                 {-80, 0.0f}, {-120, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(AudioMixer::DbToGain(c.dB), c.gain, 1e-5f) << c.dB << " dB";
    }
    EXPECT_EQ(AudioMixer::DbToGain(-80), 0.0f);  // exactly silent, not just quiet
}

TEST(AudioMixerVolume, DefaultGroupsExposeTheirParameters) {
    AudioMixer mixer;
    for (const char* name : {"Master", "Bgs", "Sfxs", "UI"}) {
        // Starts at a value no group has, so a GetFloat that returned true without writing would
        // be caught.
        float dB = 99;
        EXPECT_TRUE(mixer.HasGroup(name)) << name;
        EXPECT_TRUE(mixer.GetFloat(name, dB)) << name;
        EXPECT_EQ(dB, 0.0f) << name;
    }
    EXPECT_TRUE(mixer.SetFloat("Bgs", -12.5f));
    float dB = 0;
    ASSERT_TRUE(mixer.GetFloat("Bgs", dB));
    EXPECT_EQ(dB, -12.5f);
    EXPECT_NEAR(mixer.EffectiveGain("Bgs"), AudioMixer::DbToGain(-12.5f), 1e-6f);

    // An unknown parameter changes nothing and leaves the output untouched.
    float untouched = 42;
    EXPECT_FALSE(mixer.SetFloat("Music", -80));
    EXPECT_FALSE(mixer.GetFloat("Music", untouched));
    EXPECT_EQ(untouched, 42);
    // Volumes below silence are held at -80.
    mixer.SetFloat("UI", -300);
    ASSERT_TRUE(mixer.GetFloat("UI", dB));
    EXPECT_EQ(dB, -80.0f);
}

TEST(AudioMixerVolume, GroupAtMinus80SilencesItsSourcesOnly) {
    AudioMixer mixer;
    auto clip = Sine("tone", 0.5, 440, 0.5f);
    // Set before anything is mixed: the output is then expected to be zero from its first sample,
    // with no ramp down from 0 dB.
    mixer.SetFloat("Sfxs", -80);
    mixer.PlayVoice({.clip = clip, .group = "Sfxs"});
    mixer.PlayVoice({.clip = clip, .group = "Sfxs", .loop = true});
    // Shorter than the 0.5 s clip, so the one-shot has not run out when the voices are counted
    // below.
    const std::vector<float> muted = mixer.MixHeadless(0.2);
    EXPECT_TRUE(std::all_of(muted.begin(), muted.end(), [](float x) { return x == 0.0f; }));
    // The muted voices still run (they are playing, just silent) ...
    EXPECT_EQ(mixer.VoiceCount(), 2u);

    // ... and a voice in another group is heard over them.
    mixer.PlayVoice({.clip = clip, .group = "UI"});
    EXPECT_GT(Peak(mixer.MixHeadless(0.1)), 0.4f);

    // Muting the master silences every group.
    mixer.SetFloat("Master", -80);
    mixer.MixHeadless(0.02);  // the gain ramps down over one block
    const std::vector<float> all = mixer.MixHeadless(0.1);
    EXPECT_EQ(Peak(all), 0.0f);
}

TEST(AudioMixerVolume, VolumeChangeRampsInsteadOfJumping) {
    AudioMixer mixer;
    // With a constant level, any change between neighbouring output samples comes from the gain
    // and not from the clip.
    std::vector<float> ones(kRate, 0.5f);
    auto clip = std::make_shared<AudioClip>("dc", kRate, ones);
    mixer.PlayVoice({.clip = clip, .group = "Bgs"});
    // 256 frames of two channels. The left sample of frame f is block[f * 2], so block[255 * 2] is
    // the last one.
    std::vector<float> block(256 * 2);
    mixer.Mix(block.data(), 256, 2, kRate);
    EXPECT_FLOAT_EQ(block[0], 0.5f);
    mixer.SetFloat("Bgs", -80);
    mixer.Mix(block.data(), 256, 2, kRate);
    // From 0.5 down to 0 across the block in small steps: no click.
    float biggestStep = 0;
    for (int f = 1; f < 256; ++f) {
        biggestStep = std::max(biggestStep, std::fabs(block[f * 2] - block[f * 2 - 2]));
    }
    EXPECT_GT(block[0], 0.49f);
    EXPECT_NEAR(block[255 * 2], 0.0f, 1e-6f);
    // Spread over 256 frames, the fall from 0.5 takes about 0.002 per frame, while a sudden change
    // would show as a step of 0.5.
    EXPECT_LT(biggestStep, 0.005f);
}

TEST(AudioMixerVoices, OneShotPlayedTwiceIsMixedTwice) {
    // Kept quiet so that two voices add up to 0.2. Near full scale the limiter would spoil the
    // exact doubling checked below.
    auto clip = Sine("click", 0.1, 1000, 0.1f);
    AudioMixer once, twice;
    once.PlayVoice({.clip = clip, .group = "UI"});
    twice.PlayVoice({.clip = clip, .group = "UI"});
    twice.PlayVoice({.clip = clip, .group = "UI"});
    EXPECT_EQ(twice.VoiceCount(), 2u);
    const std::vector<float> a = once.MixHeadless(0.05);
    const std::vector<float> b = twice.MixHeadless(0.05);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(b[i], 2 * a[i], 1e-6f) << i;
    EXPECT_NEAR(Energy(b) / Energy(a), 4.0, 1e-3);  // same clip in phase: twice the amplitude

    // A second shot started half-way does not cut the first off: both run to their ends.
    AudioMixer staggered;
    const VoiceId first = staggered.PlayVoice({.clip = clip, .group = "UI"});
    staggered.MixHeadless(0.05);
    const VoiceId second = staggered.PlayVoice({.clip = clip, .group = "UI"});
    EXPECT_TRUE(staggered.IsPlaying(first));
    EXPECT_TRUE(staggered.IsPlaying(second));
    EXPECT_NEAR(staggered.VoicePosition(first), 0.05, 1e-3);
    // This brings the first shot to 0.11 s, past its end, and the second to 0.06 s.
    staggered.MixHeadless(0.06);
    EXPECT_FALSE(staggered.IsPlaying(first));  // finished after its 0.1 s
    EXPECT_TRUE(staggered.IsPlaying(second));
}

TEST(AudioMixerVoices, LoopKeepsPlayingAndOneShotEnds) {
    AudioMixer mixer;
    auto clip = Sine("short", 0.01, 500, 0.5f);
    const VoiceId loop = mixer.PlayVoice({.clip = clip, .group = "Bgs", .loop = true});
    const VoiceId once = mixer.PlayVoice({.clip = clip, .group = "Sfxs"});
    // The loop passes its 0.01 s clip a hundred times in this call, while the one-shot ends in the
    // first round.
    mixer.MixHeadless(1.0);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_GT(Peak(mixer.MixHeadless(0.02)), 0.4f);  // still sounding after 100 rounds
    EXPECT_LT(mixer.VoicePosition(loop), 0.01);      // wrapped, never past the clip's end
}

TEST(AudioMixerVoices, PauseHoldsPositionAndResumeGoesOn) {
    AudioMixer mixer;
    auto clip = Sine("music", 2.0, 220, 0.5f);
    const VoiceId id = mixer.PlayVoice({.clip = clip, .group = "Bgs"});
    mixer.MixHeadless(0.25);
    mixer.PauseVoice(id);
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_TRUE(mixer.IsPaused(id));
    mixer.MixHeadless(0.02);  // fades out
    EXPECT_EQ(Peak(mixer.MixHeadless(0.5)), 0.0f);
    // Neither the fade nor the silence after it moves the position, so resuming repeats nothing
    // and skips nothing beyond the fade itself.
    EXPECT_NEAR(mixer.VoicePosition(id), 0.25, 1e-3);

    mixer.ResumeVoice(id);
    EXPECT_TRUE(mixer.IsPlaying(id));
    EXPECT_GT(Peak(mixer.MixHeadless(0.25)), 0.4f);
    EXPECT_NEAR(mixer.VoicePosition(id), 0.5, 1e-3);

    mixer.StopVoice(id);
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_FALSE(mixer.IsPaused(id));
    // A stopped voice leaves the count at once, although its fade-out is still to be mixed.
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    mixer.MixHeadless(0.02);  // fades out
    EXPECT_EQ(Peak(mixer.MixHeadless(0.1)), 0.0f);
    // Stopping or pausing an id that is gone does nothing.
    mixer.StopVoice(id);
    mixer.PauseVoice(id);
    // A null clip is turned down with id 0, so callers can tell it from a started voice.
    EXPECT_EQ(mixer.PlayVoice({.clip = nullptr}), 0u);
}

TEST(AudioMixerVoices, StopAndPauseFadeOutInsteadOfCutting) {
    // A steady level cut to zero from one sample to the next is a click; the mixer fades.
    auto level = std::make_shared<AudioClip>("level", kRate, std::vector<float>(kRate, 0.5f));
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stop" : "pause");
        AudioMixer mixer;
        const VoiceId id = mixer.PlayVoice({.clip = level, .group = "Sfxs"});
        std::vector<float> block(512 * 2);
        mixer.Mix(block.data(), 512, 2, kRate);
        // Index 1022 is the left sample of the last frame, 511 * 2. The level has to be steady
        // here, or the fade measured next would not start from 0.5.
        ASSERT_FLOAT_EQ(block[1022], 0.5f);
        stop ? mixer.StopVoice(id) : mixer.PauseVoice(id);
        mixer.Mix(block.data(), 512, 2, kRate);
        // The step across the block border counts as well. A hard cut would sit exactly there,
        // where the loop below does not look.
        float biggestStep = std::fabs(block[0] - 0.5f);
        for (int f = 1; f < 512; ++f) {
            biggestStep = std::max(biggestStep, std::fabs(block[f * 2] - block[f * 2 - 2]));
        }
        // Across all 512 frames the fall is about 0.001 per frame. Steps under 0.002 also mean
        // that the fade from 0.5 needs more than 250 frames, so shortening it below that fails
        // here.
        EXPECT_LT(biggestStep, 0.002f);
        EXPECT_NEAR(block[1022], 0.0f, 1e-6f);
        mixer.Mix(block.data(), 512, 2, kRate);
        EXPECT_EQ(Peak(block), 0.0f);
        // Three blocks have been mixed by now, yet the position must be that of the first block
        // alone: the fade plays on past the pause without using up the clip.
        if (!stop) {
            // Resuming fades back in from silence, from where the pause was.
            EXPECT_NEAR(mixer.VoicePosition(id), 512.0 / kRate, 1e-9);
            mixer.ResumeVoice(id);
            mixer.Mix(block.data(), 512, 2, kRate);
            EXPECT_LT(block[0], 0.002f);
            EXPECT_FLOAT_EQ(block[1022], 0.5f);
        }
    }
}

TEST(AudioMixerVoices, OutputPauseHoldsEveryVoice) {
    AudioMixer mixer;
    auto clip = Sine("music", 1.0, 220, 0.5f);
    const VoiceId id = mixer.PlayVoice({.clip = clip, .group = "Bgs"});
    mixer.MixHeadless(0.1);
    mixer.SetOutputPaused(true);
    // Zero is expected from the first sample on. Pausing the whole output does not fade the way
    // pausing a single voice does.
    EXPECT_EQ(Peak(mixer.MixHeadless(0.3)), 0.0f);
    EXPECT_NEAR(mixer.VoicePosition(id), 0.1, 1e-3);
    // The mixer's clock stands still too: of the 0.4 s asked for so far, the 0.3 s mixed while
    // paused do not count.
    EXPECT_NEAR(mixer.Time(), 0.1, 1e-3);
    mixer.SetOutputPaused(false);
    EXPECT_GT(Peak(mixer.MixHeadless(0.1)), 0.4f);
}

TEST(AudioMixerVoices, ResamplesClipRateAndPitch) {
    // A 1 kHz tone stored at 16 kHz keeps its pitch and length at the 48 kHz output.
    AudioMixer mixer;
    auto clip = Sine("low-rate", 0.5, 1000, 0.5f, 16000);
    const VoiceId id = mixer.PlayVoice({.clip = clip, .group = "UI"});
    const std::vector<float> out = mixer.MixHeadless(0.4);
    // Counts sign changes in the left channel. A sine has two per period, so 1000 Hz over 0.4 s
    // gives about 800, and 800 / 0.4 / 2 is 1000 again. Without resampling, the 16 kHz samples
    // would run three times too fast and give about 3000.
    int crossings = 0;
    for (std::size_t f = 1; f < out.size() / 2; ++f) {
        if ((out[2 * f - 2] < 0) != (out[2 * f] < 0)) ++crossings;
    }
    EXPECT_NEAR(crossings / 0.4 / 2, 1000, 10);
    EXPECT_NEAR(mixer.VoicePosition(id), 0.4, 1e-3);

    // Pitch 2 plays twice as fast: the 0.5 s clip is over after 0.25 s.
    AudioMixer fast;
    const VoiceId up = fast.PlayVoice({.clip = clip, .group = "UI", .pitch = 2.0f});
    // At double speed this uses 0.48 s of the clip, just short of its end. The 0.02 s that follow
    // bring it to 0.52 s.
    fast.MixHeadless(0.24);
    EXPECT_TRUE(fast.IsPlaying(up));
    fast.MixHeadless(0.02);
    EXPECT_FALSE(fast.IsPlaying(up));
}

TEST(AudioMixerVoices, LimiterKeepsAPileOfLoudVoicesInRange) {
    AudioMixer mixer;
    auto clip = Sine("loud", 0.3, 300, 0.9f);
    // The voices start together and are in phase, so their peaks would add up to 20 * 0.9 = 18
    // without a limit.
    for (int i = 0; i < 20; ++i) mixer.PlayVoice({.clip = clip, .group = "Sfxs"});
    const std::vector<float> out = mixer.MixHeadless(0.3);
    EXPECT_LE(Peak(out), 1.0f);
    EXPECT_GT(Peak(out), 0.85f);  // limited, not crushed
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return std::isfinite(x); }));
}

TEST(AudioMixerVoices, PendingClipStartsWhenItsSamplesArrive) {
    AudioMixer mixer;
    auto pending = AudioClip::MakePending("later", kRate, 1.0);
    EXPECT_FALSE(pending->IsReady());
    EXPECT_DOUBLE_EQ(pending->Length(), 1.0);
    const VoiceId id = mixer.PlayVoice({.clip = pending, .group = "Bgs"});
    EXPECT_EQ(Peak(mixer.MixHeadless(0.2)), 0.0f);
    // A voice waiting for samples counts as playing but stays at position 0, so a late clip loses
    // none of its beginning.
    EXPECT_TRUE(mixer.IsPlaying(id));
    EXPECT_EQ(mixer.VoicePosition(id), 0.0);

    std::vector<float> samples(kRate, 0.25f);
    EXPECT_TRUE(pending->Fill(samples));
    EXPECT_FALSE(pending->Fill(samples));  // once only
    const std::vector<float> out = mixer.MixHeadless(0.1);
    EXPECT_FLOAT_EQ(out[0], 0.25f);  // from its very start
    EXPECT_NEAR(mixer.VoicePosition(id), 0.1, 1e-3);
}

TEST(AudioMixerHistory, RecordsWhatStartedAndStoppedWithGroupAndTime) {
    AudioMixer mixer;
    auto click = Sine("click", 0.1, 1000, 0.2f);
    auto music = Sine("music", 5.0, 220, 0.2f);
    const VoiceId bg = mixer.PlayVoice({.clip = music, .group = "Bgs", .loop = true});
    mixer.MixHeadless(0.5);
    mixer.PlayVoice({.clip = click, .group = "UI"});
    mixer.MixHeadless(0.5);
    // Nothing is mixed between these three calls, so they are recorded as they are made, in call
    // order and with the same time. The click's Finish comes earlier in the list because it is
    // recorded while mixing, at about 0.5 + 0.1 s.
    mixer.PauseVoice(bg);
    mixer.ResumeVoice(bg);
    mixer.StopVoice(bg);

    const std::vector<VoiceRecord> h = mixer.History();
    ASSERT_EQ(h.size(), 6u);
    struct Expected {
        VoiceEvent event;
        const char* clip;
        const char* group;
        double time;
    } expected[] = {
        {VoiceEvent::Start, "music", "Bgs", 0.0},  {VoiceEvent::Start, "click", "UI", 0.5},
        {VoiceEvent::Finish, "click", "UI", 0.6},  {VoiceEvent::Pause, "music", "Bgs", 1.0},
        {VoiceEvent::Resume, "music", "Bgs", 1.0}, {VoiceEvent::Stop, "music", "Bgs", 1.0}};
    for (std::size_t i = 0; i < h.size(); ++i) {
        EXPECT_EQ(h[i].event, expected[i].event) << i;
        EXPECT_EQ(h[i].clip, expected[i].clip) << i;
        EXPECT_EQ(h[i].group, expected[i].group) << i;
        EXPECT_NEAR(h[i].time, expected[i].time, 0.011) << i;  // within one mixing block
    }
    EXPECT_EQ(h[0].voice, bg);
}

TEST(AudioMixerHistory, IsCappedAndKeepsTheNewest) {
    AudioMixer mixer;
    auto clip = Sine("tick", 0.01, 1000, 0.1f);
    // Each round writes a Start and a Stop, so the loop makes twice this many records and more
    // than half of them have to be dropped.
    const std::size_t plays = AudioMixer::kHistoryCapacity + 10;
    VoiceId last = 0;
    for (std::size_t i = 0; i < plays; ++i) {
        last = mixer.PlayVoice({.clip = clip, .group = "UI"});
        mixer.StopVoice(last);
    }
    const std::vector<VoiceRecord> h = mixer.History();
    EXPECT_EQ(h.size(), AudioMixer::kHistoryCapacity);
    EXPECT_EQ(h.back().voice, last);
    EXPECT_EQ(h.back().event, VoiceEvent::Stop);
    mixer.ClearHistory();
    EXPECT_TRUE(mixer.History().empty());
}

TEST(AudioMixerHistory, UnknownGroupPlaysIntoMaster) {
    AudioMixer mixer;
    const VoiceId id = mixer.PlayVoice({.clip = Sine("x", 0.1, 440, 0.1f), .group = "Nope"});
    EXPECT_TRUE(mixer.IsPlaying(id));
    // The record names the group the voice really plays in, not the one that was asked for.
    EXPECT_EQ(mixer.History().back().group, "Master");
}

TEST(AudioMixerThreads, MixOnAnotherThreadWhileVoicesChange) {
    // The device callback mixes on its own thread while the game plays and stops voices.
    AudioMixer mixer;
    auto clip = Sine("shot", 0.02, 800, 0.3f);
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread device([&] {
        std::vector<float> buffer(256 * 2);
        while (!done) {
            mixer.Mix(buffer.data(), 256, 2, kRate);
            for (float x : buffer) {
                // The negated <= matters: any comparison with NaN is false, so a plain "> 1" would
                // let NaN through. The abort ends the whole run, since this is not the test's own
                // thread.
                if (!(std::fabs(x) <= 1.0f)) std::abort();  // NaN or out of range
            }
            ++blocks;
        }
    });
    std::vector<VoiceId> ids;
    for (int i = 0; i < 3000; ++i) {
        // Every seventh voice loops and would not end by itself, so some voices are still there
        // for StopAll.
        ids.push_back(
            mixer.PlayVoice({.clip = clip, .group = i % 2 ? "UI" : "Sfxs", .loop = i % 7 == 0}));
        // Reaches back to an id from about half-way, for example ids[150] at i = 300. That voice
        // may have finished long ago, so stopping ids that are gone is exercised too. The index is
        // in range because ids already holds i + 1 entries.
        if (i % 3 == 0) mixer.StopVoice(ids[static_cast<std::size_t>(i / 2)]);
        if (i % 5 == 0) mixer.PauseVoice(ids.back());
        // Runs from 0 to -79 dB, so the group gets very quiet but does not reach the cut to
        // silence at -80.
        if (i % 11 == 0) mixer.SetFloat("UI", static_cast<float>(-(i % 80)));
    }
    while (blocks < 20) std::this_thread::yield();
    // The device thread is still running here, so StopAll too has to work alongside Mix.
    mixer.StopAll();
    done = true;
    // The thread uses mixer, done and blocks by reference, so it must have ended before they go
    // out of scope.
    device.join();
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    std::size_t starts = 0, ends = 0;
    for (const VoiceRecord& r : mixer.History()) {
        if (r.event == VoiceEvent::Start) ++starts;
        if (r.event == VoiceEvent::Stop || r.event == VoiceEvent::Finish) ++ends;
    }
    // The newest records are kept; every voice that started in them ended in them or later.
    EXPECT_GT(starts, 0u);
    // Not an equality: the oldest records are dropped first, so a Start can be lost while its end
    // is kept, but not the other way round.
    EXPECT_GE(ends, starts);
}

TEST(AudioMixerGlobal, SetAudioInstallsTheProcessMixer) {
    AudioMixer& fallback = Audio();
    AudioMixer mine;
    SetAudio(&mine);
    EXPECT_EQ(&Audio(), &mine);
    // The installed mixer is a local of this test. It has to be taken out again before it is
    // destroyed, or Audio() would go on returning it to later tests.
    SetAudio(nullptr);
    EXPECT_EQ(&Audio(), &fallback);
}

}  // namespace
}  // namespace engine
