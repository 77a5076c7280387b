#pragma once
// The main menu's reward calendar: the calendar panel with its day tiles, the claim and bonus
// buttons and the bonus popup, under the object "DailyReward"; objects are named after the
// fields that point at them ("DailyReward/claimBtn", "DailyReward/rewardPanel"). Designer data
// from content/daily_reward.json.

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

class DailyReward;
class MainMenuManager;

struct DailyRewardDayContent {
    /// The store key of the day's claimed flag.
    std::string dayName;
    std::vector<RewardEntryContent> rewardsCount;
    /// The bonus for a rewarded video after the claim.
    RewardEntryContent bonus;
};

struct DailyRewardContent {
    int levelUnlockCount = 0;
    bool isDebug = false;
    std::vector<DailyRewardDayContent> days;
};

inline constexpr const char* kDailyRewardFile = "daily_reward.json";
/// The calendar shows between seven and twelve days (three rows of four tiles).
inline constexpr int kMinRewardDays = 7;
inline constexpr int kMaxRewardDays = 12;

/// Checks and reads the file's JSON; the error is one line, "file: entry: what".
std::optional<DailyRewardContent> ParseDailyRewardContent(
    const nlohmann::json& data, const std::string& file, std::string& error,
    const std::function<bool(const std::string&)>& artExists = {});
std::optional<DailyRewardContent> LoadDailyRewardContent(const std::filesystem::path& contentDir,
                                                         std::string& error);
/// Reads and keeps the file for the menu's builder; returns the error line or empty.
std::string LoadDailyRewardSettings(const std::filesystem::path& contentDir);
/// The kept data, read from the content folder on first use when nothing was loaded (no days,
/// with the error logged, when that fails).
const DailyRewardContent& DailyRewardSettings();

/// Builds the calendar under the menu's canvas `root`, wired to the menu's `dailyReward` button
/// (its lock label and a new attention mark) and to the menu's balances.
DailyReward* BuildDailyReward(MainMenuManager& menu, engine::SceneObject* root,
                              const DailyRewardContent& content);

}  // namespace game
