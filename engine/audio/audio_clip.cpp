/*
 * Converts float samples to 16-bit once, when a clip is built or filled, then hands them out by
 * reference. A pending clip moves through one-way flags: Request() trips m_requested and may run
 * the hook, while Fill() claims m_filling, writes m_pcm and publishes it through m_ready. No flag
 * is ever cleared, so readers need no lock.
 */
#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

// Pcm() returns a reference, so the pending case needs an empty vector that outlives the call.
const std::vector<std::int16_t> kNoSamples;

std::vector<std::int16_t> ToPcm(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // NaN and infinities become silence, since lround() has no defined result for them.
        const float x = std::isfinite(samples[i]) ? samples[i] : 0.0f;
        // 1.0 scales to 32768, one past the 16-bit maximum, and is clamped to 32767; -1.0 fits
        // exactly.
        pcm[i] = static_cast<std::int16_t>(
            std::clamp(std::lround(x * AudioClip::kPcmScale), -32768L, 32767L));
    }
    return pcm;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, const std::vector<float>& samples)
    : m_name(std::move(name)),
      m_sampleRate(sampleRate),
      m_expectedSeconds(0),
      m_pcm(ToPcm(samples)),
      m_ready(true),
      m_filling(true),
      m_requested(true) {
    assert(sampleRate > 0 && "AudioClip needs a positive sample rate");
}

AudioClip::AudioClip(std::string name, int sampleRate, double expectedSeconds,
                     std::function<void()> onFirstUse)
    : m_name(std::move(name)),
      m_sampleRate(sampleRate),
      m_expectedSeconds(expectedSeconds),
      m_onFirstUse(std::move(onFirstUse)),
      m_ready(false) {
    assert(sampleRate > 0 && "AudioClip needs a positive sample rate");
}

std::shared_ptr<AudioClip> AudioClip::MakePending(std::string name, int sampleRate,
                                                  double expectedSeconds,
                                                  std::function<void()> onFirstUse) {
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), sampleRate, expectedSeconds, std::move(onFirstUse)));
}

const std::vector<std::int16_t>& AudioClip::Pcm() const {
    // The acquire load pairs with the release store in Fill(): a reader that sees the flag also
    // sees the vector's contents.
    return IsReady() ? m_pcm : kNoSamples;
}

std::vector<float> AudioClip::Samples() const {
    // One Pcm() call keeps size and contents consistent if Fill() lands midway.
    const std::vector<std::int16_t>& pcm = Pcm();
    std::vector<float> out(pcm.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) out[i] = pcm[i] / kPcmScale;
    return out;
}

double AudioClip::Length() const {
    if (!IsReady()) return m_expectedSeconds;
    return static_cast<double>(m_pcm.size()) / m_sampleRate;
}

void AudioClip::Request() const {
    if (m_requested.exchange(true, std::memory_order_acq_rel)) return;
    // A clip filled before its first request never runs the hook.
    if (m_onFirstUse && !IsReady()) m_onFirstUse();
}

bool AudioClip::Fill(const std::vector<float>& samples) {
    // m_filling makes the hand-over single-shot even when two threads race to fill.
    if (m_filling.exchange(true)) return false;
    m_pcm = ToPcm(samples);
    m_ready.store(true, std::memory_order_release);
    return true;
}

}  // namespace engine
