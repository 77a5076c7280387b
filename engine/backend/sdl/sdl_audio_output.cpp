#include "engine/backend/sdl/sdl_audio_output.hpp"

#include <SDL.h>

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/threads.hpp"

namespace engine {

SdlAudioOutput::~SdlAudioOutput() {
    Close();
}

void SdlAudioOutput::Open() {
    if (m_worker.joinable() || m_device || m_warned) return;
    if constexpr (!kCanStartThreads) {
        // Without threads the device opens here. A browser holds its sound back until the page
        // is first touched; the page resumes it then.
        OpenDevice();
        Start();
        return;
    }
    m_opened.store(false);
    m_worker = std::thread(&SdlAudioOutput::OpenOnWorker, this);
}

void SdlAudioOutput::OpenOnWorker() {
    // Only this thread touches m_device, m_error, m_rate and m_channels until m_opened is set;
    // the main thread reads them after seeing it (release / acquire).
    OpenDevice();
    // SDL keeps per-thread data (its error text) for threads it did not start; free it here.
    SDL_TLSCleanup();
    m_opened.store(true, std::memory_order_release);
}

void SdlAudioOutput::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_error = SDL_GetError();
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    // About 21 ms at 48 kHz: short enough for taps to feel immediate.
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // A device opens paused: it starts on the main thread, once the frame loop stops mixing.
    m_device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &got,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!m_device) {
        m_error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_rate = got.freq;
    m_channels = got.channels;
}

void SdlAudioOutput::CollectWorker() {
    if (!m_worker.joinable() || !m_opened.load(std::memory_order_acquire)) return;
    m_worker.join();
    Start();
}

void SdlAudioOutput::Start() {
    if (!m_device) {
        if (!m_warned) Log("audio: no sound device, running silent (" + m_error + ")");
        m_warned = true;
        return;
    }
    SDL_PauseAudioDevice(m_device, 0);
    m_running = true;
}

void SdlAudioOutput::Close() {
    if (m_worker.joinable()) m_worker.join();
    m_running = false;
    if (!m_device) return;
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::StepSilent(float seconds) {
    CollectWorker();
    if (m_running || seconds <= 0) return;
    Audio().MixHeadless(seconds);
}

void SdlAudioOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float)) / out->m_channels;
    // The mixer overwrites the whole buffer (silence when paused or idle).
    Audio().Mix(reinterpret_cast<float*>(stream), frames, out->m_channels, out->m_rate);
}

}  // namespace engine
