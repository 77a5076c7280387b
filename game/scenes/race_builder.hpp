#pragma once
// The races' long-lived object: the RaceManager on its own canvas over every scene, with both
// kinds' join, race and finish panels, the fail panel and the level end's status panel. Objects
// are named after the fields that point at them ("RaceManager/ballonJoinPanel"); racers after
// their IDs ("ballonRacePanel/Ballon2"); the buttons bound in the scene after their role under
// their panel ("ballonJoinPanel/startBtn", "screwFinishPanel/claimBtn", "failPanel/failBtn").
// Designer data from content/races.json.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/profile/reward_type.hpp"
#include "game/scenes/live_reward_content.hpp"

namespace game {

class MainMenuManager;
class RaceManager;

using RaceRewardContent = RewardRowContent;

struct RacerContent {
    std::string ID;
    bool isPlayer = false;
};

struct RaceContent {
    int unlockAfterLevel = 5;
    std::vector<RaceRewardContent> rewards;
    /// Art names, by look index.
    std::vector<std::string> skins;
    std::vector<std::string> rankSprites;
    std::vector<std::string> aiNames;
    std::vector<RacerContent> ballonRacers;
    std::vector<RacerContent> screwRacers;
};

inline constexpr const char* kRacesFile = "races.json";

/// Checks and reads the file's JSON; the error is one line, "file: entry: what".
std::optional<RaceContent> ParseRaceContent(const nlohmann::json& data, const std::string& file,
                                            std::string& error);
std::optional<RaceContent> LoadRaceContent(const std::filesystem::path& contentDir,
                                           std::string& error);
/// Reads `contentDir`'s file and keeps it for RaceSettings(). Returns the one-line error, or
/// empty. The game's start calls it and stops on an error.
std::string LoadRaceSettings(const std::filesystem::path& contentDir);
/// What LoadRaceSettings kept. A program that skipped it (a test building one scene) has the
/// content folder read on first use; a broken file there logs its error and gives no races.
const std::optional<RaceContent>& RaceSettings();

/// Builds the race manager from `content` as a root object (its creation step runs when the
/// caller's construction scope ends).
RaceManager* BuildRaceManager(const RaceContent& content);
/// The menu's part: makes the race manager unless one lives on from an earlier scene, and gives
/// the menu its four race close buttons. With no race content the menu has no races.
void ConnectRaces(MainMenuManager& menu);

}  // namespace game
