#pragma once
/// The synthesiser's small signal-processing parts: a table sine, a deterministic noise source,
/// a state-variable filter, a DC blocker, a feedback echo and a small room reverb. Internal to
/// engine/audio; every part works on mono float samples at one sample rate.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::synth {

inline constexpr double kTwoPi = 6.283185307179586;

inline constexpr int kSineTableSize = 4096;

/// One cycle of a sine, kSineTableSize + 1 entries (the last repeats the first).
inline const std::array<float, kSineTableSize + 1> kSineTable = [] {
    std::array<float, kSineTableSize + 1> t{};
    for (int i = 0; i <= kSineTableSize; ++i) {
        t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineTableSize));
    }
    return t;
}();

/// sin(2π·p) for p in [0, 1], from the table with linear interpolation (error below 1e-6,
/// several times faster than std::sin).
inline float SinUnit(float p) {
    const float x = p * kSineTableSize;
    int i = static_cast<int>(x);
    if (i > kSineTableSize - 1) i = kSineTableSize - 1;
    const float frac = x - static_cast<float>(i);
    return kSineTable[i] + (kSineTable[i + 1] - kSineTable[i]) * frac;
}

/// sin(2π·phase) for a phase in cycles of any size.
inline float SinCycles(double phase) {
    return SinUnit(static_cast<float>(phase - std::floor(phase)));
}

/// xorshift32: the same seed gives the same noise on every run and machine.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 0x9E3779B9u) {}
    /// Uniform in [-1, 1).
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state) * (2.0f / 4294967296.0f) - 1.0f;
    }

  private:
    std::uint32_t m_state;
};

/// Topology-preserving state-variable filter (trapezoidal integration): stable under fast
/// cutoff changes, which the filter envelopes of plucks need.
class Svf {
  public:
    /// `cutoff` in Hz, `q` >= 0.5.
    void Set(double cutoff, double q, double sampleRate) {
        const double fc = std::fmin(cutoff, sampleRate * 0.45);
        m_g = std::tan(3.141592653589793 * fc / sampleRate);
        m_k = 1.0 / q;
        m_a1 = 1.0 / (1.0 + m_g * (m_g + m_k));
    }
    /// One sample in; low-pass and high-pass outputs.
    void Process(double x, double& low, double& high) {
        const double v3 = x - m_ic2;
        const double v1 = m_a1 * m_ic1 + m_g * m_a1 * v3;
        const double v2 = m_ic2 + m_g * v1;
        m_ic1 = 2 * v1 - m_ic1;
        m_ic2 = 2 * v2 - m_ic2;
        low = v2;
        high = x - m_k * v1 - v2;
    }

  private:
    double m_g = 0, m_k = 1.414, m_a1 = 1;
    double m_ic1 = 0, m_ic2 = 0;
};

/// One-pole high-pass near 15 Hz that removes any DC a pitch sweep or an asymmetric wave leaves.
class DcBlocker {
  public:
    explicit DcBlocker(double sampleRate) : m_r(1.0 - kTwoPi * 15.0 / sampleRate) {}
    float Process(float x) {
        const double y = x - m_x1 + m_r * m_y1;
        m_x1 = x;
        m_y1 = y;
        return static_cast<float>(y);
    }

  private:
    double m_r, m_x1 = 0, m_y1 = 0;
};

/// A feedback echo: out = in + mix·delayed, with an optional low-pass in the loop so repeats
/// darken as they fade. Processes whole buffers in place; the state carries over between calls.
class Echo {
  public:
    Echo(double delaySeconds, double feedback, double mix, double lowpassHz, double sampleRate)
        : m_line(static_cast<std::size_t>(std::fmax(1.0, delaySeconds * sampleRate)), 0.0f),
          m_feedback(static_cast<float>(feedback)),
          m_mix(static_cast<float>(mix)),
          m_damp(lowpassHz > 0 ? static_cast<float>(std::exp(-kTwoPi * lowpassHz / sampleRate))
                               : 0.0f) {}
    void Run(float* x, std::size_t n) {
        for (std::size_t i = 0; i < n;) {
            // Runs to the end of the delay line, then wraps, so the inner loop has no branch.
            const std::size_t m = std::min(n - i, m_line.size() - m_pos);
            float* line = m_line.data() + m_pos;
            for (std::size_t k = 0; k < m; ++k) {
                const float delayed = line[k];
                m_lp = delayed + (m_lp - delayed) * m_damp;
                line[k] = x[i + k] + m_lp * m_feedback;
                x[i + k] += m_lp * m_mix;
            }
            i += m;
            m_pos += m;
            if (m_pos == m_line.size()) m_pos = 0;
        }
    }

  private:
    std::vector<float> m_line;
    std::size_t m_pos = 0;
    float m_feedback, m_mix, m_damp, m_lp = 0;
};

/// A small mono room: four damped feedback combs in parallel, then two all-passes (the classic
/// Schroeder layout). `size` 0..1 sets the decay, `damping` 0..1 how fast highs die. Processes
/// whole buffers in place; the state carries over between calls.
class Reverb {
  public:
    Reverb(double size, double damping, double mix, double sampleRate)
        : m_mix(static_cast<float>(mix)) {
        const double scale = sampleRate / 44100.0;
        const int combs[4] = {1116, 1188, 1277, 1356};
        const int allpasses[2] = {556, 441};
        const float feedback = static_cast<float>(0.70 + 0.28 * size);
        for (int i = 0; i < 4; ++i) {
            m_combs[i].line.assign(static_cast<std::size_t>(combs[i] * scale), 0.0f);
            m_combs[i].feedback = feedback;
            m_combs[i].damp = static_cast<float>(0.05 + 0.4 * damping);
        }
        for (int i = 0; i < 2; ++i) {
            m_allpasses[i].line.assign(static_cast<std::size_t>(allpasses[i] * scale), 0.0f);
        }
    }
    void Run(float* x, std::size_t n) {
        m_wet.assign(n, 0.0f);
        for (Comb& c : m_combs) {
            for (std::size_t i = 0; i < n;) {
                const std::size_t m = std::min(n - i, c.line.size() - c.pos);
                float* line = c.line.data() + c.pos;
                float store = c.store;
                for (std::size_t k = 0; k < m; ++k) {
                    const float y = line[k];
                    store = y + (store - y) * c.damp;
                    line[k] = x[i + k] * 0.25f + store * c.feedback;
                    m_wet[i + k] += y;
                }
                c.store = store;
                i += m;
                c.pos += m;
                if (c.pos == c.line.size()) c.pos = 0;
            }
        }
        for (AllPass& a : m_allpasses) {
            for (std::size_t i = 0; i < n;) {
                const std::size_t m = std::min(n - i, a.line.size() - a.pos);
                float* line = a.line.data() + a.pos;
                for (std::size_t k = 0; k < m; ++k) {
                    const float buffered = line[k];
                    const float in = m_wet[i + k];
                    line[k] = in + buffered * 0.5f;
                    m_wet[i + k] = buffered - in;
                }
                i += m;
                a.pos += m;
                if (a.pos == a.line.size()) a.pos = 0;
            }
        }
        for (std::size_t i = 0; i < n; ++i) x[i] += m_wet[i] * m_mix;
    }

  private:
    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        float feedback = 0, damp = 0, store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t pos = 0;
    };
    Comb m_combs[4];
    AllPass m_allpasses[2];
    std::vector<float> m_wet;
    float m_mix;
};

}  // namespace engine::synth
