#pragma once
/// A sound recipe: the parsed, checked form of a JSON recipe file that the synthesiser turns into
/// a clip. Reading a recipe never throws; a bad one gives one message naming the file and the
/// entry (`content/audio/x.json: layers[2].instrument.env.attack: must be a number >= 0`).
///
/// The JSON, in short (every time in seconds, every level in decibels unless it says otherwise;
/// any object may carry a "comment" string, which is ignored; any other unknown key is an error):
///
///   { "kind": "sfx" | "music",                 default "sfx"
///     "sampleRate": 44100,                     Hz
///     "peak": -3,                              dBFS the finished clip is scaled to
///     "fadeIn": 0.0005, "fadeOut": 0.01,       sfx only: edges against clicks
///     "length": 0.5,                           sfx only, optional: otherwise the notes decide
///                                              and trailing silence is trimmed
///     "instruments": { "name": INSTRUMENT },   shared by name below
///     "layers": [ LAYER ],                     sfx
///     "tempo": 100, "loopBeats": 48,           music: beats per minute, loop length in beats
///     "tracks": [ TRACK ],                     music
///     "echo":   { "delay", "feedback" 0..0.95, "mix" 0..1, "lowpass" Hz },
///     "reverb": { "size" 0..1, "damping" 0..1, "mix" 0..1 } }
///
///   INSTRUMENT: { "wave": "sine"|"triangle"|"square"|"saw"|"noise",
///     "edge": 0..1 (square: 0 hard, 1 nearly a sine), "gain": dB,
///     "partials": [ { "ratio", "gain" (linear), "decay" } ]   additive layers of the wave
///     "unison": { "voices" 1..7, "detune" cents },
///     "env": { "attack", "decay", "sustain" 0..1, "release" },   decay/release: time to -60 dB
///     "pitch": { "from" semitones, "to" semitones, "time", "curve": "linear"|"exp" },
///     "vibrato": { "rate" Hz, "depth" cents, "delay" },
///     "fm": { "ratio", "index", "decay" },                        phase modulation by a sine
///     "lowpass": Hz or { "cutoff" Hz, "resonance" 0..1, "envAmount" Hz, "envDecay",
///                        "keyTrack" 0..1 },
///     "highpass": Hz,
///     "click": { "level" 0..1, "decay", "cutoff" Hz },            a mallet's noise at the attack
///     "drive": 0..1 }                                             soft saturation
///
///   LAYER: { "instrument": "name" or INSTRUMENT, "gain": dB, "start",
///     "note": "C5" or "freq": Hz, "length", "velocity" 0..1,      one note, or
///     "notes": [ { "note"|"freq", "start", "length", "velocity" } ],
///     "repeat": { "count", "interval", "velocityDecay", "semitones" } }
///
///   TRACK: { "instrument": "name" or INSTRUMENT, "gain": dB,
///     "notes": [ [PITCH, beat, beats, velocity?] or { "note", "beat", "beats", "velocity" } ],
///     "repeat": n, "every": beats }                               the pattern n times
///   PITCH: "C4", "F#3", "Bb5", or a list of them (a chord).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

enum class SynthWave { Sine, Triangle, Square, Saw, Noise };
enum class SynthCurve { Linear, Exp };

struct SynthPartial {
    double ratio = 1.0;
    double gain = 1.0;   // linear
    double decay = 0.0;  // seconds to -60 dB; 0 = follows the envelope only
};

struct SynthInstrument {
    SynthWave wave = SynthWave::Sine;
    double edge = 0.5;
    double gainDb = 0.0;
    std::vector<SynthPartial> partials{SynthPartial{}};
    int unisonVoices = 1;
    double unisonDetuneCents = 0.0;
    double attack = 0.002, decay = 0.3, sustain = 0.0, release = 0.05;
    double pitchFrom = 0.0, pitchTo = 0.0, pitchTime = 0.0;
    SynthCurve pitchCurve = SynthCurve::Exp;
    double vibratoRate = 0.0, vibratoDepthCents = 0.0, vibratoDelay = 0.0;
    double fmRatio = 0.0, fmIndex = 0.0, fmDecay = 0.0;
    double lowpass = 0.0;  // Hz; 0 = off
    double lowpassResonance = 0.0;
    double lowpassEnvAmount = 0.0, lowpassEnvDecay = 0.1;
    double lowpassKeyTrack = 0.0;
    double highpass = 0.0;  // Hz; 0 = off
    double clickLevel = 0.0, clickDecay = 0.01, clickCutoff = 4000.0;
    double drive = 0.0;
};

/// One note as the renderer sees it: frequencies (several for a chord), start and gate in seconds.
struct SynthNote {
    std::vector<double> freqs;
    double start = 0.0;
    double length = 0.1;
    double velocity = 1.0;
};

/// A layer (sfx) or a track (music), with its notes already in seconds.
struct SynthPart {
    int instrument = 0;  // index into SynthRecipe::instruments
    double gainDb = 0.0;
    std::vector<SynthNote> notes;
};

struct SynthRecipe {
    bool music = false;
    int sampleRate = 44100;
    double peakDb = -3.0;
    double fadeIn = 0.0005, fadeOut = 0.01;
    std::optional<double> length;  // sfx: fixed length, seconds
    double tempo = 100.0;
    double loopBeats = 0.0;
    std::vector<SynthInstrument> instruments;
    std::vector<SynthPart> parts;
    double echoDelay = 0.0, echoFeedback = 0.0, echoMix = 0.0, echoLowpass = 0.0;
    double reverbSize = 0.0, reverbDamping = 0.5, reverbMix = 0.0;

    /// Seconds of one music loop.
    double LoopSeconds() const { return loopBeats * 60.0 / tempo; }
};

struct SynthRecipeResult {
    std::optional<SynthRecipe> recipe;
    /// Empty on success; otherwise "FILE: ENTRY: what is wrong".
    std::string error;
};

/// Checks and converts a recipe. `file` names it in the error message.
SynthRecipeResult ParseSynthRecipe(const nlohmann::json& json, std::string_view file);

/// The frequency of a pitch name ("A4" = 440 Hz, "C4" = middle C, sharps "#", flats "b",
/// octaves -1 to 9), or nullopt for a bad name.
std::optional<double> PitchFrequency(std::string_view name);

}  // namespace engine
