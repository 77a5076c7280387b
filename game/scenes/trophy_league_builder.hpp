#pragma once
// The trophy league's long-lived object: its canvas over every scene, the join, standings, win
// and fail panels of the menu, the win panel with the flying trophies that the level-complete
// screen shows, and the tiers from content/trophy_league.json. Objects are named after the fields
// that point at them ("TrophyLeague/leaguePanel", "realPlayer/playerBadgesText"); the buttons
// without a field after their role under their panel ("joinLeaguePanel/joinBtn").

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/live/league_data.hpp"

namespace game {

class TrophyLeague;

struct TrophyLeagueContent {
    int requiredLevelToUnlock = 0;
    float scrollSnapDuration = 0.3f;
    /// Computer players made per batch.
    int AIPlayers = 99;
    /// Seconds between two flying trophies.
    float timer = 0.02f;
    std::vector<LeagueData> leagues;
};

inline constexpr const char* kTrophyLeagueFile = "trophy_league.json";

/// Checks and reads the file's JSON; the error is one line, "file: entry: what".
std::optional<TrophyLeagueContent> ParseTrophyLeagueContent(const nlohmann::json& data,
                                                            const std::string& file,
                                                            std::string& error);
/// Reads `contentDir`'s file and keeps it for TrophyLeagueSettings(); returns the error or empty.
std::string LoadTrophyLeagueSettings(const std::filesystem::path& contentDir);
/// What LoadTrophyLeagueSettings kept; a program that skipped it has the content folder read on
/// first use (a broken file there logs its error and gives no tiers).
const TrophyLeagueContent& TrophyLeagueSettings();

/// Builds the league's object (a root with its own canvas) from `content`. The first one built
/// survives scene loads; a later one removes itself at its creation step.
TrophyLeague* BuildTrophyLeague(const TrophyLeagueContent& content);
TrophyLeague* BuildTrophyLeague();

}  // namespace game
