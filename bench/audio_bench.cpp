// Sound start-up and mixing costs.
//
// BM_LoadClipLibrary*: the game's clips from content/audio, as the game loads them: AllNow
// renders everything before returning (the total synthesis time on this machine's threads),
// AllInBackground returns once the recipes are checked (what start-up waits for).
// BM_RenderRecipe/<clip>: one recipe on one thread.
// BM_Mix32Voices: one 512-frame stereo device buffer with 32 overlapping voices.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/audio/synth.hpp"

namespace {

const std::string kAudioDir = std::string(PLANKFALL_BENCH_CONTENT_DIR) + "/audio";

// Shared body of the three library benchmarks: each iteration loads the whole library from disk
// with the given mode and thread count, and only the load itself is on the clock.
void LoadLibrary(benchmark::State& state, engine::ClipRendering mode, int threads) {
    for (auto _ : state) {
        std::string error;
        auto library =
            engine::ClipLibrary::Load(kAudioDir, error, {.render = mode, .threads = threads});
        if (!library) {
            // SkipWithError only marks the run as failed and does not leave the loop, so the
            // return has to follow it.
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(library.get());
        state.PauseTiming();
        library.reset();  // waits for background work outside the timed part
        // The pointer is already empty here. Were the reset left to the end of the scope, tearing
        // the library down would run after this line and be counted.
        state.ResumeTiming();
    }
}

void BM_LoadClipLibraryAllNow(benchmark::State& state) {
    // The thread count is the value given to Arg at registration, so one function yields three
    // reported rows: 1, 2 and 0.
    LoadLibrary(state, engine::ClipRendering::AllNow, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LoadClipLibraryAllNow)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_LoadClipLibraryEffectsNow(benchmark::State& state) {
    LoadLibrary(state, engine::ClipRendering::MusicInBackground, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LoadClipLibraryEffectsNow)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_LoadClipLibraryAllInBackground(benchmark::State& state) {
    LoadLibrary(state, engine::ClipRendering::AllInBackground, 0);
}
BENCHMARK(BM_LoadClipLibraryAllInBackground)->Unit(benchmark::kMillisecond);

void RenderRecipe(benchmark::State& state, const std::string& file) {
    // Read and parsed once, ahead of the loop, so file access and parsing stay out of the figures
    // and each iteration renders the same recipe.
    engine::SynthRecipeResult parsed = engine::LoadSynthRecipe(kAudioDir + "/" + file);
    if (!parsed.recipe) {
        state.SkipWithError(parsed.error.c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine::RenderSynthRecipe(*parsed.recipe));
}
// The second argument is the name reported after the slash, as in RenderRecipe/MusicMenu, which is
// what a benchmark filter has to match; the third is the path below the audio folder.
BENCHMARK_CAPTURE(RenderRecipe, MusicMenu, std::string("music/Menu.json"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderRecipe, MusicGameplay, std::string("music/Gameplay.json"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderRecipe, MusicMiniGame, std::string("music/MiniGame.json"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderRecipe, LevelComplete, std::string("gameplay/LevelComplete.json"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderRecipe, ScrewPull, std::string("sfx/ScrewPull.json"))
    ->Unit(benchmark::kMillisecond);

void BM_Mix32Voices(benchmark::State& state) {
    engine::AudioMixer mixer;
    std::vector<float> samples(44100 * 2);
    // A quiet tone: 32 voices at a peak of 0.02 add up to at most 0.64 before any gain the mixer
    // applies.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.02f * std::sin(0.05f * i);
    auto clip = std::make_shared<engine::AudioClip>("tone", 44100, samples);
    for (int i = 0; i < 32; ++i) {
        // Looping keeps all 32 voices sounding however many iterations run. Starts lie 0.01 s
        // apart, from 0 to 0.31 s, so the voices read different places of the one shared clip;
        // even voices go to UI and odd ones to Sfxs, sixteen each.
        mixer.PlayVoice(
            {.clip = clip, .group = i % 2 ? "Sfxs" : "UI", .loop = true, .startSeconds = i * 0.01});
    }
    std::vector<float> out(512 * 2);
    for (auto _ : state) {
        // The device rate of 48000 differs from the clip's 44100, so the rate conversion is part
        // of the cost. One buffer lasts 512 / 48000 s, about 10.7 ms, which is the time a real
        // device would leave for this call.
        mixer.Mix(out.data(), 512, 2, 48000);
        benchmark::DoNotOptimize(out.data());
    }
    // One item is one stereo frame, so items per second divided by 48000 tells how many times
    // faster than real time the mixing runs.
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_Mix32Voices);

}  // namespace
