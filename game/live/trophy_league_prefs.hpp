#pragma once
// Everything the trophy league keeps between runs, one store entry per value. The flags that move
// the league from one state to the next (joined, running, result waiting, tier set, badges set)
// reach the device at once; the tier and the badge counts go with the next flush anyone asks for.

#include <optional>

#include "game/profile/stored_time.hpp"

namespace game {

class TrophyLeaguePrefs {
  public:
    TrophyLeaguePrefs() = delete;

    static constexpr const char* kLeagueStartTime = "LeagueStartTime";

    /// The player has joined and the standings can be shown.
    static bool IsLeagueAvailable();
    static void SetIsLeagueAvailable(bool value);
    /// A league is running; completed levels earn badges only then.
    static bool IsLeagueStarted();
    static void SetIsLeagueStarted(bool value);
    /// A league has ended and its result waits to be taken.
    static bool isLeagueResultAvailable();
    static void SetisLeagueResultAvailable(bool value);
    /// PlayerLeague has been initialised.
    static bool IsLeagueSet();
    static void SetIsLeagueSet(bool value);
    /// The current tier, from 1.
    static int PlayerLeague();
    static void SetPlayerLeague(int value);
    /// The player's badges in the running league.
    static int PlayerBadges();
    static void SetPlayerBadges(int value);
    /// Added to the shown badge count; cleared with every league.
    static int PlayerBadgesGameplay();
    static void SetPlayerBadgesGameplay(int value);
    /// The player's badges were initialised for this league.
    static bool IsBadgesSet();
    static void SetIsBadgesSet(bool value);

    /// The running league's start, in the one stored form. None when absent, and also when the
    /// stored text is unreadable (one warning names the key).
    static std::optional<StoredTimePoint> LeagueStartTime();
    static void SetLeagueStartTime(StoredTimePoint t);
    static bool HasLeagueStartTime();
    static void DeleteLeagueStartTime();
};

}  // namespace game
