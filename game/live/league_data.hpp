#pragma once
// One tier of the trophy league as the designers set it: its name key, how long a league lasts,
// the badge scale of the computer players, the golden screws per place and the computer players'
// names.

#include <string>
#include <vector>

namespace game {

enum class LeagueTimeUnit : int { Minutes = 0, Hours = 1, Days = 2 };
/// Kept for the designers' records; no tier uses it.
enum class AIBadgesIncrementTimeUnit : int { Seconds = 0, Minutes = 1, Hours = 2, Days = 3 };

struct LeagueData {
    /// "bronzeleague", "silverleague", "goldleague" or "platinumleague".
    std::string leagueName;
    LeagueTimeUnit timeUnitLeague = LeagueTimeUnit::Days;
    float leagueDuration = 1;
    int leagueMaxBadges = 1000;
    /// Golden screws for places 1, 2, ...; at least ten.
    std::vector<int> topPlayersReward;
    /// One per computer player, in ladder order.
    std::vector<std::string> aiPlayersNames;
};

}  // namespace game
