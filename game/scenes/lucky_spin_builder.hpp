#pragma once
// The main menu's prize wheel: the wheel panel with the wheel, its pointer, the spin button and
// the congratulations panel, under the object "LuckySpinManager" ("LuckySpinManager/spinBtn",
// "LuckySpinManager/congrtClaim"); the level-count bar on the menu's `spinner` button. Designer
// data from content/lucky_spin.json.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/scenes/live_reward_content.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class LuckySpinManager;
class MainMenuManager;

struct LuckySpinContent {
    int levelUnlockCount = 10;
    float timeToRotateWheel = 5;
    float wheelSpeed = 10;
    bool isDebug = false;
    /// The six prizes, each one or two rewards.
    std::vector<std::vector<RewardEntryContent>> rewards;
};

inline constexpr const char* kLuckySpinFile = "lucky_spin.json";

std::optional<LuckySpinContent> ParseLuckySpinContent(
    const nlohmann::json& data, const std::string& file, std::string& error,
    const std::function<bool(const std::string&)>& artExists = {});
std::optional<LuckySpinContent> LoadLuckySpinContent(const std::filesystem::path& contentDir,
                                                     std::string& error);
/// Reads and keeps the file for the menu's builder; returns the error line or empty.
std::string LoadLuckySpinSettings(const std::filesystem::path& contentDir);
/// The kept data, read from the content folder on first use when nothing was loaded (no
/// prizes, with the error logged, when that fails).
const LuckySpinContent& LuckySpinSettings();

/// Where prize `reward`'s picture sits on the wheel art: the sectors' angles clockwise from the
/// top of the unturned wheel (a stop at angle a turns the wheel a degrees anticlockwise, which
/// brings the sector drawn a degrees clockwise from the top under the pointer).
std::vector<float> SectorAnglesOfReward(int reward);

/// Builds the wheel under the menu's canvas `root`, wired to the menu's `spinner` button (its
/// lock label, a new attention mark and the count bar) and to the menu's balances.
LuckySpinManager* BuildLuckySpin(MainMenuManager& menu, engine::SceneObject* root,
                                 const LuckySpinContent& content);

}  // namespace game
