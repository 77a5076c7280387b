#pragma once
/// The "MiniGame" scene: the sorting mini game of a monthly challenge day.

#include <filesystem>
#include <memory>
#include <string>

#include "game/scenes/minigame_scene_content.hpp"

namespace engine {
class Engine;
}

namespace game {

inline constexpr int kMiniHoleLayer = 10;
inline constexpr int kMiniScrewLayer = 11;

/// Builds the scene's objects from `content` into the scene being loaded.
void BuildMiniGameScene(const MiniGameContent& content);
void RegisterMiniGameScene(engine::Engine& engine, std::shared_ptr<const MiniGameContent> content);
/// Reads content/minigame and registers the scene; returns the error that stops the start.
std::string RegisterMiniGameFromContent(engine::Engine& engine,
                                        const std::filesystem::path& contentDir);

/// The art name of the small symbol that tells `color` apart without seeing colour.
std::string_view MiniColorSymbol(minigame::Color color);

}  // namespace game
