#pragma once
// The main menu's monthly challenge: the object "MonthlyChallenge" carrying the component, whose
// first child "challengePanel" is the calendar panel with the month title ("monthNameText"),
// "previousMonthBtn" and "nextMonthBtn", the weekday row, the grid "dayBtns" of 42 day buttons
// named by their index ("dayBtns/3"), the progress bar ("slider") with its milestone markers
// ("milestone1/tick", "milestone1/rewardIcons", ...), the action buttons "playBtn",
// "playThroughADBtn", "playThroughTicketBtn", "finishedBtn" and "questCloseBtn"; and the
// milestone popup "RewardPanel" (body, one page per milestone "reward0".."reward4",
// "rewardPanelClaimBtn"). The menu's "dailyQuest" button opens it and gets the "indicator" mark.
// Designer data from content/monthly_challenge.json.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/profile/reward_type.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class MainMenuManager;
class MonthlyChallenge;

struct MilestoneRewardItem {
    RewardType rewardType = RewardType::GoldScrew;
    int rewardAmount = 0;
    /// An art name.
    std::string rewardIcon;
};

struct MilestoneContent {
    int rewardDaysNum = 0;
    std::vector<MilestoneRewardItem> rewards;
};

struct MonthlyChallengeContent {
    int levelRequiredToUnlock = 5;
    /// Exactly the milestones the challenge pays, in order: 1, 3, 7, 15 and 25 days.
    std::vector<MilestoneContent> milestones;
};

inline constexpr const char* kMonthlyChallengeFile = "monthly_challenge.json";

/// Checks and reads the file's JSON; the error is one line, "file: entry: what".
std::optional<MonthlyChallengeContent> ParseMonthlyChallengeContent(const nlohmann::json& data,
                                                                    const std::string& file,
                                                                    std::string& error);
/// Reads `contentDir`'s file and keeps it for MonthlyChallengeSettings(). Returns the one-line
/// error, or empty. The game's start calls it and stops on an error.
std::string LoadMonthlyChallengeSettings(const std::filesystem::path& contentDir);
/// What LoadMonthlyChallengeSettings kept; a program that skipped it has the content folder
/// read on first use (a broken file there logs its error and gives no milestones).
const MonthlyChallengeContent& MonthlyChallengeSettings();

/// Builds the challenge under the menu's canvas `root` (call inside the menu's scene load,
/// after the menu's own buttons and before the stores, which open over it).
MonthlyChallenge* BuildMonthlyChallenge(MainMenuManager& menu, engine::SceneObject* root);

}  // namespace game
