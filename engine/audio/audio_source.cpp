/*
 * Plays a source's clip and its overlapping one-shots as mixer voices, remembered by id, where 0
 * means no main voice. Pause(), UnPause() and IsPlaying() deal with the main voice alone; Stop()
 * ends the one-shots as well.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>

namespace engine {

void AudioSource::Play() {
    m_playCount++;
    if (!clip) return;
    AudioMixer& mixer = Audio();
    if (m_voice) mixer.StopVoice(m_voice);
    m_voice = mixer.PlayVoice({.clip = clip, .group = group, .volume = volume, .loop = loop});
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    m_playCount++;
    auto which = oneShot ? std::move(oneShot) : clip;
    if (!which) return;
    AudioMixer& mixer = Audio();
    // Drops finished one-shots so the list does not grow with each call; paused ones stay so
    // Stop() can end them.
    std::erase_if(m_oneShots, [&mixer](VoiceId v) { return !mixer.IsPlaying(v) && !mixer.IsPaused(v); });
    m_oneShots.push_back(
        mixer.PlayVoice({.clip = std::move(which), .group = group, .volume = volume * volumeScale}));
}

void AudioSource::Pause() {
    if (m_voice) Audio().PauseVoice(m_voice);
}

void AudioSource::UnPause() {
    if (m_voice) Audio().ResumeVoice(m_voice);
}

void AudioSource::Stop() {
    AudioMixer& mixer = Audio();
    if (m_voice) mixer.StopVoice(m_voice);
    m_voice = 0;
    for (VoiceId v : m_oneShots) mixer.StopVoice(v);
    m_oneShots.clear();
}

bool AudioSource::IsPlaying() const { return m_voice && Audio().IsPlaying(m_voice); }

void AudioSource::OnEnable() {
    // Later enables do not play, even though OnDisable() stopped the sound.
    if (playOnAwake && !m_enabledOnce) Play();
    m_enabledOnce = true;
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
