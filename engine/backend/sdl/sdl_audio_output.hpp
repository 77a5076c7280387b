#pragma once
/// The sound card: an SDL audio device whose callback fills its buffer from the engine's mixer
/// (engine::Audio()). Without a device the game runs silent, says so once in the log, and the
/// mixer is stepped by frame time instead so that sounds still end on time.

#include <cstdint>

namespace engine {

class SdlAudioOutput {
  public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    SdlAudioOutput() = default;
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    /// Opens the default device and starts it. False (logged once) when there is none.
    bool Open();
    void Close();
    bool IsOpen() const { return m_device != 0; }
    /// The device's rate and channels (valid while open).
    int SampleRate() const { return m_rate; }
    int Channels() const { return m_channels; }
    /// Without a device: mixes `seconds` of output into nothing, so voices move on.
    void StepSilent(float seconds);

  private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t m_device = 0;
    int m_rate = kSampleRate;
    int m_channels = kChannels;
    bool m_warned = false;
};

}  // namespace engine
