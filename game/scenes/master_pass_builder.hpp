#pragma once
// The master pass's objects: one root "MasterPass" with its own canvas over the scenes (it
// survives scene loads), whose first child holds the full pass panel and the short stick panel,
// and the currency fly-in beside them. Objects are named after the fields that point at them
// ("MasterPass/bonusBankClaimBtn", "MasterPass/MasterPassElements3/freeClaimBtn"). Designer data
// from content/master_pass.json.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/profile/reward_type.hpp"
#include "game/scenes/live_reward_content.hpp"

namespace game {

class MainMenuManager;
class MasterPass;

using MasterPassRewardEntry = RewardRowContent;

struct MasterPassTierEntry {
    int sticks = 1;
    MasterPassRewardEntry free;
    MasterPassRewardEntry paid;
};

struct MasterPassContent {
    int requiredLevelTounlock = 0;
    std::vector<MasterPassTierEntry> tiers;
};

inline constexpr const char* kMasterPassFile = "master_pass.json";

/// Checks and reads the file's JSON; the error is one line, "file: entry: what". Art names are
/// checked against `artExists` when it is given.
std::optional<MasterPassContent> ParseMasterPassContent(
    const nlohmann::json& data, const std::string& file, std::string& error,
    const std::function<bool(const std::string&)>& artExists = {});
/// Reads `contentDir`'s file and keeps it for MasterPassSettings(). Returns the one-line error,
/// or empty. The game's start calls it and stops on an error.
std::string LoadMasterPassSettings(const std::filesystem::path& contentDir);
/// What LoadMasterPassSettings kept, or nullptr when nothing was loaded (a test building one
/// scene without the pass).
const MasterPassContent* MasterPassSettings();
/// Forgets the kept settings (tests).
void ForgetMasterPassSettings();

/// Builds the pass from `content`, for the menu `menu` (may be null). When a pass already lives
/// (back in the menu from another scene) nothing is built: the living one is given the new menu.
MasterPass* BuildMasterPass(const MasterPassContent& content, MainMenuManager* menu);
/// The same from MasterPassSettings(); nullptr when none are kept.
MasterPass* BuildMasterPass(MainMenuManager* menu);

}  // namespace game
