/*
 * Keeps one sprite library and one clip library per engine and answers lookups by name from them.
 * Load fills both and makes the sprite library the current one; until then lookups return null.
 * Unload drops both, and a later Load can fill them again.
 */
#include "game/scenes/game_content.hpp"

#include "engine/audio/clip_library.hpp"
#include "engine/content/content_folder.hpp"
#include "engine/content/json_file.hpp"
#include "engine/core/engine_local.hpp"
#include "engine/render/sprite_library.hpp"

namespace game {
namespace {

// Owns both libraries. The pointer given to SpriteLibrary::SetCurrent and the one returned by
// Clips are borrowed from here and end with Unload.
struct Loaded {
    std::unique_ptr<engine::SpriteLibrary> sprites;
    std::unique_ptr<engine::ClipLibrary> clips;
};

/// Each engine loads and keeps its own (the first engine takes over what was loaded before it).
Loaded& State() {
    return engine::EngineLocal<Loaded>();
}

}  // namespace

std::filesystem::path GameContent::Folder() {
    return engine::ContentFolder();
}

// A library that is already present is kept, so a second call with another folder does not replace
// it. If the clips fail, the sprites stay loaded and the next call tries only the clips again.
std::string GameContent::Load(const std::filesystem::path& folder) {
    Loaded& s = State();
    std::string error;
    if (!s.sprites) {
        s.sprites = engine::SpriteLibrary::Load((folder / "art" / "sprites.json").string(), error);
        if (!s.sprites) return error;
        engine::SpriteLibrary::SetCurrent(s.sprites.get());
    }
    if (!s.clips) {
        s.clips = engine::ClipLibrary::Load((folder / "audio").string(), error);
        if (!s.clips) return error;
    }
    return {};
}

void GameContent::Unload() {
    Loaded& s = State();
    // Must come before the reset, or the current pointer would be left on a destroyed library. A
    // library that someone else made current is left alone.
    if (engine::SpriteLibrary::Current() == s.sprites.get()) engine::SpriteLibrary::SetCurrent(nullptr);
    s.sprites.reset();
    s.clips.reset();
}

// Asks the current library rather than this engine's State, so it follows SetCurrent; Clip below
// reads State directly.
engine::SpritePtr GameContent::Sprite(std::string_view name) {
    engine::SpriteLibrary* lib = engine::SpriteLibrary::Current();
    return lib ? lib->Get(name) : nullptr;
}

std::shared_ptr<const engine::AudioClip> GameContent::Clip(std::string_view name) {
    engine::ClipLibrary* lib = State().clips.get();
    return lib ? lib->Find(name) : nullptr;
}

engine::ClipLibrary* GameContent::Clips() { return State().clips.get(); }

std::optional<nlohmann::json> GameContent::ReadJson(const std::filesystem::path& path,
                                                    std::string& error) {
    return engine::ReadJsonFile(path, error);
}

}  // namespace game
