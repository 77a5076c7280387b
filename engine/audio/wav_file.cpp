/*
 * Converts between interleaved float samples and the bytes of a 16-bit PCM WAV file. Both
 * directions work on the whole file in memory: the writer builds header and samples in one string
 * before it opens the output, and the reader loads everything and then walks the chunks. The small
 * put and get helpers fix the byte order, so the host's own order doesn't matter.
 */
#include "engine/audio/wav_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

// Low byte first: 0x1234 is stored as 34 12.
void Put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint32_t Get32(const unsigned char* p) {
    // The top byte is widened to unsigned first; as a plain int, a value of 0x80 or more shifted
    // by 24 would reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Get16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

bool WriteWav16(const std::string& path, const std::vector<float>& samples, int sampleRate,
                int channels, std::string& error) {
    // Checked before the file is opened, so bad arguments leave an existing file untouched.
    if (sampleRate <= 0 || channels <= 0) {
        error = path + ": bad sample rate or channel count";
        return false;
    }
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes minus 8 gives 36, plus the
    // samples.
    Put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, static_cast<std::uint16_t>(channels));
    Put32(bytes, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(bytes, static_cast<std::uint32_t>(sampleRate * channels * 2));
    Put16(bytes, static_cast<std::uint16_t>(channels * 2));
    Put16(bytes, 16);
    bytes += "data";
    Put32(bytes, dataBytes);
    for (float x : samples) {
        const float clamped = std::clamp(x, -1.0f, 1.0f);
        // Scaling by 32767 keeps 1.0 inside the 16-bit range; -1.0 becomes -32767.
        const long v = std::lround(clamped * 32767.0f);
        Put16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

bool ReadWav16(const std::string& path, WavData& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        error = path + ": not a WAV file";
        return false;
    }
    bool haveFormat = false;
    for (std::size_t pos = 12; pos + 8 <= bytes.size();) {
        const std::uint32_t size = Get32(p + pos + 4);
        const std::size_t body = pos + 8;
        // A chunk that claims more bytes than remain ends the walk and leads to the error at the
        // bottom.
        if (body + size > bytes.size()) break;
        if (std::memcmp(p + pos, "fmt ", 4) == 0 && size >= 16) {
            if (Get16(p + body) != 1 || Get16(p + body + 14) != 16) {
                error = path + ": only 16-bit PCM is supported";
                return false;
            }
            out.channels = Get16(p + body + 2);
            out.sampleRate = static_cast<int>(Get32(p + body + 4));
            haveFormat = true;
        } else if (std::memcmp(p + pos, "data", 4) == 0 && haveFormat) {
            // Reached only after a format chunk; an odd last byte is dropped by the division.
            out.samples.resize(size / 2);
            for (std::size_t i = 0; i < out.samples.size(); ++i) {
                // The signed cast restores negatives: 0xffff becomes -1, not 65535.
                out.samples[i] = static_cast<std::int16_t>(Get16(p + body + 2 * i)) / 32768.0f;
            }
            return true;
        }
        // Chunks start on even offsets, so a body of 5 bytes is followed by one pad byte.
        pos = body + size + (size & 1);
    }
    error = path + ": no format or data chunk";
    return false;
}

}  // namespace engine
