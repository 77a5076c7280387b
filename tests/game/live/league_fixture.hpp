#pragma once
// The trophy league's object built headless from tiers made in the test, on an empty profile, a
// fixed device clock and stand-in services (so the analytics events can be counted).

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/local_time.hpp"
#include "engine/core/log.hpp"
#include "engine/device/device_clock.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_routing.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/live/players_manager.hpp"
#include "game/live/trophy_league.hpp"
#include "game/live/trophy_league_prefs.hpp"
#include "game/menu/menu_features.hpp"
#include "game/scenes/trophy_league_builder.hpp"
#include "tests/engine/services/services_test_support.hpp"
#include "tests/game/profile/profile_test_support.hpp"

namespace league_test {

inline constexpr const char* kJoinTime = "2026-12-24 10:00:00";

/// A tier of `days` days with badge scale `maxBadges`, rewards 100, 90, ... 10 for places 1-10,
/// and 99 computer players named "<tier>-1" ... "<tier>-99".
inline game::LeagueData Tier(const std::string& name, int maxBadges = 1000, float days = 2) {
    game::LeagueData t;
    t.leagueName = name;
    t.timeUnitLeague = game::LeagueTimeUnit::Days;
    t.leagueDuration = days;
    t.leagueMaxBadges = maxBadges;
    for (int i = 0; i < 10; ++i) t.topPlayersReward.push_back(100 - 10 * i);
    for (int k = 1; k <= 99; ++k) t.aiPlayersNames.push_back(name + "-" + std::to_string(k));
    return t;
}

inline game::TrophyLeagueContent TwoTiers() {
    game::TrophyLeagueContent c;
    c.requiredLevelToUnlock = 8;
    c.leagues = {Tier("bronzeleague"), Tier("silverleague", 2000)};
    return c;
}

class League : public profile_test::CleanPrefs {
  protected:
    void SetUp() override {
        profile_test::CleanPrefs::SetUp();
        // Lists are laid out (and so scroll) as in the game.
        engine::UIRouting::Install(eng);
        engine::DeviceClock::Set(*engine::ParseLocalTime(kJoinTime));
    }
    void TearDown() override {
        eng.Shutdown();
        profile_test::CleanPrefs::TearDown();
    }

    /// Registers the menu as a scene with just the league (and the analytics wrapper) and
    /// loads it; its start step runs.
    void Open(game::TrophyLeagueContent content = TwoTiers()) {
        eng.RegisterScene("MainMenu", [content] {
            if (!game::FirebaseAnalytics::Instance()) {
                engine::CreateObject("FirebaseAnalytics")->AddComponent<game::FirebaseAnalytics>();
            }
            game::BuildTrophyLeague(content);
        });
        ASSERT_TRUE(eng.LoadSceneNow("MainMenu"));
        Seconds(1);
        ASSERT_NE(game::TrophyLeague::Instance(), nullptr);
    }
    void Seconds(float s) { eng.RunFor(s); }
    void Frame() { eng.Frame(1.0f / 60); }

    game::TrophyLeague& L() { return *game::TrophyLeague::Instance(); }
    game::PlayersManager& P() { return *L().playersManager; }
    game::TrophyLeaguePlayer& Me() { return *P().realPlayer; }
    static bool Shown(const engine::Ref<engine::SceneObject>& o) {
        return o && o->ActiveInHierarchy();
    }
    /// Joins, then gives the player `badges` and ranks the standings as a level end would.
    void JoinWith(int badges) {
        L().FirstTimeLeagueStart();
        game::TrophyLeaguePrefs::SetPlayerBadges(badges);
        P().UpdatePlayerData("YOU");
    }
    /// Moves the device clock (as the player or the network would) and lets the game run.
    void Jump(double seconds, float run = 1.5f) {
        ASSERT_TRUE(engine::DeviceClock::Advance(seconds));
        Seconds(run);
    }
    std::size_t Events(const std::string& name) { return services.analytics.CountOf(name); }

    services_test::InstalledServices services;
    engine::Engine eng;
};

}  // namespace league_test
