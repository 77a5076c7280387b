#pragma once
/// An audio source on a scene object: one clip played (and looped) at a time, plus one-shots
/// that overlap rather than cut each other off. Plays through the process-wide mixer into its
/// output group ("Bgs", "Sfxs", "UI"...). Disabling or destroying the source stops its sounds.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/core/component.hpp"

namespace engine {

struct AudioSourceDef {
    std::shared_ptr<const AudioClip> clip;
    /// Mixer group the source plays into.
    std::string group = "Sfxs";
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
};

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(AudioSourceDef def) : clip(std::move(def.clip)), group(std::move(def.group)),
        volume(def.volume), loop(def.loop), playOnAwake(def.playOnAwake) {}

    std::shared_ptr<const AudioClip> clip;
    std::string group = "Sfxs";
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    /// Starts `clip` from its beginning, replacing what Play() started before.
    void Play();
    /// Plays `oneShot` (or `clip`) once over whatever is playing.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot = nullptr, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();
    /// The main clip is playing (not paused, not finished).
    bool IsPlaying() const;
    /// How many times Play() or PlayOneShot() started a sound, for tests and scripts.
    int PlayCount() const { return m_playCount; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceId m_voice = 0;
    std::vector<VoiceId> m_oneShots;
    int m_playCount = 0;
    bool m_enabledOnce = false;
};

}  // namespace engine
