#pragma once
// The gameplay screen's designer data (content/screens/gameplay_screen.json): the scene names of
// its scene changes, the loading time, the seconds the hard part's extra-time choice buys, and the
// offers its in-level ticket stores show.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

/// One store offer: `tickets` tickets for `goldenScrews` golden screws.
struct TicketOffer {
    int tickets = 0;
    int goldenScrews = 0;
};

/// Reads a list of ticket offers (`tickets` and `goldenScrews` each) at `where` of a designer
/// file; what is wrong names the entry.
std::string ReadTicketOffers(const nlohmann::json& v, const std::string& where,
                             std::vector<TicketOffer>& out);

struct GameplayScreenContent {
    std::string nextScene = "MainMenu";
    std::string currentScene = "Gameplay";
    /// Seconds of game time.
    float loadingTime = 2;
    /// Whole seconds.
    int hardPartExtraSeconds = 30;
    std::vector<TicketOffer> silverTicketStore;
    std::vector<TicketOffer> blueTicketStore;
    /// Golden screws one rewarded video in the golden-screw store gives.
    int goldenScrewsPerVideo = 20;
};

/// The file's place under the content folder.
inline constexpr const char* kGameplayScreenFile = "screens/gameplay_screen.json";

/// Checks and reads the file's JSON; `file` names it in the one-line error ("file: entry: what").
std::optional<GameplayScreenContent> ParseGameplayScreenContent(const nlohmann::json& data,
                                                                const std::string& file,
                                                                std::string& error);
/// Reads `contentDir`/screens/gameplay_screen.json.
std::optional<GameplayScreenContent> LoadGameplayScreenContent(
    const std::filesystem::path& contentDir, std::string& error);

/// Reads `contentDir`'s file and keeps it for GameplayScreenSettings(). Returns the one-line
/// error, or empty. The game's start calls it and stops on an error.
std::string LoadGameplayScreenSettings(const std::filesystem::path& contentDir);
/// What LoadGameplayScreenSettings kept. A program that skipped it (a test building one scene)
/// has the content folder read on first use; a broken file there logs its error and gives the
/// defaults above with empty stores.
const GameplayScreenContent& GameplayScreenSettings();

}  // namespace game
