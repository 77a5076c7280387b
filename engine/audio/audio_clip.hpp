#pragma once
/// A sound held in memory: mono 32-bit float samples at a sample rate of its own.
///
/// A clip is shared between the main thread (sources that play it) and the audio thread (the mixer
/// that reads it), always through `std::shared_ptr<const AudioClip>`, so a clip that a voice still
/// plays stays alive after its owner lets it go.
///
/// Most clips are complete when they are made. A clip can also be made *pending*: it has its name,
/// rate and expected length at once, and gets its samples exactly once later, from any thread, via
/// Fill() (long music is synthesised in the background this way). Until then it is silent: the
/// mixer holds a voice on a pending clip at its start and begins playing when the samples arrive.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    /// A complete clip. `sampleRate` in Hz (> 0); samples in [-1, 1].
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    /// A pending clip whose samples come later through Fill(). `expectedSeconds` is what Length()
    /// reports until then.
    static std::shared_ptr<AudioClip> MakePending(std::string name, int sampleRate,
                                                  double expectedSeconds);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    /// Samples per second, Hz.
    int SampleRate() const { return m_sampleRate; }
    /// True once the samples are in (always for a complete clip). Safe from any thread.
    bool IsReady() const { return m_ready.load(std::memory_order_acquire); }
    /// The samples; empty while the clip is pending. Never changes once IsReady() is true.
    const std::vector<float>& Samples() const;
    /// Number of samples (frames: clips are mono); 0 while pending.
    std::size_t FrameCount() const { return Samples().size(); }
    /// Length in seconds: samples / rate, or the expected length while pending.
    double Length() const;

    /// Gives a pending clip its samples and makes it ready. Call once; a second call, or a call on
    /// a complete clip, is ignored and returns false. Safe to call from a worker thread.
    bool Fill(std::vector<float> samples);

  private:
    AudioClip(std::string name, int sampleRate, double expectedSeconds);

    std::string m_name;
    int m_sampleRate;
    double m_expectedSeconds;
    std::vector<float> m_samples;
    std::atomic<bool> m_ready;
    std::atomic<bool> m_filling{false};
};

}  // namespace engine
