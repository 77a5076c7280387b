#pragma once
// The "Gameplay" scene: the state hub, the registry, the level manager with every level's two
// layouts (inactive until chosen), the level timer and its text. The level list is read from
// content once, when the scene is registered, and copied into each fresh load of the scene.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/level_content.hpp"

namespace engine {
class Engine;
}  // namespace engine

namespace game {

inline constexpr const char* kGameplayScene = "Gameplay";

/// Builds the scene's objects in the current engine (call inside a scene load).
void BuildGameplayScene(const std::vector<LevelContent>& levels);

/// Registers "Gameplay" with `levels` as its level list.
void RegisterGameplayScene(engine::Engine& engine,
                           std::shared_ptr<const std::vector<LevelContent>> levels);

/// Reads and checks the level files of `contentDir`/levels, layouts included.
std::optional<std::vector<LevelContent>> LoadGameplayContent(const std::filesystem::path& contentDir,
                                                             std::string& error);

/// Reads the level files of `contentDir`/levels and registers "Gameplay". Returns the one-line
/// message naming the bad file and entry when the content is broken (nothing is registered then),
/// or an empty string.
std::string RegisterGameplayFromContent(engine::Engine& engine,
                                        const std::filesystem::path& contentDir);

}  // namespace game
