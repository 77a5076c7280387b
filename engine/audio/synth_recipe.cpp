/*
 * Turns the JSON of a sound recipe into a SynthRecipe whose numbers have been range-checked, or
 * into one error line naming the file and the entry. ParseSynthRecipe drives it in a fixed order:
 * the kind, the settings and effects, the named instruments, then the tracks of a music loop or
 * the layers of a sound effect. One Reader is passed down through the helpers. It holds the first
 * error, and a helper that returns false makes its callers return false up to the top. Instruments
 * collect in one list that parts refer to by index, and repeats are expanded here into plain notes
 * with times in seconds.
 */
#include "engine/audio/synth_recipe.hpp"

#include <cmath>
#include <initializer_list>
#include <map>

namespace engine {
namespace {

using nlohmann::json;

// With an empty path the key stands alone, so a top-level entry reads "tempo" while a nested one
// reads "layers[0].gain".
std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// std::to_string writes six decimals, which are trimmed from the right: 0.5 goes from "0.500000"
// to "0.5", and 20 from "20.000000" to "20." and then "20". The point stops the loop, so the zero
// that belongs to 20 survives. Values too small for six decimals print as "0".
std::string FormatNumber(double v) {
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Walks the JSON and keeps the first problem it meets, with the path of the entry.
class Reader {
  public:
    explicit Reader(std::string_view file) : m_file(file) {}

    // Returns false in every case, so a check can end with "return r.Fail(...)" or sit in an ||
    // chain.
    bool Fail(const std::string& path, const std::string& what) {
        // The first message wins. A caller further up that fails again cannot replace the precise
        // entry with a vaguer one.
        if (m_error.empty()) {
            m_error =
                m_file + ": " + (path.empty() ? std::string("(top level)") : path) + ": " + what;
        }
        return false;
    }
    const std::string& Error() const { return m_error; }

    // On success Fail is not evaluated, so no error is recorded. Run this before Keys on the same
    // value.
    bool Object(const json& j, const std::string& path) {
        return j.is_object() || Fail(path, "must be an object");
    }

    // Rejects a key outside the list, so a misspelt optional setting is reported instead of
    // silently keeping its default. Needs j to be an object, because it.key() throws for other
    // kinds of JSON value.
    bool Keys(const json& j, const std::string& path, std::initializer_list<std::string_view> ok) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            // Accepted in every object checked here, since JSON has no comment syntax of its own.
            if (key == "comment") continue;
            bool known = false;
            for (std::string_view k : ok) known = known || key == k;
            if (!known) return Fail(Join(path, key), "unknown key");
        }
        return true;
    }

    // Reads j[key] into `out` when present; keeps `out` otherwise.
    bool Number(const json& j, std::string_view key, const std::string& path, double lo, double hi,
                double& out) {
        auto it = j.find(std::string(key));
        // Absence counts as success. The default is whatever the caller had in `out`, so it must
        // be initialised before the call.
        if (it == j.end()) return true;
        return NumberValue(*it, Join(path, key), lo, hi, out);
    }

    // Both bounds are inclusive, and `out` is written only after the checks pass. Used directly
    // for values that have no key of their own, such as the elements of a compact track note.
    bool NumberValue(const json& v, const std::string& path, double lo, double hi, double& out) {
        if (!v.is_number()) return Fail(path, "must be a number");
        const double d = v.get<double>();
        // NaN compares false with both bounds, so the range tests alone would let it through.
        if (!std::isfinite(d) || d < lo || d > hi) {
            return Fail(path, "must be a number from " + FormatNumber(lo) + " to " +
                                  FormatNumber(hi) + ", not " + FormatNumber(d));
        }
        out = d;
        return true;
    }

    bool RequiredNumber(const json& j, std::string_view key, const std::string& path, double lo,
                        double hi, double& out) {
        // Tests for presence first, because Number treats a missing key as success.
        if (!j.contains(std::string(key))) return Fail(Join(path, key), "is missing");
        return Number(j, key, path, lo, hi, out);
    }

    bool String(const json& j, std::string_view key, const std::string& path, std::string& out) {
        auto it = j.find(std::string(key));
        if (it == j.end()) return true;
        if (!it->is_string()) return Fail(Join(path, key), "must be a string");
        out = it->get<std::string>();
        return true;
    }

  private:
    std::string m_file;
    // Empty means that nothing has failed yet; Fail relies on this to keep the first message.
    std::string m_error;
};

// Upper bound for most time fields in seconds, and for the length of a music loop.
constexpr double kMaxSeconds = 120.0;
constexpr double kMaxHz = 20000.0;

// A missing "wave" selects the sine, whatever `out` held before; this differs from ParseCurve,
// which keeps the value it was given.
bool ParseWave(Reader& r, const json& j, const std::string& path, SynthWave& out) {
    std::string name = "sine";
    if (!r.String(j, "wave", path, name)) return false;
    static const std::map<std::string, SynthWave, std::less<>> kWaves = {
        {"sine", SynthWave::Sine},
        {"triangle", SynthWave::Triangle},
        {"square", SynthWave::Square},
        {"saw", SynthWave::Saw},
        {"noise", SynthWave::Noise}};
    auto it = kWaves.find(name);
    if (it == kWaves.end()) {
        return r.Fail(Join(path, "wave"),
                      "unknown wave \"" + name + "\" (sine, triangle, square, saw or noise)");
    }
    out = it->second;
    return true;
}

// Seeds the name from the current value of `out`, so a missing "curve" passes through the
// comparisons below and leaves the setting unchanged.
bool ParseCurve(Reader& r, const json& j, const std::string& path, SynthCurve& out) {
    std::string name = out == SynthCurve::Exp ? "exp" : "linear";
    if (!r.String(j, "curve", path, name)) return false;
    if (name == "exp")
        out = SynthCurve::Exp;
    else if (name == "linear")
        out = SynthCurve::Linear;
    else
        return r.Fail(Join(path, "curve"), "unknown curve \"" + name + "\" (linear or exp)");
    return true;
}

// Overwrites only the settings that are present, so `in` should arrive with its defaults. On
// failure it may be partly filled; both callers then drop it.
bool ParseInstrument(Reader& r, const json& j, const std::string& path, SynthInstrument& in) {
    if (!r.Object(j, path)) return false;
    if (!r.Keys(j, path,
                {"wave", "edge", "gain", "partials", "unison", "env", "pitch", "vibrato", "fm",
                 "lowpass", "highpass", "click", "drive"})) {
        return false;
    }
    if (!ParseWave(r, j, path, in.wave)) return false;
    if (!r.Number(j, "edge", path, 0, 1, in.edge)) return false;
    if (!r.Number(j, "gain", path, -60, 24, in.gainDb)) return false;
    if (!r.Number(j, "drive", path, 0, 1, in.drive)) return false;
    if (!r.Number(j, "highpass", path, 0, kMaxHz, in.highpass)) return false;

    if (auto it = j.find("partials"); it != j.end()) {
        const std::string p = Join(path, "partials");
        if (!it->is_array() || it->empty()) return r.Fail(p, "must be a non-empty list");
        // The listed partials replace those the instrument starts with rather than adding to them.
        in.partials.clear();
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& e = (*it)[i];
            const std::string ep = Index(p, i);
            SynthPartial partial;
            if (!r.Object(e, ep) || !r.Keys(e, ep, {"ratio", "gain", "decay"}) ||
                !r.Number(e, "ratio", ep, 0.01, 64, partial.ratio) ||
                !r.Number(e, "gain", ep, 0, 4, partial.gain) ||
                !r.Number(e, "decay", ep, 0, kMaxSeconds, partial.decay)) {
                return false;
            }
            in.partials.push_back(partial);
        }
    }
    if (auto it = j.find("unison"); it != j.end()) {
        const std::string p = Join(path, "unison");
        // Read as a double because Reader only yields doubles. The range 1 to 7 and the
        // whole-number test below make the cast to int exact: 3 passes, 2.5 is refused.
        double voices = 1;
        if (!r.Object(*it, p) || !r.Keys(*it, p, {"voices", "detune"}) ||
            !r.Number(*it, "voices", p, 1, 7, voices) ||
            !r.Number(*it, "detune", p, 0, 100, in.unisonDetuneCents)) {
            return false;
        }
        if (voices != std::floor(voices))
            return r.Fail(Join(p, "voices"), "must be a whole number");
        in.unisonVoices = static_cast<int>(voices);
    }
    if (auto it = j.find("env"); it != j.end()) {
        const std::string p = Join(path, "env");
        if (!r.Object(*it, p) || !r.Keys(*it, p, {"attack", "decay", "sustain", "release"}) ||
            !r.Number(*it, "attack", p, 0, kMaxSeconds, in.attack) ||
            !r.Number(*it, "decay", p, 0, kMaxSeconds, in.decay) ||
            !r.Number(*it, "sustain", p, 0, 1, in.sustain) ||
            !r.Number(*it, "release", p, 0, kMaxSeconds, in.release)) {
            return false;
        }
    }
    // Giving "pitch" at all makes "time" compulsory, while "from", "to" and "curve" fall back to
    // the instrument's defaults.
    if (auto it = j.find("pitch"); it != j.end()) {
        const std::string p = Join(path, "pitch");
        if (!r.Object(*it, p) || !r.Keys(*it, p, {"from", "to", "time", "curve"}) ||
            !r.Number(*it, "from", p, -96, 96, in.pitchFrom) ||
            !r.Number(*it, "to", p, -96, 96, in.pitchTo) ||
            !r.RequiredNumber(*it, "time", p, 0, kMaxSeconds, in.pitchTime) ||
            !ParseCurve(r, *it, p, in.pitchCurve)) {
            return false;
        }
    }
    if (auto it = j.find("vibrato"); it != j.end()) {
        const std::string p = Join(path, "vibrato");
        if (!r.Object(*it, p) || !r.Keys(*it, p, {"rate", "depth", "delay"}) ||
            !r.RequiredNumber(*it, "rate", p, 0, 40, in.vibratoRate) ||
            !r.RequiredNumber(*it, "depth", p, 0, 1200, in.vibratoDepthCents) ||
            !r.Number(*it, "delay", p, 0, kMaxSeconds, in.vibratoDelay)) {
            return false;
        }
    }
    if (auto it = j.find("fm"); it != j.end()) {
        const std::string p = Join(path, "fm");
        if (!r.Object(*it, p) || !r.Keys(*it, p, {"ratio", "index", "decay"}) ||
            !r.RequiredNumber(*it, "ratio", p, 0.01, 64, in.fmRatio) ||
            !r.RequiredNumber(*it, "index", p, 0, 50, in.fmIndex) ||
            !r.Number(*it, "decay", p, 0, kMaxSeconds, in.fmDecay)) {
            return false;
        }
    }
    if (auto it = j.find("lowpass"); it != j.end()) {
        const std::string p = Join(path, "lowpass");
        // Two spellings are accepted: a bare number sets the cutoff alone, so 800 means the same
        // as {"cutoff": 800}. Anything that is not a number goes to the object branch, which also
        // reports values of the wrong type.
        if (it->is_number()) {
            if (!r.NumberValue(*it, p, 20, kMaxHz, in.lowpass)) return false;
        } else if (!r.Object(*it, p) ||
                   !r.Keys(*it, p, {"cutoff", "resonance", "envAmount", "envDecay", "keyTrack"}) ||
                   !r.RequiredNumber(*it, "cutoff", p, 20, kMaxHz, in.lowpass) ||
                   !r.Number(*it, "resonance", p, 0, 1, in.lowpassResonance) ||
                   !r.Number(*it, "envAmount", p, 0, kMaxHz, in.lowpassEnvAmount) ||
                   !r.Number(*it, "envDecay", p, 0.001, kMaxSeconds, in.lowpassEnvDecay) ||
                   !r.Number(*it, "keyTrack", p, 0, 1, in.lowpassKeyTrack)) {
            return false;
        }
    }
    if (auto it = j.find("click"); it != j.end()) {
        const std::string p = Join(path, "click");
        if (!r.Object(*it, p) || !r.Keys(*it, p, {"level", "decay", "cutoff"}) ||
            !r.RequiredNumber(*it, "level", p, 0, 1, in.clickLevel) ||
            !r.Number(*it, "decay", p, 0.0005, 1, in.clickDecay) ||
            !r.Number(*it, "cutoff", p, 20, kMaxHz, in.clickCutoff)) {
            return false;
        }
    }
    return true;
}

// An instrument given by name (looked up in "instruments") or inline; appended to the recipe's
// list when inline.
bool ParseInstrumentRef(Reader& r, const json& owner, const std::string& path,
                        const std::map<std::string, int, std::less<>>& named, SynthRecipe& recipe,
                        int& out) {
    // `owner` must already be known to be an object. The result is an index into
    // recipe.instruments, which stays valid when later inline instruments make the vector
    // reallocate; a pointer would not.
    auto it = owner.find("instrument");
    const std::string p = Join(path, "instrument");
    if (it == owner.end()) return r.Fail(p, "is missing");
    if (it->is_string()) {
        auto found = named.find(it->get<std::string>());
        if (found == named.end()) {
            return r.Fail(p, "no instrument named \"" + it->get<std::string>() + "\"");
        }
        out = found->second;
        return true;
    }
    // An inline instrument is appended only after it parses, and gets no entry in `named`, so
    // other parts cannot refer to it. With two named instruments at 0 and 1, the first inline one
    // becomes 2.
    SynthInstrument in;
    if (!ParseInstrument(r, *it, p, in)) return false;
    recipe.instruments.push_back(in);
    out = static_cast<int>(recipe.instruments.size()) - 1;
    return true;
}

// Accepts one pitch name or a list forming a chord, and appends the frequencies in Hz. It does not
// clear `out`, so a caller with a default pitch must empty it first.
bool ParsePitches(Reader& r, const json& v, const std::string& path, std::vector<double>& out) {
    auto one = [&](const json& e, const std::string& p) {
        if (!e.is_string()) return r.Fail(p, "must be a pitch name such as \"C4\"");
        auto f = PitchFrequency(e.get<std::string>());
        if (!f) return r.Fail(p, "unknown pitch \"" + e.get<std::string>() + "\"");
        out.push_back(*f);
        return true;
    };
    if (v.is_array()) {
        // An empty list would otherwise succeed and leave a note with no frequency.
        if (v.empty()) return r.Fail(path, "a chord needs at least one pitch");
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!one(v[i], Index(path, i))) return false;
        }
        return true;
    }
    return one(v, path);
}

// "note" (a pitch name or a chord) or "freq" in Hz.
bool ParseNotePitch(Reader& r, const json& j, const std::string& path, SynthNote& note,
                    bool required) {
    // Both keys set the same list of frequencies, so giving both is refused rather than letting
    // one win.
    const bool hasNote = j.contains("note"), hasFreq = j.contains("freq");
    if (hasNote && hasFreq) return r.Fail(path, "give \"note\" or \"freq\", not both");
    if (hasNote) {
        note.freqs.clear();  // replaces the default pitch
        return ParsePitches(r, j["note"], Join(path, "note"), note.freqs);
    }
    if (hasFreq) {
        double f = 0;
        if (!r.Number(j, "freq", path, 1, kMaxHz, f)) return false;
        note.freqs = {f};
        return true;
    }
    // With `required` false, the frequencies the caller put in the note stay as its default.
    if (required) return r.Fail(path, "needs \"note\" or \"freq\"");
    return true;
}

// Builds one part of a sound effect. The notes are first gathered in `base`, either from "notes"
// or as a single note described on the layer itself, and then copied once per repeat with the
// layer's start added.
bool ParseLayer(Reader& r, const json& j, const std::string& path,
                const std::map<std::string, int, std::less<>>& named, SynthRecipe& recipe) {
    if (!r.Object(j, path) || !r.Keys(j, path,
                                      {"instrument", "gain", "start", "note", "freq", "length",
                                       "velocity", "notes", "repeat"})) {
        return false;
    }
    SynthPart part;
    double start = 0;
    if (!ParseInstrumentRef(r, j, path, named, recipe, part.instrument) ||
        !r.Number(j, "gain", path, -60, 24, part.gainDb) ||
        !r.Number(j, "start", path, 0, kMaxSeconds, start)) {
        return false;
    }
    std::vector<SynthNote> base;
    if (auto it = j.find("notes"); it != j.end()) {
        // These keys describe the single-note form. Beside "notes" they would have no effect, so
        // the mix is an error.
        if (j.contains("note") || j.contains("freq") || j.contains("length") ||
            j.contains("velocity")) {
            return r.Fail(path,
                          "give one note (\"note\"/\"freq\", \"length\") or \"notes\", not both");
        }
        const std::string p = Join(path, "notes");
        if (!it->is_array() || it->empty()) return r.Fail(p, "must be a non-empty list");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& e = (*it)[i];
            const std::string ep = Index(p, i);
            SynthNote n;
            if (!r.Object(e, ep) ||
                !r.Keys(e, ep, {"note", "freq", "start", "length", "velocity"}) ||
                !ParseNotePitch(r, e, ep, n, true) ||
                !r.Number(e, "start", ep, 0, kMaxSeconds, n.start) ||
                !r.RequiredNumber(e, "length", ep, 0.0005, kMaxSeconds, n.length) ||
                !r.Number(e, "velocity", ep, 0, 1, n.velocity)) {
                return false;
            }
            base.push_back(n);
        }
    } else {
        SynthNote n;
        n.freqs = {261.6255653005986};  // C4, for noise layers that name no pitch
        if (!ParseNotePitch(r, j, path, n, false) ||
            !r.RequiredNumber(j, "length", path, 0.0005, kMaxSeconds, n.length) ||
            !r.Number(j, "velocity", path, 0, 1, n.velocity)) {
            return false;
        }
        base.push_back(n);
    }
    // Without "repeat" these values make the expansion run once with a factor of 1 for pitch and
    // velocity, so no separate path is needed.
    double count = 1, interval = 0, velocityDecay = 1, semitones = 0;
    if (auto it = j.find("repeat"); it != j.end()) {
        const std::string p = Join(path, "repeat");
        if (!r.Object(*it, p) ||
            !r.Keys(*it, p, {"count", "interval", "velocityDecay", "semitones"}) ||
            !r.RequiredNumber(*it, "count", p, 1, 256, count) ||
            !r.RequiredNumber(*it, "interval", p, 0.001, kMaxSeconds, interval) ||
            !r.Number(*it, "velocityDecay", p, 0, 1, velocityDecay) ||
            !r.Number(*it, "semitones", p, -24, 24, semitones)) {
            return false;
        }
        if (count != std::floor(count)) return r.Fail(Join(p, "count"), "must be a whole number");
    }
    // Expands the repeats. With start 0.2, count 3, interval 0.1, velocityDecay 0.5 and semitones
    // 12, a 440 Hz note at 0 with velocity 1 becomes 440 Hz at 0.2 s, 880 Hz at 0.3 s with
    // velocity 0.5, and 1760 Hz at 0.4 s with velocity 0.25.
    for (int k = 0; k < static_cast<int>(count); ++k) {
        const double shift = std::pow(2.0, k * semitones / 12.0);
        // pow(0, 0) is 1, so a velocityDecay of 0 keeps the first copy at full velocity and
        // silences the later ones.
        const double gain = std::pow(velocityDecay, k);
        // Taken by value: each repeat must start from the untouched base note. Through a
        // reference, the shifts and gains of earlier repeats would pile up.
        for (SynthNote n : base) {
            n.start += start + k * interval;
            n.velocity *= gain;
            for (double& f : n.freqs) f *= shift;
            part.notes.push_back(n);
        }
    }
    recipe.parts.push_back(std::move(part));
    return true;
}

// Builds one part of a music loop. Positions and lengths are given in beats and stored in seconds,
// so recipe.tempo and recipe.loopBeats must be set before this is called.
bool ParseTrack(Reader& r, const json& j, const std::string& path,
                const std::map<std::string, int, std::less<>>& named, SynthRecipe& recipe) {
    if (!r.Object(j, path) ||
        !r.Keys(j, path, {"instrument", "gain", "notes", "repeat", "every"})) {
        return false;
    }
    SynthPart part;
    // An `every` of 0 can only mean that the key is absent, since the accepted range starts at
    // 0.25. The check for repeats without a spacing depends on that.
    double repeat = 1, every = 0;
    if (!ParseInstrumentRef(r, j, path, named, recipe, part.instrument) ||
        !r.Number(j, "gain", path, -60, 24, part.gainDb) ||
        !r.Number(j, "repeat", path, 1, 256, repeat) ||
        !r.Number(j, "every", path, 0.25, 4096, every)) {
        return false;
    }
    if (repeat != std::floor(repeat)) return r.Fail(Join(path, "repeat"), "must be a whole number");
    if (repeat > 1 && every == 0)
        return r.Fail(Join(path, "every"), "is missing (beats between repeats)");
    // At tempo 120 a beat lasts 0.5 s, so a note at beat 3 starts at 1.5 s. The tempo's lower
    // bound of 20 rules out a division by zero.
    const double secondsPerBeat = 60.0 / recipe.tempo;
    auto it = j.find("notes");
    const std::string p = Join(path, "notes");
    if (it == j.end()) return r.Fail(p, "is missing");
    if (!it->is_array() || it->empty()) return r.Fail(p, "must be a non-empty list");
    std::vector<SynthNote> base;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& e = (*it)[i];
        const std::string ep = Index(p, i);
        SynthNote n;
        double beat = 0, beats = 0, velocity = 1;
        // The compact form, such as ["C4", 0, 1] or ["C4", 0, 1, 0.8]. The velocity stays 1 when
        // the fourth element is left out, and errors name the element by its index.
        if (e.is_array()) {
            if (e.size() < 3 || e.size() > 4) {
                return r.Fail(ep, "must be [pitch, beat, beats] or [pitch, beat, beats, velocity]");
            }
            if (!ParsePitches(r, e[0], Index(ep, 0), n.freqs) ||
                !r.NumberValue(e[1], Index(ep, 1), 0, 4096, beat) ||
                !r.NumberValue(e[2], Index(ep, 2), 0.01, 4096, beats) ||
                (e.size() == 4 && !r.NumberValue(e[3], Index(ep, 3), 0, 1, velocity))) {
                return false;
            }
        } else {
            if (!r.Object(e, ep) || !r.Keys(e, ep, {"note", "beat", "beats", "velocity"})) {
                return false;
            }
            if (!e.contains("note")) return r.Fail(Join(ep, "note"), "is missing");
            if (!ParsePitches(r, e["note"], Join(ep, "note"), n.freqs) ||
                !r.RequiredNumber(e, "beat", ep, 0, 4096, beat) ||
                !r.RequiredNumber(e, "beats", ep, 0.01, 4096, beats) ||
                !r.Number(e, "velocity", ep, 0, 1, velocity)) {
                return false;
            }
        }
        // Only the start is limited, not the length. In a loop of 16 beats, a note at 15.5 lasting
        // 4 beats is accepted and one at 16 is refused, because beat 16 is already beat 0 of the
        // next pass.
        if (beat >= recipe.loopBeats) {
            return r.Fail(ep, "starts at beat " + FormatNumber(beat) + ", past the loop's " +
                                  FormatNumber(recipe.loopBeats) + " beats");
        }
        n.start = beat * secondsPerBeat;
        n.length = beats * secondsPerBeat;
        n.velocity = velocity;
        base.push_back(n);
    }
    for (int k = 0; k < static_cast<int>(repeat); ++k) {
        const double offset = k * every;
        // With loopBeats 16 and every 4, the offsets 0, 4, 8 and 12 pass and a fifth repeat at 16
        // is refused. The message counts from 1, hence k + 1.
        if (offset >= recipe.loopBeats) {
            return r.Fail(Join(path, "repeat"),
                          "repeat " + std::to_string(k + 1) + " starts past the end of the loop");
        }
        // Copied so that each offset is added to the original start and not to an already shifted
        // one.
        for (SynthNote n : base) {
            n.start += offset * secondsPerBeat;
            part.notes.push_back(n);
        }
    }
    recipe.parts.push_back(std::move(part));
    return true;
}

// Both effects are optional and top-level, so their paths are plain names. Each needs its main
// settings once it is present. Feedback stops at 0.95 because an echo loop dies away only while
// its gain is below 1. A "lowpass" of 0 is allowed, and the Echo class treats 0 as no filter.
bool ParseEffects(Reader& r, const json& j, SynthRecipe& recipe) {
    if (auto it = j.find("echo"); it != j.end()) {
        if (!r.Object(*it, "echo") ||
            !r.Keys(*it, "echo", {"delay", "feedback", "mix", "lowpass"}) ||
            !r.RequiredNumber(*it, "delay", "echo", 0.005, 2, recipe.echoDelay) ||
            !r.Number(*it, "feedback", "echo", 0, 0.95, recipe.echoFeedback) ||
            !r.RequiredNumber(*it, "mix", "echo", 0, 1, recipe.echoMix) ||
            !r.Number(*it, "lowpass", "echo", 0, kMaxHz, recipe.echoLowpass)) {
            return false;
        }
    }
    if (auto it = j.find("reverb"); it != j.end()) {
        if (!r.Object(*it, "reverb") || !r.Keys(*it, "reverb", {"size", "damping", "mix"}) ||
            !r.RequiredNumber(*it, "size", "reverb", 0, 1, recipe.reverbSize) ||
            !r.Number(*it, "damping", "reverb", 0, 1, recipe.reverbDamping) ||
            !r.RequiredNumber(*it, "mix", "reverb", 0, 1, recipe.reverbMix)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Accepts a capital letter A to G, at most one # or b, and a single-digit octave with an optional
// minus; anything else gives nullopt. "A4" becomes MIDI note 12 * 5 + 9 = 69, which is 440 Hz.
// "Bb3" becomes 12 * 4 + 10 = 58, about 233.08 Hz.
std::optional<double> PitchFrequency(std::string_view name) {
    // Also keeps the read of name[1] below within bounds.
    if (name.size() < 2) return std::nullopt;
    // Semitones above C, since octave numbers change at C and not at A. An accidental may step
    // outside 0 to 11: "Cb4" gives -1 and lands on MIDI note 59, the same as "B3".
    static constexpr int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semis = kSemis[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semis;
        ++i;
    } else if (name[i] == 'b') {
        --semis;
        ++i;
    }
    bool negative = false;
    if (i < name.size() && name[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one character must remain. The length test comes first, so "C#", with nothing after
    // the sharp, stops here before name[i] is read past the end, and "C10" fails for its extra
    // digit.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    const int octave = (negative ? -1 : 1) * (name[i] - '0');
    // Octave -1 is the lowest, where C is MIDI note 0.
    if (octave < -1) return std::nullopt;
    const int midi = 12 * (octave + 1) + semis;
    // Equal temperament tuned to A4: twelve semitones double the frequency, so note 81 gives 880
    // Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The order of the steps matters. The kind decides which keys are legal, names must be registered
// before parts look them up, and tempo and loop length must be known before tracks are converted
// to seconds.
SynthRecipeResult ParseSynthRecipe(const json& j, std::string_view file) {
    Reader r(file);
    SynthRecipe recipe;
    // Reads the stored error at the moment it is called, so a failing check or an explicit r.Fail
    // must come first.
    auto fail = [&]() { return SynthRecipeResult{std::nullopt, r.Error()}; };
    if (!r.Object(j, "")) return fail();

    // A recipe without "kind" is a sound effect.
    std::string kind = "sfx";
    if (!r.String(j, "kind", "", kind)) return fail();
    if (kind != "sfx" && kind != "music") {
        r.Fail("kind", "must be \"sfx\" or \"music\", not \"" + kind + "\"");
        return fail();
    }
    recipe.music = kind == "music";
    if (recipe.music) {
        // The two kinds have separate key lists, so "layers" in a music recipe or "tempo" in a
        // sound effect is reported as an unknown key.
        if (!r.Keys(j, "",
                    {"kind", "sampleRate", "peak", "instruments", "tempo", "loopBeats", "tracks",
                     "echo", "reverb"})) {
            return fail();
        }
    } else if (!r.Keys(j, "",
                       {"kind", "sampleRate", "peak", "fadeIn", "fadeOut", "length", "instruments",
                        "layers", "echo", "reverb"})) {
        return fail();
    }

    // Starts from the recipe's default and goes through a double, because Reader yields doubles; a
    // fractional rate is refused rather than truncated by the cast.
    double rate = recipe.sampleRate;
    if (!r.Number(j, "sampleRate", "", 8000, 96000, rate)) return fail();
    if (rate != std::floor(rate)) {
        r.Fail("sampleRate", "must be a whole number");
        return fail();
    }
    recipe.sampleRate = static_cast<int>(rate);
    // Runs for both kinds. A music recipe with "fadeIn" or "fadeOut" was already rejected by its
    // key list, so for music these reads find nothing and change nothing.
    if (!r.Number(j, "peak", "", -24, -0.1, recipe.peakDb) ||
        !r.Number(j, "fadeIn", "", 0, 1, recipe.fadeIn) ||
        !r.Number(j, "fadeOut", "", 0, 2, recipe.fadeOut) || !ParseEffects(r, j, recipe)) {
        return fail();
    }
    // Assigned only when the key is present, so otherwise recipe.length keeps its initial state.
    // Only sound effects can get here with a length.
    if (j.contains("length")) {
        double length = 0;
        if (!r.Number(j, "length", "", 0.001, kMaxSeconds, length)) return fail();
        recipe.length = length;
    }

    // Maps a name to its index in recipe.instruments. It is needed only while parsing, as parts
    // store the index.
    std::map<std::string, int, std::less<>> named;
    if (auto it = j.find("instruments"); it != j.end()) {
        if (!r.Object(*it, "instruments")) return fail();
        for (auto e = it->begin(); e != it->end(); ++e) {
            // Without this, a text note among the instruments would be parsed as an instrument and
            // fail for not being an object. It also means that no instrument can be called
            // "comment".
            if (e.key() == "comment") continue;
            SynthInstrument in;
            if (!ParseInstrument(r, e.value(), Join("instruments", e.key()), in)) return fail();
            recipe.instruments.push_back(in);
            named[e.key()] = static_cast<int>(recipe.instruments.size()) - 1;
        }
    }

    if (recipe.music) {
        if (!r.RequiredNumber(j, "tempo", "", 20, 300, recipe.tempo) ||
            !r.RequiredNumber(j, "loopBeats", "", 1, 4096, recipe.loopBeats)) {
            return fail();
        }
        // The separate ranges are not enough: 4096 beats at tempo 20 would last 12288 seconds.
        // Both values must have been read by this point.
        if (recipe.LoopSeconds() > kMaxSeconds) {
            r.Fail("loopBeats", "the loop is longer than " + FormatNumber(kMaxSeconds) + " s");
            return fail();
        }
        auto it = j.find("tracks");
        if (it == j.end()) {
            r.Fail("tracks", "is missing");
            return fail();
        }
        if (!it->is_array() || it->empty()) {
            r.Fail("tracks", "must be a non-empty list");
            return fail();
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            if (!ParseTrack(r, (*it)[i], Index("tracks", i), named, recipe)) return fail();
        }
    } else {
        auto it = j.find("layers");
        if (it == j.end()) {
            r.Fail("layers", "is missing");
            return fail();
        }
        if (!it->is_array() || it->empty()) {
            r.Fail("layers", "must be a non-empty list");
            return fail();
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            if (!ParseLayer(r, (*it)[i], Index("layers", i), named, recipe)) return fail();
        }
    }
    // An empty error string marks success.
    return {std::move(recipe), {}};
}

}  // namespace engine
