#include "engine/audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "engine/audio/synth_dsp.hpp"
#include "engine/content/json_file.hpp"

namespace engine {
namespace {

using synth::kTwoPi;
using synth::SinCycles;

// ln(0.001): envelope times in recipes are the time to fall by 60 dB.
constexpr double kLn60dB = -6.907755278982137;
// A released note is rendered until it is this far down, so cutting it off is inaudible.
constexpr float kSilentLevel = 1e-4f;
constexpr double kMinRelease = 0.005;
// Filter cutoffs and pitch move at this many samples per update; phases still advance every
// sample, so the steps do not click.
constexpr int kControlBlock = 16;

double PerSampleDecay(double seconds, double sampleRate) {
    return seconds > 0 ? std::exp(kLn60dB / (seconds * sampleRate)) : 0.0;
}

double DbToLinear(double dB) {
    return std::pow(10.0, dB / 20.0);
}

// A rational stand-in for tanh: within 2% of it, exactly ±1 beyond ±3, and far cheaper. The
// waveshapers only need its shape.
inline float SoftSat(float x) {
    if (x <= -3.0f) return -1.0f;
    if (x >= 3.0f) return 1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// floor() for the small values phases take here, without a library call (std::floor is one on
// baseline x86-64).
inline float FastFloor(float x) {
    const float t = static_cast<float>(static_cast<int>(x));
    return t > x ? t - 1.0f : t;
}

inline float Wrap(float p) {
    return p - FastFloor(p);
}

std::uint32_t Seed(int instrument, double freq, std::size_t gate) {
    std::uint64_t bits;
    std::memcpy(&bits, &freq, sizeof bits);
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint64_t v :
         {static_cast<std::uint64_t>(instrument), bits, static_cast<std::uint64_t>(gate)}) {
        h ^= v;
        h *= 1099511628211ull;
    }
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

struct Osc {
    float phase, modPhase, ratio, level, decay;
    float fmScale;  // how much of the FM index this oscillator can take without aliasing
};

template <SynthWave W>
inline float WaveAt(float p, float dt, float hardness, float squareNorm, synth::Noise& noise) {
    if constexpr (W == SynthWave::Sine) {
        return synth::SinUnit(p);
    } else if constexpr (W == SynthWave::Triangle) {
        return 4.0f * std::fabs(p - 0.5f) - 1.0f;
    } else if constexpr (W == SynthWave::Square) {
        // A sine pushed through a soft saturator: a square with rounded edges; hardness 1
        // leaves nearly a sine.
        return SoftSat(hardness * synth::SinUnit(p)) * squareNorm;
    } else if constexpr (W == SynthWave::Saw) {
        float v = 2.0f * p - 1.0f;
        // PolyBLEP removes the worst of the aliasing at the reset.
        if (p < dt) {
            const float t = p / dt;
            v -= t + t - t * t - 1.0f;
        } else if (p > 1.0f - dt) {
            const float t = (p - 1.0f) / dt;
            v -= t * t + t + t + 1.0f;
        }
        return v;
    } else {
        return noise.Next();
    }
}

// Adds `n` samples of one oscillator into `block`. The increment is constant over a block; the
// wave and the use of FM are template parameters so each inner loop is straight-line code.
template <SynthWave W, bool Fm>
void RunOscAs(Osc& o, float inc, float fmRatio, float fmIndex, float fmDecay, float hardness,
              float squareNorm, synth::Noise& noise, float* block, int n) {
    const float dt = inc * o.ratio;
    const float mdt = dt * fmRatio;
    float ph = o.phase, mph = o.modPhase, level = o.level, index = fmIndex * o.fmScale;
    const float decay = o.decay;
    for (int i = 0; i < n; ++i) {
        float p = ph;
        if constexpr (Fm) {
            p = Wrap(ph + index * synth::SinUnit(mph));
            mph += mdt;
            if (mph >= 1.0f) mph = Wrap(mph);
            index *= fmDecay;
        }
        block[i] += WaveAt<W>(p, dt, hardness, squareNorm, noise) * level;
        level *= decay;
        ph += dt;
        if (ph >= 1.0f) ph = Wrap(ph);
    }
    o.phase = ph;
    o.modPhase = mph;
    o.level = level;
}

template <bool Fm>
void RunOscFm(Osc& o, SynthWave wave, float inc, float fmRatio, float fmIndex, float fmDecay,
              float hardness, float squareNorm, synth::Noise& noise, float* block, int n) {
    switch (wave) {
        case SynthWave::Sine:
            return RunOscAs<SynthWave::Sine, Fm>(o, inc, fmRatio, fmIndex, fmDecay, hardness,
                                                 squareNorm, noise, block, n);
        case SynthWave::Triangle:
            return RunOscAs<SynthWave::Triangle, Fm>(o, inc, fmRatio, fmIndex, fmDecay, hardness,
                                                     squareNorm, noise, block, n);
        case SynthWave::Square:
            return RunOscAs<SynthWave::Square, Fm>(o, inc, fmRatio, fmIndex, fmDecay, hardness,
                                                   squareNorm, noise, block, n);
        case SynthWave::Saw:
            return RunOscAs<SynthWave::Saw, Fm>(o, inc, fmRatio, fmIndex, fmDecay, hardness,
                                                squareNorm, noise, block, n);
        case SynthWave::Noise:
            return RunOscAs<SynthWave::Noise, false>(o, inc, fmRatio, fmIndex, fmDecay, hardness,
                                                     squareNorm, noise, block, n);
    }
}

void RunOsc(Osc& o, SynthWave wave, float inc, float fmRatio, float fmIndex, float fmDecay,
            float hardness, float squareNorm, synth::Noise& noise, float* block, int n) {
    if (fmIndex > 1e-6f) {
        RunOscFm<true>(o, wave, inc, fmRatio, fmIndex, fmDecay, hardness, squareNorm, noise, block,
                       n);
    } else {
        RunOscFm<false>(o, wave, inc, fmRatio, fmIndex, fmDecay, hardness, squareNorm, noise, block,
                        n);
    }
}

// The oscillators of one note: every partial of every unison voice, less those that would only
// alias. Draws the voices' starting phases from `noise`.
std::vector<Osc> MakeOscillators(const SynthInstrument& in, double freq, double sr,
                                 synth::Noise& noise) {
    std::vector<Osc> oscs;
    const int voices = in.unisonVoices;
    // The highest this note's pitch goes, for keeping partials and FM sidebands below Nyquist.
    const double topSemis =
        std::max({in.pitchFrom, in.pitchTo, 0.0}) + in.vibratoDepthCents / 100.0;
    const double topFreq = freq * std::pow(2.0, topSemis / 12.0);
    const double limit = 0.45 * sr;
    for (int v = 0; v < voices; ++v) {
        const double cents =
            voices == 1 ? 0.0 : in.unisonDetuneCents * (2.0 * v / (voices - 1) - 1.0);
        const double detune = std::pow(2.0, cents / 1200.0);
        for (const SynthPartial& p : in.partials) {
            const double top = topFreq * p.ratio * detune;
            // Unison voices start at scattered phases so they don't sum into one loud spike.
            const float phase = voices == 1 ? 0.0f : (noise.Next() + 1.0f) * 0.5f;
            if (in.wave != SynthWave::Noise && top > limit) continue;  // would only alias
            // FM sidebands reach about carrier + (index + 1) * modulator (Carson's rule).
            double fmScale = 1.0;
            if (in.fmIndex > 0) {
                const double modulator = top * in.fmRatio;
                const double maxIndex = (limit - top) / modulator - 1.0;
                fmScale = std::clamp(maxIndex / in.fmIndex, 0.0, 1.0);
            }
            oscs.push_back({phase, 0.0f, static_cast<float>(p.ratio * detune),
                            static_cast<float>(p.gain / std::sqrt(static_cast<double>(voices))),
                            p.decay > 0 ? static_cast<float>(PerSampleDecay(p.decay, sr)) : 1.0f,
                            static_cast<float>(fmScale)});
        }
    }
    return oscs;
}

// The phase increment per sample `t` seconds into a note: the pitch sweep, then vibrato.
double SweptIncrement(const SynthInstrument& in, double baseInc, double t) {
    const bool sweeping = in.pitchTime > 0 && in.pitchFrom != in.pitchTo;
    const bool vibrato = in.vibratoRate > 0 && in.vibratoDepthCents > 0;
    double semis = in.pitchTo;
    if (sweeping && t < in.pitchTime) {
        const double u = t / in.pitchTime;
        const double w = in.pitchCurve == SynthCurve::Linear ? 1.0 - u : std::exp(-5.0 * u);
        semis = in.pitchTo + (in.pitchFrom - in.pitchTo) * w;
    }
    if (vibrato && t > in.vibratoDelay) {
        const double fadeIn = std::min(1.0, (t - in.vibratoDelay) / 0.2);
        semis += fadeIn * in.vibratoDepthCents / 100.0 *
                 SinCycles(in.vibratoRate * (t - in.vibratoDelay));
    }
    return baseInc * std::pow(2.0, semis / 12.0);
}

// What shapes the oscillators' sum, sample by sample: low-pass (following its own envelope once
// a control block), high-pass and drive.
class ToneShaper {
  public:
    ToneShaper(const SynthInstrument& in, double freq, double sr)
        : m_in(in),
          m_sr(sr),
          m_useLowpass(in.lowpass > 0),
          m_lowpassBase(in.lowpass * std::pow(freq / 261.6255653, in.lowpassKeyTrack)),
          m_lowpassQ(0.707 + in.lowpassResonance * 7.0),
          m_lowpassEnvDecay(std::pow(PerSampleDecay(in.lowpassEnvDecay, sr), kControlBlock)),
          m_driveGain(static_cast<float>(1.0 + in.drive * 4.0)),
          m_driveNorm(1.0f / SoftSat(m_driveGain)) {
        if (in.highpass > 0) m_highpass.Set(in.highpass, 0.707, sr);
    }
    // Moves the low-pass along its envelope; once at the start of each control block.
    void StartBlock() {
        if (!m_useLowpass) return;
        m_lowpass.Set(std::max(20.0, m_lowpassBase + m_in.lowpassEnvAmount * m_lowpassEnv),
                      m_lowpassQ, m_sr);
        m_lowpassEnv *= m_lowpassEnvDecay;
    }
    double Process(double x) {
        if (m_useLowpass) {
            double low, high;
            m_lowpass.Process(x, low, high);
            x = low;
        }
        if (m_in.highpass > 0) {
            double low, high;
            m_highpass.Process(x, low, high);
            x = high;
        }
        if (m_in.drive > 0) x = SoftSat(static_cast<float>(x) * m_driveGain) * m_driveNorm;
        return x;
    }

  private:
    const SynthInstrument& m_in;
    double m_sr;
    synth::Svf m_lowpass, m_highpass;
    bool m_useLowpass;
    double m_lowpassBase, m_lowpassQ, m_lowpassEnvDecay;
    double m_lowpassEnv = 1.0;
    float m_driveGain, m_driveNorm;
};

// ADSR: linear attack, exponential decay towards sustain, exponential release at the gate.
class Envelope {
  public:
    Envelope(const SynthInstrument& in, double release, double sr)
        : m_sustain(in.sustain),
          m_attackStep(in.attack > 0 ? 1.0 / (in.attack * sr) : 1.0),
          m_decayMul(in.decay > 0 ? PerSampleDecay(in.decay, sr) : 0.0),
          m_releaseMul(PerSampleDecay(release, sr)),
          m_level(in.attack > 0 ? 0.0 : 1.0),
          m_attacking(in.attack > 0) {}
    // The level of the next sample; `released` once the gate has closed.
    double Next(bool released) {
        if (released) {
            m_attacking = false;
            m_level *= m_releaseMul;
        } else if (m_attacking) {
            m_level += m_attackStep;
            if (m_level >= 1.0) {
                m_level = 1.0;
                m_attacking = false;
            }
        } else {
            m_level = m_sustain + (m_level - m_sustain) * m_decayMul;
        }
        return m_level;
    }
    double Level() const { return m_level; }
    bool Attacking() const { return m_attacking; }

  private:
    double m_sustain, m_attackStep, m_decayMul, m_releaseMul;
    double m_level;
    bool m_attacking;
};

// The noise burst at the start of a note: filtered noise that dies away.
class Click {
  public:
    Click(const SynthInstrument& in, double sr)
        : m_on(in.clickLevel > 0),
          m_decay(std::exp(-1.0 / (in.clickDecay * sr))),
          m_lowpass(1.0 - std::exp(-kTwoPi * in.clickCutoff / sr)),
          m_level(in.clickLevel) {}
    // `x` with the next sample of the click added.
    double Add(double x, synth::Noise& noise) {
        if (!m_on) return x;
        m_state += (noise.Next() * m_level - m_state) * m_lowpass;
        m_level *= m_decay;
        return x + m_state;
    }
    bool Silent() const { return !m_on || m_level < kSilentLevel; }

  private:
    bool m_on;
    double m_decay, m_lowpass, m_level;
    double m_state = 0;
};

// One note of one instrument at one pitch, full level, as long as it sounds.
std::vector<float> RenderNote(const SynthInstrument& in, double freq, std::size_t gate, double sr,
                              std::uint32_t seed) {
    const double release = std::max(in.release, kMinRelease);
    const std::size_t maxLength = gate + static_cast<std::size_t>(release * sr * 4.0 / 3.0) + 1;
    std::vector<float> out(maxLength, 0.0f);

    synth::Noise noise(seed);
    std::vector<Osc> oscs = MakeOscillators(in, freq, sr, noise);

    const float hardness = static_cast<float>(1.0 + (1.0 - in.edge) * (1.0 - in.edge) * 12.0);
    const float squareNorm = 1.0f / SoftSat(hardness);
    const float fmDecay =
        in.fmDecay > 0 ? static_cast<float>(PerSampleDecay(in.fmDecay, sr)) : 1.0f;
    float fmIndex = static_cast<float>(in.fmIndex / kTwoPi);  // radians of deviation, as cycles
    const float fmRatio = static_cast<float>(in.fmRatio);
    const float fmBlockDecay = std::pow(fmDecay, static_cast<float>(kControlBlock));

    ToneShaper tone(in, freq, sr);
    Envelope env(in, release, sr);
    Click click(in, sr);

    const bool sweeping = in.pitchTime > 0 && in.pitchFrom != in.pitchTo;
    const bool vibrato = in.vibratoRate > 0 && in.vibratoDepthCents > 0;
    const double baseInc = freq / sr;
    double inc = baseInc * std::pow(2.0, (sweeping ? in.pitchFrom : in.pitchTo) / 12.0);

    std::size_t length = maxLength;
    float block[kControlBlock];
    for (std::size_t start = 0; start < maxLength; start += kControlBlock) {
        const int count = static_cast<int>(std::min<std::size_t>(kControlBlock, maxLength - start));
        if (sweeping || vibrato) inc = SweptIncrement(in, baseInc, start / sr);
        tone.StartBlock();

        std::fill(block, block + kControlBlock, 0.0f);
        for (Osc& o : oscs) {
            RunOsc(o, in.wave, static_cast<float>(inc), fmRatio, fmIndex, fmDecay, hardness,
                   squareNorm, noise, block, count);
        }
        fmIndex *= fmBlockDecay;

        for (int i = 0; i < count; ++i) {
            const double x = tone.Process(block[i]) * env.Next(start + i >= gate);
            out[start + i] = static_cast<float>(click.Add(x, noise));
        }

        // A note that has died away (released, or percussive and decayed) stops here.
        const bool fading = start + count >= gate || (!env.Attacking() && in.sustain == 0.0);
        if (fading && env.Level() < kSilentLevel && click.Silent()) {
            length = start + count;
            break;
        }
    }
    out.resize(length);
    return out;
}

// Notes kept for reuse while one recipe renders, in samples: a loop of many different notes
// would otherwise hold every one of them at once (tens of megabytes for one music loop).
constexpr std::size_t kNoteCacheSamples = std::size_t{1} << 20;

// Renders every note of every part into `mix`, caching notes that repeat (a music pattern plays
// the same note many times). With `wrap`, samples past the end continue at the start. A note is
// the same whenever it is rendered (its noise is seeded by what it is), so emptying the cache
// when it is full changes only the time taken.
void RenderParts(const SynthRecipe& recipe, std::vector<float>& mix, bool wrap) {
    const double sr = recipe.sampleRate;
    std::map<std::tuple<int, double, std::size_t>, std::vector<float>> cache;
    std::size_t cached = 0;
    for (const SynthPart& part : recipe.parts) {
        const SynthInstrument& in = recipe.instruments[part.instrument];
        const double partGain = DbToLinear(part.gainDb + in.gainDb);
        for (const SynthNote& note : part.notes) {
            const std::size_t gate = static_cast<std::size_t>(std::lround(note.length * sr));
            const std::size_t start = static_cast<std::size_t>(std::lround(note.start * sr));
            const float gain = static_cast<float>(partGain * note.velocity);
            for (double freq : note.freqs) {
                auto key = std::make_tuple(part.instrument, freq, gate);
                auto it = cache.find(key);
                if (it == cache.end()) {
                    if (cached > kNoteCacheSamples) {
                        cache.clear();
                        cached = 0;
                    }
                    it = cache
                             .emplace(key, RenderNote(in, freq, gate, sr,
                                                      Seed(part.instrument, freq, gate)))
                             .first;
                    cached += it->second.size();
                }
                const std::vector<float>& samples = it->second;
                if (wrap) {
                    const std::size_t size = mix.size();
                    std::size_t pos = start % size;
                    for (float s : samples) {
                        mix[pos] += s * gain;
                        if (++pos == size) pos = 0;
                    }
                } else {
                    const std::size_t end = std::min(mix.size(), start + samples.size());
                    for (std::size_t i = start; i < end; ++i) mix[i] += samples[i - start] * gain;
                }
            }
        }
    }
}

double TailSeconds(const SynthRecipe& r) {
    double tail = 0;
    if (r.echoMix > 0 && r.echoDelay > 0) {
        const double repeats =
            r.echoFeedback > 0 ? std::min(20.0, kLn60dB / std::log(r.echoFeedback)) : 1.0;
        tail += r.echoDelay * (repeats + 1);
    }
    if (r.reverbMix > 0) tail += 0.6 + 2.4 * r.reverbSize;
    return tail;
}

double NoteEnd(const SynthRecipe& r) {
    double end = 0;
    for (const SynthPart& part : r.parts) {
        const SynthInstrument& in = r.instruments[part.instrument];
        const double release = std::max(in.release, kMinRelease) * 4.0 / 3.0;
        for (const SynthNote& n : part.notes) end = std::max(end, n.start + n.length + release);
    }
    return end;
}

// Runs the echo and then the reverb over `buffer`. For a loop each runs over a copy first and
// then over the loop itself, so its state at the start is what it is at the end.
void ApplyEffects(const SynthRecipe& r, std::vector<float>& buffer, bool loop) {
    const double sr = r.sampleRate;
    auto run = [&](auto& effect) {
        if (loop) {
            std::vector<float> warm = buffer;
            effect.Run(warm.data(), warm.size());
        }
        effect.Run(buffer.data(), buffer.size());
    };
    if (r.echoMix > 0 && r.echoDelay > 0) {
        synth::Echo echo(r.echoDelay, r.echoFeedback, r.echoMix, r.echoLowpass, sr);
        run(echo);
    }
    if (r.reverbMix > 0) {
        synth::Reverb reverb(r.reverbSize, r.reverbDamping, r.reverbMix, sr);
        run(reverb);
    }
}

void RemoveDc(std::vector<float>& buffer, double sr, bool loop) {
    synth::DcBlocker dc(sr);
    if (loop) {
        for (float x : buffer) dc.Process(x);
    }
    for (float& x : buffer) x = dc.Process(x);
}

// Drops the tail once it is 70 dB below the clip's peak, keeping room for the fade-out.
void TrimSilence(std::vector<float>& buffer, double sr, double fadeOut) {
    float peak = 0;
    for (float x : buffer) peak = std::max(peak, std::fabs(x));
    const float floor = peak * 3.2e-4f;
    std::size_t last = buffer.size();
    while (last > 0 && std::fabs(buffer[last - 1]) <= floor) --last;
    const std::size_t keep =
        std::min(buffer.size(), last + static_cast<std::size_t>(fadeOut * sr) + 1);
    buffer.resize(std::max<std::size_t>(keep, 1));
}

// A short effect can keep a little DC that a high-pass cannot reach in its few milliseconds.
// Subtracting it as a Hann-shaped bump zeroes the mean without moving either end, which a plain
// subtraction would (a step at the edges is a click).
void RemoveMean(std::vector<float>& buffer) {
    const std::size_t n = buffer.size();
    if (n < 3) return;
    double sum = 0;
    for (float x : buffer) sum += x;
    // The Hann window's sum over n points is (n - 1) / 2.
    const double scale = sum / ((n - 1) * 0.5);
    const double step = 1.0 / static_cast<double>(n - 1);
    for (std::size_t i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * SinCycles(i * step + 0.25);  // 0.5 - 0.5·cos
        buffer[i] -= static_cast<float>(scale * w);
    }
}

void Normalise(std::vector<float>& buffer, double peakDb) {
    float peak = 0;
    for (float x : buffer) peak = std::max(peak, std::fabs(x));
    if (peak <= 0) return;
    const float gain = static_cast<float>(DbToLinear(peakDb) / peak);
    for (float& x : buffer) x *= gain;
}

void Fade(std::vector<float>& buffer, double sr, double fadeIn, double fadeOut) {
    const std::size_t size = buffer.size();
    const std::size_t in = std::min(size, static_cast<std::size_t>(fadeIn * sr));
    const std::size_t out = std::min(size, static_cast<std::size_t>(fadeOut * sr));
    // Raised-cosine ramps: no corner in the slope at either end of the ramp.
    for (std::size_t i = 0; i < in; ++i) {
        buffer[i] *= 0.5f - 0.5f * SinCycles(0.5 * i / in + 0.25);
    }
    for (std::size_t i = 0; i < out; ++i) {
        buffer[size - 1 - i] *= 0.5f - 0.5f * SinCycles(0.5 * i / out + 0.25);
    }
}

}  // namespace

double SynthLengthEstimate(const SynthRecipe& recipe) {
    if (recipe.music) return recipe.LoopSeconds();
    if (recipe.length) return *recipe.length;
    return NoteEnd(recipe) + TailSeconds(recipe);
}

std::vector<float> RenderSynthRecipe(const SynthRecipe& recipe) {
    const double sr = recipe.sampleRate;
    const std::size_t frames = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::lround(SynthLengthEstimate(recipe) * sr)));
    std::vector<float> buffer(frames, 0.0f);
    RenderParts(recipe, buffer, recipe.music);
    ApplyEffects(recipe, buffer, recipe.music);
    RemoveDc(buffer, sr, recipe.music);
    if (!recipe.music) {
        if (!recipe.length) TrimSilence(buffer, sr, recipe.fadeOut);
        Fade(buffer, sr, recipe.fadeIn, recipe.fadeOut);
        RemoveMean(buffer);
    }
    Normalise(buffer, recipe.peakDb);
    return buffer;
}

SynthResult Synthesize(const nlohmann::json& json, std::string clipName, std::string_view file) {
    SynthRecipeResult parsed = ParseSynthRecipe(json, file);
    if (!parsed.recipe) return {nullptr, std::move(parsed.error)};
    const SynthRecipe& recipe = *parsed.recipe;
    return {std::make_shared<AudioClip>(std::move(clipName), recipe.sampleRate,
                                        RenderSynthRecipe(recipe)),
            {}};
}

SynthRecipeResult LoadSynthRecipe(const std::string& path) {
    std::string error;
    const std::optional<nlohmann::json> json = ReadJsonFile(path, error);
    if (!json) return {std::nullopt, std::move(error)};
    return ParseSynthRecipe(*json, path);
}

SynthResult SynthesizeFile(const std::string& path, std::string clipName) {
    SynthRecipeResult parsed = LoadSynthRecipe(path);
    if (!parsed.recipe) return {nullptr, std::move(parsed.error)};
    if (clipName.empty()) clipName = std::filesystem::path(path).stem().string();
    const SynthRecipe& recipe = *parsed.recipe;
    return {std::make_shared<AudioClip>(std::move(clipName), recipe.sampleRate,
                                        RenderSynthRecipe(recipe)),
            {}};
}

}  // namespace engine
