/*
 * Checks the synthesizer from note names up to finished clips, then the WAV reader and writer. The
 * tests build JSON recipes in memory, hand them to Synthesize() or SynthesizeFile(), and look
 * either at the error text or at the samples of the resulting clip. Rendered sound is judged by
 * measurement: peak level, mean, zero crossings, and loudness inside time windows. The helpers
 * below do the measuring, and OneNote() supplies the smallest recipe that the effect tests then
 * vary. Sample positions assume 44100 frames per second.
 */
#include "engine/audio/synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/wav_file.hpp"

namespace engine {
namespace {

using nlohmann::json;

// Largest absolute sample, so a negative swing counts as much as a positive one; an empty vector
// gives 0.
float Peak(const std::vector<float>& v) {
    float p = 0;
    for (float x : v) p = std::max(p, std::fabs(x));
    return p;
}

// Average sample value, which shows any constant offset from zero. The vector must not be empty,
// because the sum is divided by its size.
double Mean(const std::vector<float>& v) {
    double s = 0;
    for (float x : v) s += x;
    return s / static_cast<double>(v.size());
}

// Peak in decibels relative to full scale: 1.0 gives 0 dB and about 0.708 gives -3 dB. Silence
// gives minus infinity, so a silent clip fails the level checks too.
double PeakDb(const std::vector<float>& v) {
    return 20.0 * std::log10(Peak(v));
}

// The recipe has no "kind", "peak" or top-level "length", so tests that use it unchanged also rely
// on the defaults for those keys. The nested braces make "layers" an array holding one object.
json OneNote(json instrument, const char* note = "A4", double length = 0.3) {
    return {
        {"layers", {{{"instrument", std::move(instrument)}, {"note", note}, {"length", length}}}}};
}

// The expected values are equal temperament around A4 = 440 Hz. C4 lies nine semitones lower, so
// 440 * 2^(-9/12) = 261.6256. A#4 and Bb4 are two spellings of one pitch.
TEST(SynthPitch, NamesMapToFrequencies) {
    struct Case {
        const char* name;
        double hz;
    } cases[] = {{"A4", 440.0},   {"C4", 261.6256},  {"A#4", 466.1638}, {"Bb4", 466.1638},
                 {"C-1", 8.1758}, {"G9", 12543.854}, {"E2", 82.4069},   {"F#3", 184.9972}};
    for (const Case& c : cases) {
        auto hz = PitchFrequency(c.name);
        // Stops the test here when a name is refused, since the next line dereferences the
        // optional.
        ASSERT_TRUE(hz.has_value()) << c.name;
        EXPECT_NEAR(*hz, c.hz, 1e-3) << c.name;
    }
    // These lack an octave ("C", "C#", "Cb"), use a wrong letter or case, carry extra characters,
    // or lie outside the tested range from C-1 to G9.
    for (const char* bad : {"H4", "C", "c4", "C10", "A4x", "", "C#", "C-2", "Cb"}) {
        EXPECT_FALSE(PitchFrequency(bad).has_value()) << bad;
    }
}

// Messages are compared whole: file label, path to the entry, then the problem. Indexes count from
// 0, so "H4" as the first field of the third note in the second track is tracks[1].notes[2][0].
TEST(SynthRecipeErrors, NameTheFileAndTheEntry) {
    const json sine = {{"wave", "sine"}};
    struct Case {
        json recipe;
        const char* message;
    } cases[] = {
        {json::array(), "bad.json: (top level): must be an object"},
        {json::object(), "bad.json: layers: is missing"},
        {{{"kind", "song"}}, "bad.json: kind: must be \"sfx\" or \"music\", not \"song\""},
        {{{"layers", {{{"instrument", sine}, {"note", "A4"}, {"length", 0.1}}}}, {"volume", 1}},
         "bad.json: volume: unknown key"},
        {OneNote({{"wave", "sine"}, {"env", {{"atack", 0.1}}}}),
         "bad.json: layers[0].instrument.env.atack: unknown key"},
        {OneNote({{"env", {{"attack", -0.1}}}}),
         "bad.json: layers[0].instrument.env.attack: must be a number from 0 to 120, not -0.1"},
        {OneNote({{"wave", "sawtooth"}}),
         "bad.json: layers[0].instrument.wave: unknown wave \"sawtooth\" (sine, triangle, square, "
         "saw or noise)"},
        {OneNote(sine, "H4"), "bad.json: layers[0].note: unknown pitch \"H4\""},
        {OneNote({{"fm", {{"index", 2}}}}), "bad.json: layers[0].instrument.fm.ratio: is missing"},
        {{{"layers", {{{"instrument", "marimba"}, {"note", "A4"}, {"length", 0.1}}}}},
         "bad.json: layers[0].instrument: no instrument named \"marimba\""},
        {{{"layers", {{{"instrument", sine}, {"note", "A4"}}}}},
         "bad.json: layers[0].length: is missing"},
        {{{"kind", "music"},
          {"tempo", 120},
          {"loopBeats", 8},
          {"tracks",
           {{{"instrument", sine}, {"notes", {{"C4", 0, 1}}}},
            {{"instrument", sine}, {"notes", {{"C4", 0, 1}, {"E4", 1, 1}, {"H4", 2, 1}}}}}}},
         "bad.json: tracks[1].notes[2][0]: unknown pitch \"H4\""},
        {{{"kind", "music"},
          {"tempo", 120},
          {"loopBeats", 8},
          {"tracks", {{{"instrument", sine}, {"notes", {{"C4", 8, 1}}}}}}},
         "bad.json: tracks[0].notes[0]: starts at beat 8, past the loop's 8 beats"},
        {{{"kind", "music"},
          {"tempo", 120},
          {"loopBeats", 8},
          {"tracks", {{{"instrument", sine}, {"repeat", 2}, {"notes", {{"C4", 0, 1}}}}}}},
         "bad.json: tracks[0].every: is missing (beats between repeats)"},
        {{{"kind", "music"}, {"loopBeats", 8}, {"tracks", json::array()}},
         "bad.json: tempo: is missing"},
    };
    for (const Case& c : cases) {
        // "x" is the clip name and "bad.json" is the label that must open the message; no file is
        // read here.
        SynthResult result = Synthesize(c.recipe, "x", "bad.json");
        EXPECT_EQ(result.clip, nullptr) << c.recipe.dump();
        EXPECT_EQ(result.error, c.message) << c.recipe.dump();
    }
}

TEST(SynthRecipeErrors, FilesThatCannotBeReadOrParsed) {
    const auto dir = std::filesystem::temp_directory_path() / "plankfall_synth_test";
    std::filesystem::create_directories(dir);
    const std::string broken = (dir / "broken.json").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before SynthesizeFile() opens it.
    std::ofstream(broken) << "{ \"layers\": [ ";
    SynthResult r = SynthesizeFile(broken);
    EXPECT_EQ(r.clip, nullptr);
    // rfind() with position 0 tests for a prefix, leaving the parser's own details after it free
    // to vary.
    EXPECT_EQ(r.error.rfind(broken + ": is not valid JSON", 0), 0u) << r.error;

    const std::string missing = (dir / "missing.json").string();
    EXPECT_EQ(SynthesizeFile(missing).error, missing + ": cannot be read");

    // The clip must be named after the file without folder or extension, with its capital letter
    // kept.
    const std::string good = (dir / "Tick.json").string();
    std::ofstream(good) << OneNote({{"wave", "triangle"}}).dump();
    SynthResult ok = SynthesizeFile(good);
    ASSERT_NE(ok.clip, nullptr) << ok.error;
    EXPECT_EQ(ok.clip->Name(), "Tick");
    std::filesystem::remove_all(dir);
}

TEST(SynthRender, EffectIsNormalisedCleanAndAtItsPitch) {
    json recipe =
        OneNote({{"wave", "sine"}, {"env", {{"attack", 0.01}, {"decay", 0.5}, {"sustain", 0.6}}}},
                "A4", 0.5);
    SynthResult r = Synthesize(recipe, "a4", "a4.json");
    ASSERT_NE(r.clip, nullptr) << r.error;
    const std::vector<float>& s = r.clip->Samples();
    EXPECT_EQ(r.clip->SampleRate(), 44100);
    // The recipe sets no peak, so this is the default level of -3 dB, a sample value of about
    // 0.708.
    EXPECT_NEAR(PeakDb(s), -3.0, 0.01);
    // Starting at exactly zero and ending almost there keeps the clip from clicking when it begins
    // or stops.
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_LT(std::fabs(s.back()), 1e-4f);
    EXPECT_LT(std::fabs(Mean(s)), 1e-5);
    // Gate 0.5 s and a release of 0.05 s (to -60 dB): the clip lasts a little over half a second.
    EXPECT_GT(r.clip->Length(), 0.5);
    EXPECT_LT(r.clip->Length(), 0.6);
    int crossings = 0;
    // Counts sign changes over the first 22050 samples, with zero counted as positive. A 440 Hz
    // tone makes 220 cycles in that half second and crosses twice per cycle, so about 440 changes;
    // 440 / 0.5 / 2 gives back 440 Hz.
    for (std::size_t i = 1; i < 44100 / 2; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    EXPECT_NEAR(crossings / 0.5 / 2, 440, 3);
}

// The explicit length outlasts the 0.2 s note, so the clip must be filled out to 0.75 * 44100 =
// 33075 frames. The peak of -1.5 dB replaces the default.
TEST(SynthRender, PeakAndLengthFollowTheRecipe) {
    json recipe = OneNote({{"wave", "square"}, {"edge", 0.3}}, "C5", 0.2);
    recipe["peak"] = -1.5;
    recipe["length"] = 0.75;
    SynthResult r = Synthesize(recipe, "x", "x.json");
    ASSERT_NE(r.clip, nullptr) << r.error;
    EXPECT_NEAR(PeakDb(r.clip->Samples()), -1.5, 0.01);
    EXPECT_EQ(r.clip->FrameCount(), static_cast<std::size_t>(0.75 * 44100));
}

// Noise is the wave where repeatability is least obvious. The two clips have different names, so
// the name must not influence the noise either.
TEST(SynthRender, SameRecipeGivesSameSamples) {
    json recipe = OneNote({{"wave", "noise"}, {"lowpass", {{"cutoff", 2000}, {"resonance", 0.4}}}});
    recipe["reverb"] = {{"size", 0.5}, {"mix", 0.3}};
    SynthResult a = Synthesize(recipe, "a", "n.json");
    SynthResult b = Synthesize(recipe, "b", "n.json");
    ASSERT_NE(a.clip, nullptr) << a.error;
    EXPECT_EQ(a.clip->Samples(), b.clip->Samples());
    // Two silent clips would also compare equal, so this makes sure that there was sound to
    // compare.
    EXPECT_GT(Peak(a.clip->Samples()), 0.5f);
}

TEST(SynthRender, RepeatAndChordsLayerNotes) {
    // Three repeats 0.1 s apart, each a little quieter: three separate bursts of falling size.
    json tick = {{"wave", "sine"}, {"env", {{"attack", 0.001}, {"decay", 0.03}}}};
    // The bursts start at 0.01, 0.11 and 0.21 s. With a velocityDecay of 0.5 their strengths are
    // 1, 0.5 and 0.25 of the first.
    json recipe = {{"length", 0.3},
                   {"layers",
                    {{{"instrument", tick},
                      {"start", 0.01},
                      {"note", {"C5", "G5"}},
                      {"length", 0.02},
                      {"repeat", {{"count", 3}, {"interval", 0.1}, {"velocityDecay", 0.5}}}}}}};
    SynthResult r = Synthesize(recipe, "r", "r.json");
    ASSERT_NE(r.clip, nullptr) << r.error;
    const std::vector<float>& s = r.clip->Samples();
    // Copies the samples between two times in seconds, end excluded; 0.01 s becomes index 441.
    // Both times must lie within the 0.3 s clip.
    auto window = [&](double from, double to) {
        return std::vector<float>(s.begin() + static_cast<long>(from * 44100),
                                  s.begin() + static_cast<long>(to * 44100));
    };
    auto rms = [](const std::vector<float>& v) {
        double e = 0;
        for (float x : v) e += static_cast<double>(x) * x;
        return std::sqrt(e / static_cast<double>(v.size()));
    };
    const double first = rms(window(0.01, 0.06)), second = rms(window(0.11, 0.16)),
                 third = rms(window(0.21, 0.26));
    // Comparing ratios of loudness cancels the overall gain that normalisation applied to the
    // clip.
    EXPECT_NEAR(second / first, 0.5, 0.03);
    EXPECT_NEAR(third / first, 0.25, 0.02);
    EXPECT_LT(Peak(window(0.08, 0.105)), Peak(window(0.01, 0.06)) * 0.01f);  // silent between
}

TEST(SynthRender, MusicLoopWrapsItsTailsToTheStart) {
    // A long note that starts one beat before the loop's end must ring on at its start, and the
    // end must run into the start like any other pair of neighbouring samples.
    json recipe = {{"kind", "music"},
                   {"tempo", 120},
                   {"loopBeats", 4},
                   {"instruments",
                    {{"pad",
                      {{"wave", "triangle"},
                       {"env", {{"attack", 0.05}, {"sustain", 0.8}, {"release", 0.3}}}}}}},
                   {"tracks", {{{"instrument", "pad"}, {"notes", {{"A3", 3, 2}}}}}},
                   {"reverb", {{"size", 0.6}, {"mix", 0.3}}}};
    // A beat at 120 bpm lasts 0.5 s. The note is held from beat 3 to beat 5, that is 1.5 s to 2.5
    // s, so its last half second must land at 0 to 0.5 s of the loop.
    SynthResult r = Synthesize(recipe, "loop", "loop.json");
    ASSERT_NE(r.clip, nullptr) << r.error;
    const std::vector<float>& s = r.clip->Samples();
    // The tail must not lengthen the clip. This is an ASSERT because the fixed sample positions
    // below need the full 88200 samples.
    ASSERT_EQ(s.size(), 2u * 44100u);  // 4 beats at 120 bpm
    // The note sounds during the loop's first beat (its second beat of gate).
    const std::vector<float> firstBeat(s.begin(), s.begin() + 22050);
    EXPECT_GT(Peak(firstBeat), 0.3f);
    // ... and has faded before the note starts again (beat 3 = 1.5 s).
    const std::vector<float> quiet(s.begin() + 60000, s.begin() + 66000);
    EXPECT_LT(Peak(quiet), 0.05f);
    // The step across the join is no bigger than the steps just before and after it.
    float around = 0;
    // Takes the largest of the eight steps after the start and the eight before the end. The join
    // is then measured against the wave's own slope instead of a fixed limit.
    for (std::size_t i = 1; i <= 8; ++i) {
        around = std::max(
            {around, std::fabs(s[i] - s[i - 1]), std::fabs(s[s.size() - i] - s[s.size() - i - 1])});
    }
    EXPECT_LE(std::fabs(s.front() - s.back()), around * 1.5f);
    // Really continuing, not a silent join: a full cycle at the start is loud.
    EXPECT_GT(Peak(std::vector<float>(s.begin(), s.begin() + 200)), 0.1f);
    // The level is checked on the finished loop, with the wrapped tail already added in.
    EXPECT_NEAR(PeakDb(s), -3.0, 0.01);
}

TEST(SynthRender, PartialsAboveNyquistAreLeftOut) {
    // A partial at 10x of 3 kHz would fold back as a 14.1 kHz alias; it is dropped instead.
    json plain = OneNote({{"wave", "sine"}}, "F#7", 0.1);
    json withHigh =
        OneNote({{"wave", "sine"}, {"partials", {{{"ratio", 1}}, {{"ratio", 10}, {"gain", 1}}}}},
                "F#7", 0.1);
    // F#7 is about 2960 Hz, so its tenth partial would be near 29600 Hz, above the 22050 Hz limit
    // at this rate. Exact equality shows that the dropped partial leaves no trace, not even in the
    // level.
    SynthResult a = Synthesize(plain, "a", "a.json"), b = Synthesize(withHigh, "b", "b.json");
    ASSERT_NE(a.clip, nullptr);
    ASSERT_NE(b.clip, nullptr);
    EXPECT_EQ(a.clip->Samples(), b.clip->Samples());
}

TEST(WavFile, RoundTripsSixteenBitSamples) {
    const auto path = (std::filesystem::temp_directory_path() / "plankfall_wav_test.wav").string();
    // Eight values make four stereo frames. 1.7 and -3.0 lie beyond full scale and must come back
    // as 1 and -1.
    std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f, 0.25f};
    std::string error;
    ASSERT_TRUE(WriteWav16(path, samples, 22050, 2, error)) << error;
    WavData wav;
    ASSERT_TRUE(ReadWav16(path, wav, error)) << error;
    EXPECT_EQ(wav.sampleRate, 22050);
    EXPECT_EQ(wav.channels, 2);
    ASSERT_EQ(wav.samples.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Allows an error of one 16-bit step, the cost of storing a float as an integer.
        EXPECT_NEAR(wav.samples[i], std::clamp(samples[i], -1.0f, 1.0f), 1.0f / 32767) << i;
    }
    // A 44-byte header plus two bytes per sample, so 60 bytes here.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + samples.size() * 2);
    std::filesystem::remove(path);
    EXPECT_FALSE(WriteWav16("/nonexistent-dir/x.wav", samples, 22050, 1, error));
    EXPECT_EQ(error, "/nonexistent-dir/x.wav: cannot be written");
}

}  // namespace
}  // namespace engine
