#pragma once
/// The synthesiser: turns a sound recipe (JSON; the format is described in synth_recipe.hpp) into
/// an AudioClip. The game's sounds are recipes in content/audio/, rendered when the game starts.
///
/// Rendering is deterministic (the same recipe gives the same samples on every run), touches no
/// shared state and never logs, so recipes may be rendered on worker threads. The finished clip
/// is free of DC, scaled so its peak sits at the recipe's "peak" (default -3 dBFS), and:
///   - a sound effect fades in and out over a few milliseconds, so it never starts or ends on a
///     click, and loses its trailing silence;
///   - a music loop is exactly "loopBeats" long and wraps: notes, echoes and reverb that ring past
///     the loop's end continue at its start, so the end joins the start without a seam.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/synth_recipe.hpp"

namespace engine {

struct SynthResult {
    /// The clip, or null when the recipe was bad.
    std::shared_ptr<AudioClip> clip;
    /// Empty on success; otherwise one line "FILE: ENTRY: what is wrong".
    std::string error;
};

/// The samples of a checked recipe, at recipe.sampleRate.
std::vector<float> RenderSynthRecipe(const SynthRecipe& recipe);

/// How long the rendered clip will be, seconds, without rendering it (exact for music; an upper
/// bound before trimming for sound effects).
double SynthLengthEstimate(const SynthRecipe& recipe);

/// Checks and renders a recipe. `file` names it in errors.
SynthResult Synthesize(const nlohmann::json& recipe, std::string clipName, std::string_view file);

/// Reads a recipe file (JSON) and parses it, without rendering. Errors name the file.
SynthRecipeResult LoadSynthRecipe(const std::string& path);

/// Reads, checks and renders a recipe file. The clip's name is `clipName`, or the file's name
/// without its extension when empty.
SynthResult SynthesizeFile(const std::string& path, std::string clipName = {});

}  // namespace engine
