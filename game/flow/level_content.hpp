#pragma once
// The level list as designer data: one JSON file per level in content/levels, named level_01.json,
// level_02.json... and numbered from 1 without gaps. Each file holds the two parts of the level:
//
//     { "normal": { "time": 60, "layout": { ... } },
//       "hard":   { "time": 90, "layout": { ... } } }
//
// `time` is the part's designed limit in whole seconds; `layout` describes the board (its format
// belongs to the puzzle code; an empty object is a board with nothing on it).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/puzzle/layout_data.hpp"

namespace game {

struct LevelPartContent {
    /// Designed time limit, whole seconds (the game adds its own extra seconds).
    int time = 0;
    nlohmann::json layout = nlohmann::json::object();
};

struct LevelContent {
    /// The file the level came from, for messages.
    std::string file;
    LevelPartContent normal;
    LevelPartContent hard;
    /// The two boards, parsed and checked by the puzzle's own layout reader.
    LayoutData normalLayout;
    LayoutData hardLayout;
};

/// Longest time a part may be designed with, seconds.
inline constexpr int kMaxPartSeconds = 3600;

/// Reads and checks every level file of `levelsDir`, in level order. On the first bad file returns
/// nothing and sets `error` to one line naming the file, the entry and what is wrong.
std::optional<std::vector<LevelContent>> LoadLevelContent(const std::filesystem::path& levelsDir,
                                                          std::string& error);

}  // namespace game
