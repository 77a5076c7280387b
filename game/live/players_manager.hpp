#pragma once
// The league standings: the rows of the player and the computer players, ranked by badges, the
// first three under their own container with medals, rewards beside the paid places, and the
// trophy flight that the level-complete screen plays after every completed level.
//
// Computer players do not earn badges over time: the k-th one always holds k percent of the
// tier's badge scale (single precision, truncated), so the player climbs a fixed ladder.

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/live/trophy_league_player.hpp"

namespace game {

class TrophyLeague;
struct LeagueData;

class PlayersManager : public engine::Component {
  public:
    engine::Ref<TrophyLeague> trophyLeague;
    /// The player's row.
    engine::Ref<TrophyLeaguePlayer> realPlayer;
    /// Template of a computer player's row (its root carries a TrophyLeaguePlayer).
    engine::Prefab playerObj;
    /// Rows from place 4 on.
    engine::Ref<engine::RectTransform> content;
    /// Places 1 to 3.
    engine::Ref<engine::RectTransform> top3ParentObj;
    /// Computer rows made per batch.
    int AIPlayers = 99;
    /// The standings, sorted.
    std::vector<engine::Ref<TrophyLeaguePlayer>> players;
    bool isRealPlayerInList = false;

    // The win panel of the level-complete screen.
    std::vector<engine::Ref<TrophyLeaguePlayer>> winAIPlayers;
    engine::Ref<TrophyLeaguePlayer> winPlayerBar;
    /// winPlayerBar's starting place, in its parent's frame, taken at creation.
    engine::Vec3 cachePlayerBarPos{};
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> winContent;
    /// The flying trophies (at least ten).
    std::vector<engine::Ref<engine::RectTransform>> trophies;
    /// Trophies to fly in the next animation.
    int tropiesCollected = 0;
    engine::Ref<engine::SceneObject> winPanel;
    /// Seconds of game time between two flying trophies.
    float timer = 0.02f;

    /// Rows that ask for a fresh batch of computer players.
    static constexpr std::size_t kRefillAtOrBelow = 98;

    void Awake() override;
    void Update() override;

    void InstantiateAIPlayers();
    void PopulatePlayersList();
    void CleanupPlayers();
    void PopulateAIData();
    void IncrementAIBadges();
    void PopulatePlayerData(const std::string& name, int badges);
    void UpdatePlayerData(const std::string& name);
    void UpdateHierarchyOrder();
    void OnLevelComplete();
    void DisableWinStatusPanel();
    void DisableTropy(int index);
    void SnapTo(TrophyLeaguePlayer* target, int siblingIndex);

    /// The player's current place (0 when the player has no row).
    int PlayerRank() const;
    /// The computer player's badges on the ladder of a tier with this badge scale.
    static int LadderBadges(int k, int maxBadges);

  private:
    engine::Routine MoveTrophies();
    const LeagueData* Tier() const;
    /// Rows of the list's two containers that are computer players.
    std::vector<TrophyLeaguePlayer*> ComputerRows() const;
    float WinContentOffsetFor(const engine::RectTransform& row) const;
    engine::RoutineId m_flight = 0;
};

}  // namespace game
