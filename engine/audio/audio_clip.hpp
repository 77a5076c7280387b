#pragma once
/// A sound held in memory: mono 16-bit samples at a sample rate of its own.
///
/// Clips are made from float samples in [-1, 1] (what the synthesiser renders) and kept as 16-bit
/// integers, half the memory of floats and far below what anyone hears (quantisation noise sits
/// about 96 dB under full scale). Sample i reads back as Pcm()[i] / kPcmScale.
///
/// A clip is shared between the main thread (sources that play it) and the audio thread (the mixer
/// that reads it), always through `std::shared_ptr<const AudioClip>`, so a clip that a voice still
/// plays stays alive after its owner lets it go.
///
/// Most clips are complete when they are made. A clip can also be made *pending*: it has its name,
/// rate and expected length at once, and gets its samples exactly once later, from any thread, via
/// Fill() (sounds are synthesised in the background this way). Until then it is silent: the mixer
/// holds a voice on a pending clip at its start and begins playing when the samples arrive. A
/// pending clip may be rendered only when first needed: Request() (which the mixer calls when a
/// voice starts on it) runs the clip's first-use hook once.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    /// Full scale of the 16-bit samples: a float sample x is stored as x * kPcmScale, rounded.
    static constexpr float kPcmScale = 32768.0f;

    /// A complete clip. `sampleRate` in Hz (> 0); samples in [-1, 1] (clamped).
    AudioClip(std::string name, int sampleRate, const std::vector<float>& samples);

    /// A pending clip whose samples come later through Fill(). `expectedSeconds` is what Length()
    /// reports until then. `onFirstUse`, when given, runs once, on the first Request().
    static std::shared_ptr<AudioClip> MakePending(std::string name, int sampleRate,
                                                  double expectedSeconds,
                                                  std::function<void()> onFirstUse = {});

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    /// Samples per second, Hz.
    int SampleRate() const { return m_sampleRate; }
    /// True once the samples are in (always for a complete clip). Safe from any thread.
    bool IsReady() const { return m_ready.load(std::memory_order_acquire); }
    /// The 16-bit samples; empty while the clip is pending. Never changes once IsReady() is true.
    const std::vector<std::int16_t>& Pcm() const;
    /// The samples as floats in [-1, 1) (a copy: for tools and checks, not for playing).
    std::vector<float> Samples() const;
    /// Number of samples (frames: clips are mono); 0 while pending.
    std::size_t FrameCount() const { return Pcm().size(); }
    /// Length in seconds: samples / rate, or the expected length while pending.
    double Length() const;

    /// Says the clip is needed now: the first call on a pending clip runs its first-use hook
    /// (which starts rendering it). Later calls, and calls on other clips, do nothing. Safe from
    /// any thread.
    void Request() const;
    /// True once Request() has been called (or the clip was made complete).
    bool WasRequested() const { return m_requested.load(std::memory_order_acquire); }

    /// Gives a pending clip its samples (floats in [-1, 1]) and makes it ready. Call once; a
    /// second call, or a call on a complete clip, is ignored and returns false. Safe to call
    /// from a worker thread.
    bool Fill(const std::vector<float>& samples);

  private:
    AudioClip(std::string name, int sampleRate, double expectedSeconds,
              std::function<void()> onFirstUse);

    std::string m_name;
    int m_sampleRate;
    double m_expectedSeconds;
    std::vector<std::int16_t> m_pcm;
    std::function<void()> m_onFirstUse;  // set at construction, never changed
    std::atomic<bool> m_ready;
    std::atomic<bool> m_filling{false};
    mutable std::atomic<bool> m_requested{false};
};

}  // namespace engine
