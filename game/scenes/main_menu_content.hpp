#pragma once
// The main menu's designer data (content/screens/main_menu.json): the currency store's exchanges
// with the time its sections take to scroll into view. The menu's backgrounds are the skin
// store's background page (content/skins.json).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/scenes/gameplay_screen_content.hpp"

namespace game {

struct MainMenuContent {
    /// Seconds of real time.
    float scrollSnapDuration = 0.3f;
    std::vector<TicketOffer> blueTicketExchanges;
    std::vector<TicketOffer> silverTicketExchanges;
};

inline constexpr const char* kMainMenuFile = "screens/main_menu.json";

/// Checks and reads the file's JSON; `file` names it in the one-line error ("file: entry: what").
/// Art names are checked against `artExists` when it is given.
std::optional<MainMenuContent> ParseMainMenuContent(
    const nlohmann::json& data, const std::string& file, std::string& error,
    const std::function<bool(const std::string&)>& artExists = {});
/// Reads `contentDir`/screens/main_menu.json.
std::optional<MainMenuContent> LoadMainMenuContent(const std::filesystem::path& contentDir,
                                                   std::string& error);

}  // namespace game
