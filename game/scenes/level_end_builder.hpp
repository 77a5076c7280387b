#pragma once
// The gameplay screen's level-end panels and the level chest: the completion tick, the completion
// panel (screw character, confetti, the time taken, continue), the failure panel (buy time, the
// golden-screw store, retry, home) and the chest screen with its bar, the popping chest and the
// reward popup. Objects are named after the fields that point at them ("completePanel/
// continueBtn", "CompleteChest/claimRewardBtn"). Designer data from content/level_end.json.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/profile/reward_type.hpp"
#include "game/scenes/live_reward_content.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class ReferenceManager;
class UIManager;

using ChestRewardEntry = RewardRowContent;

struct LevelEndContent {
    float winDelay = 2;
    int screwAmountToGainTime = 10;
    int timeToAdd = 30;
    std::vector<ChestRewardEntry> chestRewards;
};

inline constexpr const char* kLevelEndFile = "level_end.json";

/// Checks and reads the file's JSON; the error is one line, "file: entry: what".
std::optional<LevelEndContent> ParseLevelEndContent(const nlohmann::json& data,
                                                    const std::string& file, std::string& error);
std::optional<LevelEndContent> LoadLevelEndContent(const std::filesystem::path& contentDir,
                                                   std::string& error);
/// Reads `contentDir`'s file and keeps it for LevelEndSettings(). Returns the one-line error, or
/// empty. The game's start calls it and stops on an error.
std::string LoadLevelEndSettings(const std::filesystem::path& contentDir);
/// What LoadLevelEndSettings kept. A program that skipped it (a test building one scene) has the
/// content folder read on first use; a broken file there logs its error and gives the defaults
/// above with no chest rewards.
const LevelEndContent& LevelEndSettings();

/// Builds the panels under the screen's canvas `root` (before the stores and the loading panel,
/// which open over them), sets `ui`'s level-end fields and the registry's chest, and wires the
/// chest's two ends to `ui.OnNext()`.
void BuildLevelEndPanels(UIManager& ui, engine::SceneObject* root, ReferenceManager& registry);

}  // namespace game
