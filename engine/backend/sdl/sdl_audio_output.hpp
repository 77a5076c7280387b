#pragma once
/// The sound card: an SDL audio device whose callback fills its buffer from the engine's mixer
/// (engine::Audio()). Without a device the game runs silent, says so once in the log, and the
/// mixer is stepped by frame time instead so that sounds still end on time.
///
/// Opening a device can take a tenth of a second or more (sound servers are asked in turn, and a
/// failed attempt is slow to tear down), so Open() only starts it on a worker thread and the
/// window's first frame does not wait. Until the device is running, StepSilent() moves the mixer
/// on by frame time as it does without a device; the frame that sees the device ready stops
/// doing so and only then starts the device, so the mixer is never run from two threads at once.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace engine {

class SdlAudioOutput {
  public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    SdlAudioOutput() = default;
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    /// Starts opening the default device in the background (once; later calls do nothing while
    /// it is opening or open). Call from the main thread.
    void Open();
    /// Waits for an opening in progress, then closes the device. Main thread.
    void Close();
    /// True while the device plays (after a frame has seen it open).
    bool IsOpen() const { return m_running; }
    /// True while the device is still being opened.
    bool IsOpening() const { return m_worker.joinable(); }
    /// The device's rate and channels (valid while open).
    int SampleRate() const { return m_rate; }
    int Channels() const { return m_channels; }
    /// Once a frame, main thread: starts the device once it is open (logging once if there is
    /// none); while there is no running device, mixes `seconds` of output into nothing so voices
    /// move on.
    void StepSilent(float seconds);

  private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    /// Worker thread: opens the device paused; sets m_opened last.
    void OpenOnWorker();
    void OpenDevice();
    /// Main thread: takes the worker's result once it is done.
    void CollectWorker();
    /// Main thread: starts the opened device, or says once that there is none.
    void Start();

    std::thread m_worker;
    std::atomic<bool> m_opened{false};  // the worker is done (m_device and m_error are set)
    std::uint32_t m_device = 0;
    std::string m_error;
    int m_rate = kSampleRate;
    int m_channels = kChannels;
    bool m_running = false;
    bool m_warned = false;
};

}  // namespace engine
