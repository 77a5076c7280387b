#pragma once
/// The engine's audio mixer: mixer groups with volume parameters in decibels, and our own mixing of
/// playing voices into an interleaved float buffer.
///
/// Groups form a tree under "Master". A group's gain is its own volume times its parent's; a volume
/// at or below -80 dB is silence (gain exactly 0). The groups "Bgs", "Sfxs" and "UI" exist from the
/// start, each with an exposed parameter of the same name ("Master" is exposed too), which is what
/// the settings panel moves with SetFloat().
///
/// A voice is one playing of a clip: clip, group, volume, pitch, loop, position and a paused flag.
/// Every PlayVoice() makes a new voice, so two one-shots of the same clip overlap instead of
/// cutting each other off. Voices are resampled linearly from the clip's rate to the output rate.
/// Nothing changes level in a step: a volume change ramps across the next mixed buffer, and a
/// stopped or paused voice fades out over it (to the caller it is stopped or paused at once).
/// The sum goes through a peak limiter and a soft clip, so a pile of overlapping sounds gets
/// quieter rather than harshly clipped.
///
/// Time: the mixer's clock is the seconds of output mixed so far (not counting output paused with
/// SetOutputPaused()). It only moves when Mix() runs (the audio device's callback, or MixHeadless()
/// in a run without a device), and it stamps the history of what started and stopped.
///
/// Threads: every call may come from the main thread while Mix() runs on the audio thread. One
/// mutex guards the groups, the voices and the history. Mix() holds it only to copy the voice list
/// (a few dozen small records) and again to write positions back and drop finished voices; the
/// resampling, summing and limiting run unlocked. A voice changed by the main thread in between
/// (stopped, rewound, restarted) is recognised by a generation counter and keeps the main thread's
/// change. Nothing in Mix() logs or waits on anything else. Mix() and MixHeadless() themselves
/// must come from one thread at a time: either an audio device's callback or the headless frame
/// loop, never both.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

/// Identifies one voice. 0 is never a voice.
using VoiceId = std::uint64_t;

/// What PlayVoice() starts.
struct VoiceDef {
    std::shared_ptr<const AudioClip> clip;
    /// Mixer group by name; an unknown name plays into "Master" (with a warning in the log).
    std::string group = "Master";
    /// Linear gain of this voice, >= 0.
    float volume = 1.0f;
    /// Playback speed and pitch factor, > 0 (2 = an octave up).
    float pitch = 1.0f;
    bool loop = false;
    /// Where in the clip to begin, seconds.
    double startSeconds = 0.0;
    /// Start paused (resume with ResumeVoice()).
    bool paused = false;
};

enum class VoiceEvent {
    Start,   ///< PlayVoice()
    Stop,    ///< StopVoice() or StopAll()
    Finish,  ///< a one-shot reached its end during Mix()
    Pause,   ///< PauseVoice()
    Resume,  ///< ResumeVoice()
};

/// One line of the mixer's history.
struct VoiceRecord {
    VoiceEvent event;
    VoiceId voice;
    std::string clip;
    std::string group;
    /// The mixer's clock when it happened, seconds.
    double time;
};

class AudioMixer {
  public:
    /// The most history lines kept; older ones are dropped first.
    static constexpr std::size_t kHistoryCapacity = 2048;
    /// Volumes at or below this are silence.
    static constexpr float kSilentDb = -80.0f;
    /// The output rate MixHeadless() uses, Hz.
    static constexpr int kHeadlessRate = 48000;

    /// Makes "Master" and its children "Bgs", "Sfxs" and "UI", all at 0 dB, each with an exposed
    /// parameter named after it.
    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// 10^(dB / 20); exactly 0 at or below -80 dB.
    static float DbToGain(float dB);

    // ---- groups and parameters ----

    /// Adds a group under `parent` (an existing group) at 0 dB. Returns false, changing nothing,
    /// if the name is taken or the parent is unknown.
    bool AddGroup(std::string_view name, std::string_view parent = "Master");
    bool HasGroup(std::string_view name) const;
    /// Exposes the volume of `group` as parameter `paramName`. False if the group is unknown or
    /// the parameter name is taken.
    bool ExposeParameter(std::string_view paramName, std::string_view group);
    /// Sets an exposed volume parameter, decibels (clamped to [-80, 20]). False for an unknown
    /// parameter, which changes nothing.
    bool SetFloat(std::string_view paramName, float dB);
    /// Reads an exposed volume parameter into `out`, decibels. False (and `out` untouched) for an
    /// unknown parameter.
    bool GetFloat(std::string_view paramName, float& out) const;
    /// A group's gain after its own volume and every parent's, linear. 0 for an unknown group.
    float EffectiveGain(std::string_view group) const;

    // ---- voices ----

    /// Starts a voice. Returns its id, or 0 (nothing started) when the clip is missing.
    VoiceId PlayVoice(const VoiceDef& def);
    /// Stops and forgets the voice. Unknown or finished ids are ignored.
    void StopVoice(VoiceId id);
    /// Holds the voice where it is; ResumeVoice() goes on from there.
    void PauseVoice(VoiceId id);
    void ResumeVoice(VoiceId id);
    /// Stops every voice (of one group, when `group` is not empty).
    void StopAll(std::string_view group = {});
    /// Linear gain of a live voice.
    void SetVoiceVolume(VoiceId id, float volume);
    void SetVoiceLoop(VoiceId id, bool loop);
    /// Moves a live voice to `seconds` into its clip.
    void SetVoicePosition(VoiceId id, double seconds);

    /// True while the voice exists and is not paused (a voice waiting on a pending clip counts).
    bool IsPlaying(VoiceId id) const;
    bool IsPaused(VoiceId id) const;
    /// Where the voice is in its clip, seconds; 0 for an unknown voice.
    double VoicePosition(VoiceId id) const;
    /// Voices that exist, paused or not.
    std::size_t VoiceCount() const;

    /// Silences the whole output and holds every voice where it is (the window lost focus).
    void SetOutputPaused(bool paused);
    bool IsOutputPaused() const;

    // ---- mixing ----

    /// Overwrites `out` with `frames` interleaved frames of `channels` channels at `sampleRate`
    /// Hz, and moves every playing voice on. Mono voices go equally to every channel. Runs on the
    /// audio thread; see the thread notes above.
    void Mix(float* out, int frames, int channels, int sampleRate);
    /// Mixes `seconds` of stereo output at kHeadlessRate with no device and returns it (for runs
    /// without a sound card, and for tests).
    std::vector<float> MixHeadless(double seconds);

    /// The mixer's clock, seconds of output mixed so far.
    double Time() const;
    /// What started, stopped, finished, paused and resumed, oldest first (at most
    /// kHistoryCapacity lines).
    std::vector<VoiceRecord> History() const;
    void ClearHistory();

  private:
    struct Group {
        std::string name;
        int parent;  // index into m_groups, -1 for Master
        float volumeDb;
    };
    struct Parameter {
        std::string name;
        int group;
    };
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        int group;
        float volume;
        float pitch;
        bool loop;
        bool paused;
        double position;           // in clip frames
        std::uint32_t generation;  // bumped by every main-thread change of position or state
        float appliedGain;         // last gain Mix() used, so gain changes ramp; < 0 before any
        bool stopped;              // stopped by the caller, fading out in the next Mix()
        bool pauseFade;            // paused by the caller, not yet faded out
    };

    int FindGroupLocked(std::string_view name) const;
    Voice* FindVoiceLocked(VoiceId id);
    void StopLocked(Voice& voice);
    void DropSilentStoppedLocked();
    const Voice* FindVoiceLocked(VoiceId id) const;
    void RecordLocked(VoiceEvent event, const Voice& voice);
    float GroupGainLocked(int group) const;

    mutable std::mutex m_mutex;
    std::vector<Group> m_groups;
    std::vector<Parameter> m_parameters;
    std::vector<Voice> m_voices;
    std::deque<VoiceRecord> m_history;
    VoiceId m_nextId = 1;
    double m_clock = 0.0;  // seconds of output mixed, while not paused
    bool m_outputPaused = false;

    // Audio-thread only: scratch space and the limiter's state, reused between calls.
    std::vector<Voice> m_snapshot;
    std::vector<float> m_gains;
    std::vector<float> m_bus;
    float m_limiterGain = 1.0f;
};

/// The process-wide mixer that audio sources play through. Without SetAudio() it is a default
/// mixer owned by the engine.
AudioMixer& Audio();
/// Installs `mixer` as the process-wide one (the caller keeps it alive while installed); nullptr
/// goes back to the default mixer.
void SetAudio(AudioMixer* mixer);

}  // namespace engine
