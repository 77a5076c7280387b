#pragma once
/// The sorting mini game's designer data: one level per day of a month (content/minigame/
/// day_01.json ... day_31.json) and the scene's settings (content/minigame/minigame.json).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.hpp"
#include "game/minigame/minigame_color.hpp"
#include "game/minigame/sort_solver.hpp"

namespace game {

struct MiniHoleContent {
    engine::Vec2 at;
    minigame::Color color = minigame::Color::Yellow;
};

struct MiniScrewContent {
    /// Index of the hole the screw starts in.
    int hole = 0;
    minigame::Color color = minigame::Color::Yellow;
};

struct MiniLevelContent {
    std::string file;
    int levelTime = 0;
    int reward = 0;
    std::vector<MiniHoleContent> holes;
    std::vector<MiniScrewContent> screws;

    /// The start as the solver sees it.
    minigame::SortBoard Board() const;
};

struct MiniGameContent {
    /// Seconds between the winning push and the complete panel.
    float completeDelay = 1.0f;
    /// Day 1 first.
    std::vector<MiniLevelContent> levels;
};

/// One level per day of the longest month.
inline constexpr int kMiniGameDays = 31;
/// Where holes may lie (world units): the band of the view between the HUD and the bottom edge.
inline constexpr float kMiniBoardHalfWidth = 3.6f;
inline constexpr float kMiniBoardBottom = -6.0f;
inline constexpr float kMiniBoardTop = 4.8f;
/// Two holes closer than this (world units) would overlap under a finger.
inline constexpr float kMiniHoleSpacing = 1.1f;

/// Reads one level; sets `error` naming `file` and the entry when something is wrong.
std::optional<MiniLevelContent> ParseMiniLevel(const nlohmann::json& data, const std::string& file,
                                               std::string& error);
/// Reads content/minigame from `contentDir`.
std::optional<MiniGameContent> LoadMiniGameContent(const std::filesystem::path& contentDir,
                                                   std::string& error);

}  // namespace game
