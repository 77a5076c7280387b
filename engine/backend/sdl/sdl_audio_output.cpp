#include "engine/backend/sdl/sdl_audio_output.hpp"

#include <SDL.h>

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/log.hpp"

namespace engine {

SdlAudioOutput::~SdlAudioOutput() {
    Close();
}

bool SdlAudioOutput::Open() {
    if (m_device) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (!m_warned)
            Log(std::string("audio: no sound device, running silent (") + SDL_GetError() + ")");
        m_warned = true;
        return false;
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
    m_device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &got,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!m_device) {
        if (!m_warned)
            Log(std::string("audio: no sound device, running silent (") + SDL_GetError() + ")");
        m_warned = true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_rate = got.freq;
    m_channels = got.channels;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlAudioOutput::Close() {
    if (!m_device) return;
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::StepSilent(float seconds) {
    if (m_device || seconds <= 0) return;
    Audio().MixHeadless(seconds);
}

void SdlAudioOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float)) / out->m_channels;
    // The mixer overwrites the whole buffer (silence when paused or idle).
    Audio().Mix(reinterpret_cast<float*>(stream), frames, out->m_channels, out->m_rate);
}

}  // namespace engine
