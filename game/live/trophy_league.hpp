#pragma once
// The trophy league over time: joining, the league clock on the device's local time, the end of a
// league and its result (golden screws for places 1 to 9, else the fail panel), promotion to the
// next tier after a paid result, and a new league one second after every result. One long-lived
// object: the first one survives scene loads, a later copy destroys its own object. The standings
// themselves are the PlayersManager.

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/singleton_persistent.hpp"
#include "game/live/league_data.hpp"
#include "game/profile/stored_time.hpp"

namespace game {

class PlayersManager;

class TrophyLeague : public SingletonPersistent<TrophyLeague> {
  public:
    using Span = std::chrono::duration<double>;

    /// The registered instance, or the first one in the loaded scenes; none when there is none.
    static TrophyLeague* Instance();

    engine::Ref<PlayersManager> playersManager;
    /// The tiers; index = PlayerLeague - 1.
    std::vector<LeagueData> leagues;
    int totalLeagues = 0;
    int requiredLevelToUnlock = 0;
    /// Seconds of the list's scroll to the player's row.
    float scrollSnapDuration = 0.3f;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> contentPanel;
    engine::Ref<engine::SceneObject> leaguePanel, joinLeaguePanel, leagueSuccessPanel,
        leagueFailPanel;
    engine::Ref<engine::Text> successRewardText, timerText, leagueNameText;

    bool isLeagueCompleted = false;
    StoredTimePoint leagueStartTime{};
    Span leagueDuration{};
    Span remainingTime{};

    /// The scroll targets of the standings for each group of seven places.
    static constexpr float kSnapTable[16] = {0,    503,  1368, 2239,  3104,  3960,  4834,  5699,
                                             6569, 7437, 8298, 9165, 10027, 10892, 11236, 11239};

    void Awake() override;
    void Start() override;

    void LeagueMenuBtn();
    void FirstTimeLeagueStart();
    void CollectReward();
    void CloseFailLeague();
    void CloseLeaguePanel(bool isOpenLeaguePanel);
    void OnLeagueComplete();
    void ShowLeagueResultPanel();
    void UpdateLeague(bool isOpenLeaguePanel);
    void SetLeagueTime();
    void SetLeagueName();
    void SnapPlayer();
    void SnapTo(float y);
    void LoadStartTime();
    void SaveStartTime();
    void StartLeague();
    void CalculateRemainingTime();
    void CheckTime();
    void UpdateTimerText(Span remaining);
    void LeagueOverResetData();

    /// The running tier's record: PlayerLeague - 1, kept inside the list (none without tiers).
    const LeagueData* CurrentTier() const;
    /// The scroll target for a player at place `rank`.
    static float SnapTarget(int rank);
    /// Days, hours, minutes and seconds, two digits each at least: "02:13:05:09".
    static std::string FormatRemaining(Span remaining);
    /// The place paid at the end (1 to 9 with badges), or 0 for the fail panel.
    int PaidPlace() const;

  private:
    engine::Routine LeagueClock();
    engine::RoutineId m_clock = 0;
    bool m_clockRunning = false;
    engine::InvokeId m_resultCall = 0;
    engine::InvokeId m_joinCall = 0;
};

}  // namespace game
