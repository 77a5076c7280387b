#pragma once
/// The game's clips by name, synthesised from the recipes that `clips.json` lists.
///
/// `clips.json` (in the audio content folder):
///
///   { "clips": { "Menu/PlayBtn": { "recipe": "menu/PlayBtn.json", "group": "UI" }, ... } }
///
/// "recipe" is relative to the folder; "group" is the mixer group the clip is meant to play into
/// ("Bgs", "Sfxs" or "UI"; a source may still choose another).
///
/// Load() reads and checks every recipe first, so a bad file stops the load with one message
/// naming the file and the entry before anything is rendered (a few milliseconds). Rendering
/// then follows ClipLibraryOptions::render (the game's default: each clip on its first play). In
/// the background modes every clip exists at once
/// as a pending clip (see AudioClip) and a voice started on a clip that is still pending begins
/// when its samples arrive. The background threads leave one core to the caller. The
/// library's destructor lets the clip being rendered finish and renders nothing more; clips
/// still pending then stay silent.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/audio_clip.hpp"

namespace engine {

struct SynthRecipe;

enum class ClipRendering {
    /// Everything before Load() returns (tools, tests).
    AllNow,
    /// Sound effects before Load() returns, music in the background at once.
    MusicInBackground,
    /// Load() returns after checking the recipes (the game's start, which must not wait for
    /// sound): sound effects render in the background at once, and each music loop only when
    /// it is first played (AudioClip::Request()), so music nobody hears costs neither time nor
    /// memory.
    AllInBackground,
    /// Load() returns after checking the recipes, and every clip, sound effects included, is
    /// rendered in the background when it is first played (the game: a level plays a handful of
    /// its sounds, and rendering them all at start-up made the memory's high-water mark). A
    /// first play waits silent for its few milliseconds of rendering, as music does.
    OnFirstPlay,
};

struct ClipLibraryOptions {
    ClipRendering render = ClipRendering::OnFirstPlay;
    /// Threads for rendering; 0 picks from the machine's cores.
    int threads = 0;
};

class ClipLibrary {
  public:
    struct Entry {
        std::string name;
        std::string recipePath;  // full path
        std::string group;
        bool music = false;
        std::shared_ptr<AudioClip> clip;
    };

    /// Loads `dir`/clips.json and its recipes. Null with `error` set ("FILE: ENTRY: what") on
    /// any bad file.
    static std::unique_ptr<ClipLibrary> Load(const std::string& dir, std::string& error,
                                             const ClipLibraryOptions& options = {});

    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    /// The clip, or null for an unknown name. A music clip may still be pending.
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    /// The clip's mixer group, or empty for an unknown name.
    std::string GroupOf(std::string_view name) const;
    const std::vector<Entry>& Entries() const { return m_entries; }

    /// True once every clip has its samples.
    bool AllReady() const;
    /// Renders every clip that is not rendered yet (music nobody asked for included) and blocks
    /// until all have their samples.
    void WaitUntilReady();

  private:
    struct RenderQueue;
    ClipLibrary() = default;
    const Entry* FindEntry(std::string_view name) const;
    /// One entry of clips.json (`where` names it in messages) and its recipe, checked.
    static std::optional<Entry> ReadEntry(const std::string& dir, const std::string& where,
                                          const std::string& name, const nlohmann::json& e,
                                          SynthRecipe& recipe, std::string& error);
    /// Makes every entry's clip and renders each at the moment the options ask for.
    void StartRendering(std::vector<SynthRecipe> recipes, const ClipLibraryOptions& options);

    std::vector<Entry> m_entries;
    std::shared_ptr<RenderQueue> m_queue;
};

}  // namespace engine
