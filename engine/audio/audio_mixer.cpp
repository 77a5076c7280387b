#include "engine/audio/audio_mixer.hpp"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// The limiter keeps the summed peak at about -1 dBFS: it drops its gain at once when a frame
// would go over, and lets it back up over kLimiterReleaseSeconds, which reads as a short duck
// rather than as distortion.
constexpr float kLimiterThreshold = 0.891f;
constexpr double kLimiterReleaseSeconds = 0.08;
// Above the knee the soft clip bends smoothly towards 1 instead of cutting off; after the limiter
// it only catches what the limiter's one-frame reaction cannot.
constexpr float kSoftClipKnee = 0.9f;
// Clips hold 16-bit samples; this turns one into a float in [-1, 1).
constexpr float kFromPcm = 1.0f / AudioClip::kPcmScale;

float SoftClip(float x) {
    const float a = std::fabs(x);
    if (a <= kSoftClipKnee) return x;
    const float room = 1.0f - kSoftClipKnee;
    const float bent = kSoftClipKnee + room * std::tanh((a - kSoftClipKnee) / room);
    return x < 0 ? -bent : bent;
}

std::atomic<AudioMixer*> g_installed{nullptr};

}  // namespace

AudioMixer::AudioMixer() {
    m_groups.push_back({"Master", -1, 0.0f});
    m_parameters.push_back({"Master", 0});
    for (const char* name : {"Bgs", "Sfxs", "UI"}) {
        AddGroup(name, "Master");
        ExposeParameter(name, name);
    }
}

float AudioMixer::DbToGain(float dB) {
    if (dB <= kSilentDb) return 0.0f;
    return std::pow(10.0f, dB / 20.0f);
}

// ---- groups and parameters ----

int AudioMixer::FindGroupLocked(std::string_view name) const {
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool AudioMixer::AddGroup(std::string_view name, std::string_view parent) {
    std::lock_guard lock(m_mutex);
    if (FindGroupLocked(name) >= 0) return false;
    const int parentIndex = FindGroupLocked(parent);
    if (parentIndex < 0) return false;
    m_groups.push_back({std::string(name), parentIndex, 0.0f});
    return true;
}

bool AudioMixer::HasGroup(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    return FindGroupLocked(name) >= 0;
}

bool AudioMixer::ExposeParameter(std::string_view paramName, std::string_view group) {
    std::lock_guard lock(m_mutex);
    const int index = FindGroupLocked(group);
    if (index < 0) return false;
    for (const auto& p : m_parameters) {
        if (p.name == paramName) return false;
    }
    m_parameters.push_back({std::string(paramName), index});
    return true;
}

bool AudioMixer::SetFloat(std::string_view paramName, float dB) {
    std::lock_guard lock(m_mutex);
    for (const auto& p : m_parameters) {
        if (p.name == paramName) {
            m_groups[p.group].volumeDb =
                std::isnan(dB) ? kSilentDb : std::clamp(dB, kSilentDb, 20.0f);
            return true;
        }
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view paramName, float& out) const {
    std::lock_guard lock(m_mutex);
    for (const auto& p : m_parameters) {
        if (p.name == paramName) {
            out = m_groups[p.group].volumeDb;
            return true;
        }
    }
    return false;
}

float AudioMixer::GroupGainLocked(int group) const {
    float gain = 1.0f;
    for (int g = group; g >= 0; g = m_groups[g].parent) gain *= DbToGain(m_groups[g].volumeDb);
    return gain;
}

float AudioMixer::EffectiveGain(std::string_view group) const {
    std::lock_guard lock(m_mutex);
    const int index = FindGroupLocked(group);
    return index < 0 ? 0.0f : GroupGainLocked(index);
}

// ---- voices ----

AudioMixer::Voice* AudioMixer::FindVoiceLocked(VoiceId id) {
    // Voices are appended with rising ids and removed without reordering, so the list is sorted.
    auto it = std::lower_bound(m_voices.begin(), m_voices.end(), id,
                               [](const Voice& v, VoiceId key) { return v.id < key; });
    // A stopped voice that is still fading out is gone as far as callers are concerned.
    return it != m_voices.end() && it->id == id && !it->stopped ? &*it : nullptr;
}

void AudioMixer::StopLocked(Voice& v) {
    RecordLocked(VoiceEvent::Stop, v);
    v.stopped = true;
    ++v.generation;
}

void AudioMixer::DropSilentStoppedLocked() {
    // A voice that was never heard, or has already faded to nothing, needs no fade-out.
    std::erase_if(m_voices, [](const Voice& v) { return v.stopped && v.appliedGain <= 0; });
}

const AudioMixer::Voice* AudioMixer::FindVoiceLocked(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->FindVoiceLocked(id);
}

void AudioMixer::RecordLocked(VoiceEvent event, const Voice& voice) {
    if (m_history.size() >= kHistoryCapacity) m_history.pop_front();
    m_history.push_back({event, voice.id, voice.clip ? voice.clip->Name() : std::string(),
                         m_groups[voice.group].name, m_clock});
}

VoiceId AudioMixer::PlayVoice(const VoiceDef& def) {
    if (!def.clip) return 0;
    // A clip rendered on first use starts rendering now; the voice waits for it.
    def.clip->Request();
    int group;
    {
        std::lock_guard lock(m_mutex);
        group = FindGroupLocked(def.group);
    }
    if (group < 0) {
        LogWarning("Audio: unknown mixer group \"" + def.group + "\", playing into Master");
        group = 0;
    }
    std::lock_guard lock(m_mutex);
    Voice voice{};
    voice.id = m_nextId++;
    voice.clip = def.clip;
    voice.group = group;
    voice.volume = std::max(0.0f, def.volume);
    voice.pitch = def.pitch > 0 ? def.pitch : 1.0f;
    voice.loop = def.loop;
    voice.paused = def.paused;
    voice.position = std::max(0.0, def.startSeconds) * def.clip->SampleRate();
    voice.generation = 0;
    voice.appliedGain = -1.0f;
    voice.stopped = false;
    voice.pauseFade = false;
    m_voices.push_back(std::move(voice));
    RecordLocked(VoiceEvent::Start, m_voices.back());
    return m_voices.back().id;
}

void AudioMixer::StopVoice(VoiceId id) {
    std::lock_guard lock(m_mutex);
    Voice* v = FindVoiceLocked(id);
    if (!v) return;
    if (v->paused && !v->pauseFade) v->appliedGain = 0;  // already faded by its pause
    StopLocked(*v);
    DropSilentStoppedLocked();
}

void AudioMixer::PauseVoice(VoiceId id) {
    std::lock_guard lock(m_mutex);
    Voice* v = FindVoiceLocked(id);
    if (!v || v->paused) return;
    v->paused = true;
    v->pauseFade = v->appliedGain > 0;  // Mix() fades it out once instead of cutting it
    ++v->generation;
    RecordLocked(VoiceEvent::Pause, *v);
}

void AudioMixer::ResumeVoice(VoiceId id) {
    std::lock_guard lock(m_mutex);
    Voice* v = FindVoiceLocked(id);
    if (!v || !v->paused) return;
    v->paused = false;
    // Faded out by the pause: come back in from silence. A pause that was never mixed left the
    // sound where it was.
    if (!v->pauseFade && v->appliedGain > 0) v->appliedGain = 0;
    v->pauseFade = false;
    ++v->generation;
    RecordLocked(VoiceEvent::Resume, *v);
}

void AudioMixer::StopAll(std::string_view group) {
    std::lock_guard lock(m_mutex);
    const int index = group.empty() ? -1 : FindGroupLocked(group);
    if (!group.empty() && index < 0) return;
    for (Voice& v : m_voices) {
        if (v.stopped || (index >= 0 && v.group != index)) continue;
        if (v.paused && !v.pauseFade) v.appliedGain = 0;
        StopLocked(v);
    }
    DropSilentStoppedLocked();
}

void AudioMixer::SetVoiceVolume(VoiceId id, float volume) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = FindVoiceLocked(id)) v->volume = std::max(0.0f, volume);
}

void AudioMixer::SetVoiceLoop(VoiceId id, bool loop) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = FindVoiceLocked(id)) v->loop = loop;
}

void AudioMixer::SetVoicePosition(VoiceId id, double seconds) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = FindVoiceLocked(id)) {
        v->position = std::max(0.0, seconds) * v->clip->SampleRate();
        ++v->generation;
    }
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(m_mutex);
    const Voice* v = FindVoiceLocked(id);
    return v && !v->paused;
}

bool AudioMixer::IsPaused(VoiceId id) const {
    std::lock_guard lock(m_mutex);
    const Voice* v = FindVoiceLocked(id);
    return v && v->paused;
}

double AudioMixer::VoicePosition(VoiceId id) const {
    std::lock_guard lock(m_mutex);
    const Voice* v = FindVoiceLocked(id);
    return v ? v->position / v->clip->SampleRate() : 0.0;
}

std::size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(
        std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.stopped; }));
}

void AudioMixer::SetOutputPaused(bool paused) {
    std::lock_guard lock(m_mutex);
    m_outputPaused = paused;
}

bool AudioMixer::IsOutputPaused() const {
    std::lock_guard lock(m_mutex);
    return m_outputPaused;
}

// ---- mixing ----

void AudioMixer::Mix(float* out, int frames, int channels, int sampleRate) {
    if (frames <= 0 || channels <= 0) return;
    std::fill(out, out + static_cast<std::size_t>(frames) * channels, 0.0f);
    if (sampleRate <= 0) return;

    {
        std::lock_guard lock(m_mutex);
        if (m_outputPaused) return;
        m_snapshot.assign(m_voices.begin(), m_voices.end());
        m_gains.resize(m_groups.size());
        for (std::size_t g = 0; g < m_groups.size(); ++g) {
            m_gains[g] = GroupGainLocked(static_cast<int>(g));
        }
    }

    // Unlocked: only the copies are touched from here to the write-back.
    m_bus.assign(static_cast<std::size_t>(frames), 0.0f);
    for (Voice& v : m_snapshot) {
        // Stopped and newly paused voices play one more buffer, fading to silence, so they end
        // without a click; their position is not moved on.
        const bool fadeOut = v.stopped || (v.paused && v.pauseFade);
        if (!v.clip->IsReady() || (v.paused && !fadeOut)) continue;
        if (fadeOut && v.appliedGain <= 0) {
            v.appliedGain = 0;
            continue;
        }
        const std::vector<std::int16_t>& samples = v.clip->Pcm();
        const double length = static_cast<double>(samples.size());
        if (length == 0) {
            v.position = 0;
            v.loop = false;  // an empty clip ends at once
            continue;
        }
        const double step = static_cast<double>(v.pitch) * v.clip->SampleRate() / sampleRate;
        const float target = fadeOut ? 0.0f : v.volume * m_gains[v.group];
        const float from = v.appliedGain < 0 ? target : v.appliedGain;
        // Gain changes ramp across the buffer so a mute or a volume jump doesn't click.
        const float gainStep = (target - from) / static_cast<float>(frames);
        float gain = from;
        double pos = v.position;
        const std::size_t last = samples.size() - 1;
        for (int f = 0; f < frames; ++f) {
            gain += gainStep;
            if (pos >= length) {
                if (!v.loop) break;
                pos = std::fmod(pos, length);
            }
            const std::size_t i = static_cast<std::size_t>(pos);
            const float frac = static_cast<float>(pos - static_cast<double>(i));
            const float a = samples[i];
            // Past the last sample a loop interpolates towards its start, a one-shot towards 0.
            const float b = i < last ? samples[i + 1] : (v.loop ? samples[0] : 0.0f);
            m_bus[f] += (a + (b - a) * frac) * (gain * kFromPcm);
            pos += step;
        }
        if (v.loop && pos >= length) pos = std::fmod(pos, length);
        if (!fadeOut) v.position = pos;
        v.appliedGain = target;
    }

    const float release =
        static_cast<float>(1.0 - std::exp(-1.0 / (kLimiterReleaseSeconds * sampleRate)));
    for (int f = 0; f < frames; ++f) {
        const float x = m_bus[f];
        const float peak = std::fabs(x);
        const float wanted = peak > kLimiterThreshold ? kLimiterThreshold / peak : 1.0f;
        if (wanted < m_limiterGain) {
            m_limiterGain = wanted;
        } else {
            m_limiterGain += (wanted - m_limiterGain) * release;
            if (m_limiterGain > 0.99999f) m_limiterGain = 1.0f;
        }
        const float y = SoftClip(x * m_limiterGain);
        float* frame = out + static_cast<std::size_t>(f) * channels;
        for (int c = 0; c < channels; ++c) frame[c] = y;
    }

    {
        std::lock_guard lock(m_mutex);
        m_clock += static_cast<double>(frames) / sampleRate;
        // Both lists are sorted by id: walk them together.
        std::size_t live = 0;
        for (const Voice& copy : m_snapshot) {
            while (live < m_voices.size() && m_voices[live].id < copy.id) ++live;
            if (live == m_voices.size()) break;
            Voice& v = m_voices[live];
            if (v.id != copy.id || v.generation != copy.generation) continue;
            v.appliedGain = copy.appliedGain;
            if (copy.stopped) {
                m_voices.erase(m_voices.begin() + static_cast<std::ptrdiff_t>(live));
                continue;
            }
            if (copy.paused) {
                v.pauseFade = false;
                continue;
            }
            if (!copy.clip->IsReady()) continue;
            const double length = static_cast<double>(copy.clip->FrameCount());
            if (!v.loop && copy.position >= length) {
                RecordLocked(VoiceEvent::Finish, v);
                m_voices.erase(m_voices.begin() + static_cast<std::ptrdiff_t>(live));
                continue;
            }
            v.position = v.loop && length > 0 ? std::fmod(copy.position, length) : copy.position;
        }
    }
    // Outside the lock: this may free the last reference to a clip that was stopped meanwhile.
    m_snapshot.clear();
}

std::vector<float> AudioMixer::MixHeadless(double seconds) {
    const int frames = static_cast<int>(std::lround(std::max(0.0, seconds) * kHeadlessRate));
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    // In blocks the size a device would ask for, so limiter and gain ramps behave as they would.
    constexpr int kBlock = 512;
    for (int done = 0; done < frames; done += kBlock) {
        const int n = std::min(kBlock, frames - done);
        Mix(out.data() + static_cast<std::size_t>(done) * 2, n, 2, kHeadlessRate);
    }
    return out;
}

double AudioMixer::Time() const {
    std::lock_guard lock(m_mutex);
    return m_clock;
}

std::vector<VoiceRecord> AudioMixer::History() const {
    std::lock_guard lock(m_mutex);
    return {m_history.begin(), m_history.end()};
}

void AudioMixer::ClearHistory() {
    std::lock_guard lock(m_mutex);
    m_history.clear();
}

AudioMixer& Audio() {
    static AudioMixer fallback;
    AudioMixer* installed = g_installed.load(std::memory_order_acquire);
    return installed ? *installed : fallback;
}

void SetAudio(AudioMixer* mixer) {
    g_installed.store(mixer, std::memory_order_release);
}

}  // namespace engine
