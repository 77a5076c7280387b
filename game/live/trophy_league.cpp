#include "game/live/trophy_league.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.hpp"
#include "engine/core/local_time.hpp"
#include "engine/core/log.hpp"
#include "engine/device/device_clock.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/text/localization.hpp"
#include "engine/tween/tweens.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/live/players_manager.hpp"
#include "game/live/trophy_league_prefs.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/menu/menu_features.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/menu/word_ids.hpp"
#include "game/profile/game_manager.hpp"
#include "game/profile/saturating.hpp"

namespace game {
namespace {

/// Seconds the clock wakes past the moment its shown second runs out, so that the reading then
/// is surely the next second down.
constexpr float kPastTheSecond = 1e-3f;

std::string Word(WordIDs id) { return engine::Texts().Text(WordIdName(id)); }

/// How the main menu reaches the league: whatever instance is registered now.
struct MenuLeague : TrophyLeagueApi {
    int requiredLevelToUnlock() const override {
        const TrophyLeague* league = TrophyLeague::Instance();
        return league ? league->requiredLevelToUnlock : 0;
    }
    void LeagueMenuBtn() override {
        if (TrophyLeague* league = TrophyLeague::Instance()) league->LeagueMenuBtn();
    }
    bool IsLeagueStarted() override { return TrophyLeaguePrefs::IsLeagueStarted(); }
};

// Returns null while no league object exists, so the menu can tell that there is none. The static
// object holds no state and finds the current instance again on each call.
TrophyLeagueApi* MenuLookup() {
    static MenuLeague api;
    return TrophyLeague::Instance() ? &api : nullptr;
}

}  // namespace

TrophyLeague* TrophyLeague::Instance() {
    if (!instance) {
        if (TrophyLeague* found = engine::FindObjectOfType<TrophyLeague>()) instance = found;
    }
    return instance.Get();
}

void TrophyLeague::Awake() {
    // The base call comes first because the check below depends on which object is registered as
    // the instance.
    SingletonPersistent<TrophyLeague>::Awake();
    // The menu reaches the league through its lookup; one already answering (a tester's
    // stand-in) is left in place.
    if (instance.Get() == this && !MenuFeatures::TrophyLeague()) {
        MenuFeatures::SetTrophyLeagueLookup(&MenuLookup);
    }
}

void TrophyLeague::Start() {
    // An object that is not the registered instance must not run a second clock over the same
    // stored state.
    if (instance.Get() != this) return;
    // A league joined in an earlier run comes back; one whose time ran out while the game was
    // closed ends here, with its result.
    if (TrophyLeaguePrefs::IsLeagueAvailable()) UpdateLeague(false);
}

// Stored tiers count from 1: tier 1 is index 0, and with three tiers a stored 4 gives 3, clamped
// to index 2. Null when no tiers are set up, which callers must check.
const LeagueData* TrophyLeague::CurrentTier() const {
    if (leagues.empty()) return nullptr;
    const int tiers = static_cast<int>(leagues.size());
    // Between a paid last tier and the next join the stored tier is one past the end; a save
    // from a build with more tiers may be further out. Either reads as the nearest tier.
    const int index = std::clamp(TrophyLeaguePrefs::PlayerLeague() - 1, 0, tiers - 1);
    return &leagues[static_cast<std::size_t>(index)];
}

// --- the menu and the panels' buttons -----------------------------------------------------------

void TrophyLeague::LeagueMenuBtn() {
    engine::Log("leqague menu btn");
    if (playersManager) playersManager->UpdatePlayerData("YOU");
    if (TrophyLeaguePrefs::isLeagueResultAvailable()) {
        OnLeagueComplete();
    } else if (TrophyLeaguePrefs::IsLeagueAvailable()) {
        UpdateLeague(true);
    } else {
        ShowPanel(joinLeaguePanel, true);
    }
}

void TrophyLeague::FirstTimeLeagueStart() {
    TrophyLeaguePrefs::SetIsLeagueAvailable(true);
    TrophyLeaguePrefs::SetIsLeagueStarted(true);
    TrophyLeaguePrefs::SetisLeagueResultAvailable(false);
    isLeagueCompleted = false;
    if (!TrophyLeaguePrefs::IsLeagueSet()) {
        TrophyLeaguePrefs::SetPlayerLeague(1);
        TrophyLeaguePrefs::SetIsLeagueSet(true);
    }
    SetLeagueTime();
    SetLeagueName();
    PlayersManager* standings = playersManager.Get();
    if (standings) {
        if (standings->players.size() <= PlayersManager::kRefillAtOrBelow) {
            standings->InstantiateAIPlayers();
        }
        standings->PopulatePlayerData("YOU", 0);
        standings->PopulateAIData();
    }
    CheckTime();
    ShowPanel(joinLeaguePanel, false);
    ShowPanel(leaguePanel, true);
    SnapPlayer();
    if (const LeagueData* tier = CurrentTier()) {
        const std::string name = tier->leagueName + "_started";
        FirebaseAnalytics::Event(name, name, "trophy_league_started");
    }
}

void TrophyLeague::CollectReward() {
    // One payment per result: the reset below clears the flag, so a second press (or a panel
    // shown twice) pays nothing.
    if (!TrophyLeaguePrefs::isLeagueResultAvailable()) return;
    const int place = PaidPlace();
    const LeagueData* tier = CurrentTier();
    {
        // The payment, the promotion and the end of the result land in one write: each flag
        // below flushes by itself, and a kill between two of them would leave a result paid
        // but still waiting, or a league neither running nor over.
        const engine::PrefsStore::Transaction collect(engine::Prefs());
        if (place > 0 && tier) {
            GameManager::SetGoldenScrews(
                SaturatingAdd(GameManager::GoldenScrews(),
                              tier->topPlayersReward[static_cast<std::size_t>(place - 1)]));
            TrophyLeaguePrefs::SetPlayerLeague(TrophyLeaguePrefs::PlayerLeague() + 1);
            if (TrophyLeaguePrefs::PlayerLeague() > totalLeagues) {
                TrophyLeaguePrefs::SetIsLeagueSet(false);
            }
        }
        LeagueOverResetData();
        engine::Prefs().Flush();
    }
    if (place > 0 && tier) {
        if (auto* menu = engine::FindObjectOfType<MainMenuManager>()) menu->UpdateUIEconomy();
    }
    ShowPanel(leagueSuccessPanel, false);
    CloseLeaguePanel(true);
    if (m_joinCall != 0) CancelInvoke(m_joinCall);
    const engine::Ref<TrophyLeague> self(this);
    m_joinCall = Invoke([self] {
        if (self) self->FirstTimeLeagueStart();
    }, 1);
}

void TrophyLeague::CloseFailLeague() {
    if (!TrophyLeaguePrefs::isLeagueResultAvailable()) return;
    ShowPanel(leagueFailPanel, false);
    {
        const engine::PrefsStore::Transaction close(engine::Prefs());
        LeagueOverResetData();
        engine::Prefs().Flush();
    }
    CloseLeaguePanel(true);
    if (m_joinCall != 0) CancelInvoke(m_joinCall);
    const engine::Ref<TrophyLeague> self(this);
    m_joinCall = Invoke([self] {
        if (self) self->FirstTimeLeagueStart();
    }, 1);
}

void TrophyLeague::LeagueOverResetData() {
    TrophyLeaguePrefs::SetisLeagueResultAvailable(false);
    TrophyLeaguePrefs::SetIsLeagueAvailable(false);
    ShowPanel(leaguePanel, false);
    TrophyLeaguePrefs::SetPlayerBadges(0);
    TrophyLeaguePrefs::SetPlayerBadgesGameplay(0);
    TrophyLeaguePrefs::SetIsBadgesSet(false);
}

void TrophyLeague::CloseLeaguePanel(bool isOpenLeaguePanel) {
    if (m_clockRunning) {
        StopCoroutine(m_clock);
        m_clockRunning = false;
    }
    ShowPanel(leaguePanel, isOpenLeaguePanel);
}

// --- the cycle ----------------------------------------------------------------------------------

void TrophyLeague::UpdateLeague(bool isOpenLeaguePanel) {
    SetLeagueTime();
    SetLeagueName();
    if (PlayersManager* standings = playersManager.Get()) {
        if (standings->players.size() <= PlayersManager::kRefillAtOrBelow) {
            standings->InstantiateAIPlayers();
        }
        standings->PopulateAIData();
        standings->UpdatePlayerData("YOU");
    }
    const bool resultWasWaiting = TrophyLeaguePrefs::isLeagueResultAvailable();
    CheckTime();
    // A league found over here has opened its panel for the result; it stays open.
    const bool endedNow = !resultWasWaiting && TrophyLeaguePrefs::isLeagueResultAvailable();
    ShowPanel(leaguePanel, isOpenLeaguePanel || endedNow);
    SnapPlayer();
}

void TrophyLeague::OnLeagueComplete() {
    PlayersManager* standings = playersManager.Get();
    if (standings && standings->players.empty()) {
        standings->CleanupPlayers();
        standings->InstantiateAIPlayers();
        standings->PopulateAIData();
    }
    SetLeagueTime();
    if (standings) standings->IncrementAIBadges();
    ShowPanel(leaguePanel, true);
    if (standings) standings->UpdatePlayerData("YOU");
    TrophyLeaguePrefs::SetisLeagueResultAvailable(true);
    TrophyLeaguePrefs::SetIsLeagueStarted(false);
    TrophyLeaguePrefs::DeleteLeagueStartTime();
    if (timerText) timerText->text = "League Over!";
    // The standings behind the result show where the player finished.
    SnapPlayer();
    // Opening the menu again during the wait shows the result once, not twice.
    if (m_resultCall != 0) CancelInvoke(m_resultCall);
    const engine::Ref<TrophyLeague> self(this);
    m_resultCall = Invoke([self] {
        if (self) self->ShowLeagueResultPanel();
    }, 2);
}

// The player's paid place counted from 1, or 0 for none. It needs a rank from 1 to 9, at least one
// badge and an entry in the tier's reward list: with three rewards, rank 4 gives 0. Callers index
// the list with place - 1, so 0 must be ruled out first.
int TrophyLeague::PaidPlace() const {
    const int r = playersManager ? playersManager->PlayerRank() : 0;
    const LeagueData* tier = CurrentTier();
    if (r < 1 || r > 9 || TrophyLeaguePrefs::PlayerBadges() <= 0 || !tier) return 0;
    if (static_cast<std::size_t>(r) > tier->topPlayersReward.size()) return 0;
    return r;
}

void TrophyLeague::ShowLeagueResultPanel() {
    m_resultCall = 0;
    // The result was taken meanwhile (a second end queued before the first was collected).
    if (!TrophyLeaguePrefs::isLeagueResultAvailable()) return;
    engine::Log(std::to_string(TrophyLeaguePrefs::PlayerBadges()));
    const int place = PaidPlace();
    const LeagueData* tier = CurrentTier();
    if (place == 0 || !tier) {
        ShowPanel(leagueFailPanel, true);
        return;
    }
    if (successRewardText) {
        successRewardText->text =
            Word(WordIDs::Youhavegetd) + " " +
            std::to_string(tier->topPlayersReward[static_cast<std::size_t>(place - 1)]) + " " +
            Word(WordIDs::GoldenScrewsID);
    }
    ShowPanel(leagueSuccessPanel, true);
    const std::string name = tier->leagueName + "completed";
    FirebaseAnalytics::Event(name, name, "trophy_league_completed");
}

// Converts the tier's duration to seconds: 2 with Days gives 172800. Without a tier the earlier
// value stays.
void TrophyLeague::SetLeagueTime() {
    const LeagueData* tier = CurrentTier();
    if (!tier) return;
    const double d = tier->leagueDuration;
    switch (tier->timeUnitLeague) {
        case LeagueTimeUnit::Minutes: leagueDuration = Span(d * 60); break;
        case LeagueTimeUnit::Hours: leagueDuration = Span(d * 3600); break;
        case LeagueTimeUnit::Days: leagueDuration = Span(d * 86400); break;
    }
}

void TrophyLeague::SetLeagueName() {
    const LeagueData* tier = CurrentTier();
    if (!tier || tier->leagueName.empty() || !leagueNameText) return;
    const std::string& n = tier->leagueName;
    // A name that matches none of the three shows the bronze title.
    const WordIDs word = n == "silverleague"     ? WordIDs::SilverLeagueId
                         : n == "goldleague"     ? WordIDs::GoldenLeagueID
                         : n == "platinumleague" ? WordIDs::PlatinumLeagueId
                                                 : WordIDs::BronzeLeagueID;
    leagueNameText->text = Word(word);
}

// Seven ranks share one scroll offset: ranks 1 to 7 use entry 0, rank 8 entry 1, rank 112 entry
// 15. Rank 113 and above give 0. Rank 0 needs its own test, because -1 / 7 truncates to 0 and
// would pass as the first group.
float TrophyLeague::SnapTarget(int rank) {
    const int g = (rank - 1) / 7;
    return g >= 0 && g < 16 && rank >= 1 ? kSnapTable[g] : 0;
}

void TrophyLeague::SnapPlayer() {
    SnapTo(SnapTarget(playersManager ? playersManager->PlayerRank() : 0));
}

void TrophyLeague::SnapTo(float y) {
    engine::RectTransform* content = contentPanel.Get();
    if (!content) return;
    // Leftover scrolling and an earlier glide are stopped first, or they would move the list
    // against the new one.
    if (scrollRect) scrollRect->StopMovement();
    engine::Tweens::KillTweensOf(content);
    // The list starts from its top, then glides to the player's group a second later.
    content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
    engine::Tweens::To<float>(
        content, [content] { return content->AnchoredPosition().y; },
        [content](const float& v) { content->SetAnchoredPosition({content->AnchoredPosition().x, v}); },
        y, scrollSnapDuration)
        .SetDelay(1)
        .SetUpdate(true);
}

// --- the clock ----------------------------------------------------------------------------------

void TrophyLeague::CheckTime() {
    // While a result waits, the start time is already deleted; without this return LoadStartTime
    // would take that as a league to start again.
    if (!TrophyLeaguePrefs::IsLeagueStarted()) return;
    LoadStartTime();
    // LoadStartTime may just have ended the league, in which case no clock is started; a clock
    // already running is not doubled.
    if (!m_clockRunning && !isLeagueCompleted) {
        m_clockRunning = true;
        m_clock = StartCoroutine(LeagueClock());
    }
    if (playersManager) playersManager->IncrementAIBadges();
}

void TrophyLeague::LoadStartTime() {
    const std::optional<StoredTimePoint> stored = TrophyLeaguePrefs::LeagueStartTime();
    if (!stored) {
        // Absent, or unreadable (already warned, naming the key): a league whose start is
        // unknown would never end, so it starts again now with the tier and badges it has.
        StartLeague();
        return;
    }
    leagueStartTime = *stored;
    engine::Log("Loaded League Start Time: " + engine::FormatLocalTime(leagueStartTime));
    CalculateRemainingTime();
    // Exactly zero is left to the clock, which ends the league at zero or below.
    if (remainingTime.count() < 0) {
        isLeagueCompleted = true;
        OnLeagueComplete();
    }
}

void TrophyLeague::SaveStartTime() { TrophyLeaguePrefs::SetLeagueStartTime(leagueStartTime); }

void TrophyLeague::StartLeague() {
    leagueStartTime = engine::DeviceClock::Now();
    SaveStartTime();
    CalculateRemainingTime();
}

// Computed from the stored start, not counted down, so time with the game closed counts too. A
// two-hour league begun 90 minutes ago has 1800 seconds left; an overdue one goes negative.
void TrophyLeague::CalculateRemainingTime() {
    remainingTime = leagueDuration - std::chrono::duration_cast<Span>(
                                         engine::DeviceClock::Now() - leagueStartTime);
}

engine::Routine TrophyLeague::LeagueClock() {
    while (!isLeagueCompleted) {
        CalculateRemainingTime();
        if (remainingTime.count() <= 0) {
            isLeagueCompleted = true;
            m_clockRunning = false;
            OnLeagueComplete();
            co_return;
        }
        UpdateTimerText(remainingTime);
        // Wake when the shown second runs out rather than a fixed second after this reading: a
        // wait of one second ends on the first frame past it, a little late every time, and
        // those bits add up to a second the clock then skips.
        const double shown = std::floor(remainingTime.count());
        co_await engine::WaitForSecondsRealtime(static_cast<float>(remainingTime.count() - shown) +
                                                kPastTheSecond);
    }
    m_clockRunning = false;
}

// Days, hours, minutes and seconds: 93784 gives "01:02:03:04". Fractions round down and negative
// time shows as zeros.
std::string TrophyLeague::FormatRemaining(Span remaining) {
    const double total = std::max(0.0, std::floor(remaining.count()));
    // The cap keeps the conversion within the range of long long for a huge duration.
    const long long s = static_cast<long long>(std::min(total, 9.0e15));
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%02lld", s / 86400, s / 3600 % 24,
                  s / 60 % 60, s % 60);
    return text;
}

void TrophyLeague::UpdateTimerText(Span remaining) {
    if (timerText) timerText->text = FormatRemaining(remaining);
}

}  // namespace game
