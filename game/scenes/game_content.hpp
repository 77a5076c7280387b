#pragma once
/// The designer data the game reads once at start and every scene builder draws on: art, sound
/// clips and the content folder. Builders look things up here; components never parse files.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/audio_clip.hpp"
#include "engine/render/sprite.hpp"

namespace engine {
class ClipLibrary;
class SpriteLibrary;
}  // namespace engine

namespace game {

class GameContent {
public:
    /// The content folder (see engine/content/content_folder.hpp); empty when there is none.
    static std::filesystem::path Folder();
    /// Loads art and sound. Returns one line naming the bad file and entry, or empty.
    static std::string Load(const std::filesystem::path& folder);
    static void Unload();

    /// The art by name; null (with one warning) for an unknown name or before Load.
    static engine::SpritePtr Sprite(std::string_view name);
    /// A clip by name ("Sfx/ScrewPull"); null before Load or for an unknown name.
    static std::shared_ptr<const engine::AudioClip> Clip(std::string_view name);
    static engine::ClipLibrary* Clips();

    /// A designer file's JSON, or nullopt with `error` naming the file and entry (see
    /// engine/content/json_file.hpp).
    static std::optional<nlohmann::json> ReadJson(const std::filesystem::path& path,
                                                  std::string& error);
};

}  // namespace game
