#pragma once
/// Writing and reading 16-bit PCM WAV files, for listening to synthesised clips outside the game
/// and for checking them with ordinary audio tools.

#include <string>
#include <vector>

namespace engine {

/// Writes interleaved float samples in [-1, 1] (values beyond are clamped) as 16-bit PCM.
/// Returns false with `error` set ("PATH: why") when the file cannot be written.
bool WriteWav16(const std::string& path, const std::vector<float>& samples, int sampleRate,
                int channels, std::string& error);

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    /// Interleaved, scaled to [-1, 1).
    std::vector<float> samples;
};

/// Reads a 16-bit PCM WAV file as WriteWav16() writes it. False with `error` set otherwise.
bool ReadWav16(const std::string& path, WavData& out, std::string& error);

}  // namespace engine
