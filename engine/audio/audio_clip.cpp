#include "engine/audio/audio_clip.hpp"

#include <cassert>

namespace engine {
namespace {
const std::vector<float> kNoSamples;
}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : m_name(std::move(name)),
      m_sampleRate(sampleRate),
      m_expectedSeconds(0),
      m_samples(std::move(samples)),
      m_ready(true) {
    assert(sampleRate > 0 && "AudioClip needs a positive sample rate");
    m_filling.store(true);
}

AudioClip::AudioClip(std::string name, int sampleRate, double expectedSeconds)
    : m_name(std::move(name)),
      m_sampleRate(sampleRate),
      m_expectedSeconds(expectedSeconds),
      m_ready(false) {
    assert(sampleRate > 0 && "AudioClip needs a positive sample rate");
}

std::shared_ptr<AudioClip> AudioClip::MakePending(std::string name, int sampleRate,
                                                  double expectedSeconds) {
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), sampleRate, expectedSeconds));
}

const std::vector<float>& AudioClip::Samples() const {
    // The acquire load pairs with the release store in Fill(): a reader that sees the flag also
    // sees the vector's contents.
    return IsReady() ? m_samples : kNoSamples;
}

double AudioClip::Length() const {
    if (!IsReady()) return m_expectedSeconds;
    return static_cast<double>(m_samples.size()) / m_sampleRate;
}

bool AudioClip::Fill(std::vector<float> samples) {
    // m_filling makes the hand-over single-shot even when two threads race to fill.
    if (m_filling.exchange(true)) return false;
    m_samples = std::move(samples);
    m_ready.store(true, std::memory_order_release);
    return true;
}

}  // namespace engine
