// audio-render: renders sound recipes to 16-bit WAV files so a person can listen to them, and
// prints measurements that show level, DC, clicks at the edges and the join of a music loop.
//
//   audio-render RECIPE.json OUT.wav [--loops N]   one recipe; music repeated N times (default 2)
//   audio-render --all AUDIO_DIR OUT_DIR           every clip listed in AUDIO_DIR/clips.json
//
// Exit code 0 when everything rendered, 1 on a bad recipe or an unwritable file, 2 on bad usage.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/clip_library.hpp"
#include "engine/audio/synth.hpp"
#include "engine/audio/wav_file.hpp"

namespace {

double ToDb(double v) {
    return v > 0 ? 20.0 * std::log10(v) : -200.0;
}

struct Stats {
    double seconds, peakDb, rmsDb, dc, edgeStart, edgeEnd, seamJump, typicalStep;
};

Stats Measure(const std::vector<float>& s, int rate, bool loop) {
    Stats st{};
    st.seconds = static_cast<double>(s.size()) / rate;
    double peak = 0, sum = 0, sq = 0;
    for (float x : s) {
        peak = std::max(peak, static_cast<double>(std::fabs(x)));
        sum += x;
        sq += static_cast<double>(x) * x;
    }
    const double n = std::max<std::size_t>(1, s.size());
    st.peakDb = ToDb(peak);
    st.rmsDb = ToDb(std::sqrt(sq / n));
    st.dc = sum / n;
    st.edgeStart = s.empty() ? 0 : std::fabs(s.front());
    st.edgeEnd = s.empty() ? 0 : std::fabs(s.back());
    // The loop's seam: the step from the last sample to the first, next to the 99.9th percentile
    // of every other step in the clip.
    std::vector<float> steps;
    steps.reserve(s.size());
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    if (!steps.empty()) {
        const std::size_t k = steps.size() * 999 / 1000;
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(k),
                         steps.end());
        st.typicalStep = steps[k];
    }
    st.seamJump = loop && !s.empty() ? std::fabs(s.front() - s.back()) : 0;
    return st;
}

void PrintHeader() {
    std::printf("%-28s %6s %7s %7s %9s %8s %8s %9s %9s %8s\n", "clip", "len s", "peak", "rms", "dc",
                "|first|", "|last|", "seam", "p99.9stp", "synth ms");
}

void PrintRow(const std::string& name, const Stats& st, double ms, bool loop) {
    std::printf("%-28s %6.2f %7.2f %7.2f %9.6f %8.5f %8.5f %9s %9.5f %8.1f\n", name.c_str(),
                st.seconds, st.peakDb, st.rmsDb, st.dc, st.edgeStart, st.edgeEnd,
                loop ? std::to_string(st.seamJump).substr(0, 7).c_str() : "-", st.typicalStep, ms);
}

int RenderOne(const std::string& recipePath, const std::string& outPath, int loops) {
    const auto t0 = std::chrono::steady_clock::now();
    engine::SynthRecipeResult parsed = engine::LoadSynthRecipe(recipePath);
    if (!parsed.recipe) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 1;
    }
    std::vector<float> samples = engine::RenderSynthRecipe(*parsed.recipe);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const bool loop = parsed.recipe->music;
    PrintHeader();
    PrintRow(std::filesystem::path(recipePath).stem().string(),
             Measure(samples, parsed.recipe->sampleRate, loop), ms, loop);
    std::vector<float> written;
    for (int i = 0; i < (loop ? loops : 1); ++i)
        written.insert(written.end(), samples.begin(), samples.end());
    std::string error;
    if (!engine::WriteWav16(outPath, written, parsed.recipe->sampleRate, 1, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

int RenderAll(const std::string& dir, const std::string& outDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(outDir, ec);
    // Time the load as the game does it, with every clip rendered before it returns.
    const auto t0 = std::chrono::steady_clock::now();
    std::string error;
    auto library = engine::ClipLibrary::Load(dir, error, {.render = engine::ClipRendering::AllNow});
    const double loadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!library) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    PrintHeader();
    int failures = 0;
    double effectsMs = 0, musicMs = 0;
    for (const auto& entry : library->Entries()) {
        // Rendered once more alone, single-threaded, for its own time.
        const auto s0 = std::chrono::steady_clock::now();
        engine::SynthRecipeResult parsed = engine::LoadSynthRecipe(entry.recipePath);
        if (parsed.recipe) engine::RenderSynthRecipe(*parsed.recipe);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s0)
                .count();
        (entry.music ? musicMs : effectsMs) += ms;
        const auto& samples = entry.clip->Samples();
        PrintRow(entry.name, Measure(samples, entry.clip->SampleRate(), entry.music), ms,
                 entry.music);
        std::string file = entry.name;
        std::replace(file.begin(), file.end(), '/', '_');
        std::vector<float> written = samples;
        if (entry.music) written.insert(written.end(), samples.begin(), samples.end());
        if (!engine::WriteWav16((fs::path(outDir) / (file + ".wav")).string(), written,
                                entry.clip->SampleRate(), 1, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
        }
    }
    std::printf(
        "clips: %zu; load with every clip rendered (all threads): %.1f ms; "
        "single-threaded: effects %.1f ms, music %.1f ms\n",
        library->Entries().size(), loadMs, effectsMs, musicMs);
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--all") return RenderAll(args[1], args[2]);
    int loops = 2;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--loops" && i + 1 < args.size()) {
            loops = std::max(1, std::atoi(args[++i].c_str()));
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) {
        std::fprintf(stderr,
                     "usage: audio-render RECIPE.json OUT.wav [--loops N]\n"
                     "       audio-render --all AUDIO_DIR OUT_DIR\n");
        return 2;
    }
    return RenderOne(positional[0], positional[1], loops);
}
