// The league over time: joining, the clock, the end and its result, promotion, the scroll to the
// player, an unreadable start time, and the clock jumping back and forth.

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/text/localization.hpp"
#include "game/profile/game_manager.hpp"
#include "tests/game/live/league_fixture.hpp"

namespace {

using game::TrophyLeague;
using game::TrophyLeaguePrefs;
using game::GameManager;
using league_test::League;

// One day in seconds. The leagues here last two days, so a jump of 2 * kDay + 1 = 172801 seconds
// from the join lands one second past the end.
constexpr double kDay = 86400;

// Device time and game time are driven separately here: Set moves what the countdown shows, while
// Seconds decides when the text is read again.
TEST_F(League, TheFirstJoinStoresTierOneAStartOfNowAndReportsTheTier) {
    Open();
    const auto joined = *engine::ParseLocalTime(league_test::kJoinTime);
    // The device clock runs on with real time; it is set again just before each reading so
    // that a slow machine reads the same seconds.
    engine::DeviceClock::Set(joined);
    L().FirstTimeLeagueStart();
    EXPECT_TRUE(TrophyLeaguePrefs::IsLeagueSet());
    EXPECT_TRUE(TrophyLeaguePrefs::IsLeagueAvailable());
    EXPECT_TRUE(TrophyLeaguePrefs::IsLeagueStarted());
    EXPECT_EQ(engine::Prefs().GetInt("PlayerLeague", -1), 1);
    EXPECT_EQ(engine::Prefs().GetInt("PlayerBadges", -1), 0);
    EXPECT_EQ(engine::Prefs().GetString("LeagueStartTime"), league_test::kJoinTime);
    EXPECT_TRUE(Shown(L().leaguePanel));
    // A two-day league, the clock read right away and once a second after.
    EXPECT_EQ(L().timerText->text, "01:23:59:59");
    // 0.9 seconds stay inside the one-second gap between two readings, so the text must be
    // unchanged. The 0.2 seconds further down bring the total to 1.1 and cross that gap.
    Seconds(0.9f);
    EXPECT_EQ(L().timerText->text, "01:23:59:59") << "read before its second was up";
    // Setting the clock to the league's own start plus one second gives the next reading exactly
    // one second less than the first, however long the test itself has taken.
    engine::DeviceClock::Set(L().leagueStartTime + std::chrono::seconds(1));
    Seconds(0.2f);
    EXPECT_EQ(L().timerText->text, "01:23:59:58");
    EXPECT_EQ(Events("bronzeleague_started"), 1u);
}

// One finished league: the badges the player ends with, and what that place must bring. For an
// unpaid case the reward stays 0 and is not read.
struct ResultCase {
    int badges;
    bool paid;
    int reward;  // topPlayersReward of the place, when paid
};

class LeagueResults : public League, public testing::WithParamInterface<ResultCase> {};

// Follows one league from the join to the start of the next, for a paid and an unpaid place alike.
// The result is first only stored as available; the success or fail panel is looked for two
// seconds later.
TEST_P(LeagueResults, PlacesOneToNineArePaidAndTheRestFail) {
    const ResultCase c = GetParam();
    Open();
    JoinWith(c.badges);
    GameManager::SetGoldenScrews(5);
    Jump(2 * kDay + 1);
    EXPECT_EQ(L().timerText->text, "League Over!");
    EXPECT_TRUE(Shown(L().leaguePanel));
    EXPECT_FALSE(TrophyLeaguePrefs::IsLeagueStarted());
    EXPECT_TRUE(TrophyLeaguePrefs::isLeagueResultAvailable());
    // The end removes the stored start time, so the finished league's start is no longer there to
    // count from while the result waits to be collected.
    EXPECT_FALSE(engine::Prefs().HasKey("LeagueStartTime"));
    Seconds(2);
    EXPECT_EQ(Shown(L().leagueSuccessPanel), c.paid);
    EXPECT_EQ(Shown(L().leagueFailPanel), !c.paid);
    if (c.paid) {
        EXPECT_EQ(L().successRewardText->text, engine::Texts().Text("Youhavegetd") + " " +
                                                   std::to_string(c.reward) + " " +
                                                   engine::Texts().Text("GoldenScrewsID"));
        // The second call stands for a repeated press. With 915 badges the count must go from 5 to
        // 25 and stay there, and the tier must rise by one step, not two.
        L().CollectReward();
        L().CollectReward();
        EXPECT_EQ(GameManager::GoldenScrews(), 5 + c.reward) << "paid twice";
        EXPECT_EQ(TrophyLeaguePrefs::PlayerLeague(), 2);
    } else {
        L().CloseFailLeague();
        L().CloseFailLeague();
        EXPECT_EQ(GameManager::GoldenScrews(), 5);
        EXPECT_EQ(TrophyLeaguePrefs::PlayerLeague(), 1);
    }
    EXPECT_FALSE(TrophyLeaguePrefs::IsLeagueAvailable());
    EXPECT_EQ(TrophyLeaguePrefs::PlayerBadges(), 0);
    // A second later the next league runs, in the next tier after a paid result.
    Seconds(1.2f);
    EXPECT_TRUE(TrophyLeaguePrefs::IsLeagueStarted());
    Seconds(1);
    // A paid result moves on to silver, which has then started once. A failed one repeats bronze,
    // which counts twice: once for the join and once for the new league, hence 1 + 1.
    EXPECT_EQ(Events(c.paid ? "silverleague_started" : "bronzeleague_started"), 1u + !c.paid);
    EXPECT_EQ(Me().GetPlayerBadges(), 0);
}

// 915 badges: eight computer players above (place 9); 905: nine (place 10).
INSTANTIATE_TEST_SUITE_P(Places, LeagueResults,
                         testing::Values(ResultCase{915, true, 20}, ResultCase{905, false, 0},
                                         ResultCase{990, true, 100}));

TEST_F(League, NoBadgesFailWhateverThePlace) {
    // A scale so small that every computer player holds 0 too: the player may stand first.
    game::TrophyLeagueContent c = league_test::TwoTiers();
    c.leagues[0].leagueMaxBadges = 1;
    Open(c);
    JoinWith(0);
    // Requiring first place here rules out the place as the cause of the failure, so the fail
    // panel below can come only from having no badges.
    ASSERT_EQ(P().PlayerRank(), 1);
    Jump(2 * kDay + 1);
    Seconds(2);
    EXPECT_TRUE(Shown(L().leagueFailPanel));
    EXPECT_FALSE(Shown(L().leagueSuccessPanel));
}

// The content has two tiers, so a paid result in tier 2 has no tier above it. Collecting clears
// IsLeagueSet instead, and the league that follows starts from tier 1.
TEST_F(League, TheLastTiersRewardBringsTierOneNext) {
    Open();
    // The flag and the tier are stored before the join so that the join keeps tier 2; the check of
    // the tier's name below confirms that it did.
    TrophyLeaguePrefs::SetIsLeagueSet(true);
    TrophyLeaguePrefs::SetPlayerLeague(2);
    JoinWith(1990);
    ASSERT_EQ(L().CurrentTier()->leagueName, "silverleague");
    Jump(2 * kDay + 1);
    Seconds(2);
    ASSERT_TRUE(Shown(L().leagueSuccessPanel));
    L().CollectReward();
    EXPECT_FALSE(TrophyLeaguePrefs::IsLeagueSet());
    Seconds(1.2f);
    EXPECT_EQ(TrophyLeaguePrefs::PlayerLeague(), 1);
    EXPECT_EQ(L().CurrentTier()->leagueName, "bronzeleague");
    Seconds(1);
    // This league was joined in silver, so the single bronze event belongs to the new one.
    EXPECT_EQ(Events("bronzeleague_started"), 1u);
}

TEST_F(League, ThePlayersGroupOfSevenSetsTheScrollTarget) {
    EXPECT_EQ(TrophyLeague::SnapTarget(1), 0);
    EXPECT_EQ(TrophyLeague::SnapTarget(7), 0);
    EXPECT_EQ(TrophyLeague::SnapTarget(8), 503);
    EXPECT_EQ(TrophyLeague::SnapTarget(15), 1368);
    EXPECT_EQ(TrophyLeague::SnapTarget(112), 11239);
    EXPECT_EQ(TrophyLeague::SnapTarget(113), 0);
    EXPECT_EQ(TrophyLeague::SnapTarget(0), 0);
    Open();
    // Between the 85th and the 86th computer player: place 15.
    JoinWith(855);
    ASSERT_EQ(P().PlayerRank(), 15);
    L().SnapPlayer();
    Seconds(0.5f);
    // Near, not equal: the panel's opening pop scales the list while it settles.
    EXPECT_NEAR(L().contentPanel->AnchoredPosition().y, 0, 0.01f) << "the list starts from its top";
    Seconds(1);
    EXPECT_NEAR(L().contentPanel->AnchoredPosition().y, 1368, 0.5f);
}

TEST_F(League, AnUnreadableStartTimeStartsTheLeagueAgainKeepingTierAndBadges) {
    // These flags describe a save from the middle of a league, so opening takes the path of
    // resuming one rather than that of a first join.
    TrophyLeaguePrefs::SetIsLeagueAvailable(true);
    TrophyLeaguePrefs::SetIsLeagueStarted(true);
    TrophyLeaguePrefs::SetIsLeagueSet(true);
    TrophyLeaguePrefs::SetIsBadgesSet(true);
    TrophyLeaguePrefs::SetPlayerLeague(2);
    TrophyLeaguePrefs::SetPlayerBadges(40);
    engine::Prefs().SetString("LeagueStartTime", "24/12/2026 10.00");
    Open();
    int warnings = 0;
    for (const auto& line : engine::LogSink::Lines()) {
        warnings += line.level == engine::LogLevel::Warning &&
                    line.text.find("\"LeagueStartTime\"") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
    // The new start is the present device time, so the league gets its full length again.
    EXPECT_EQ(engine::Prefs().GetString("LeagueStartTime"), league_test::kJoinTime);
    EXPECT_EQ(TrophyLeaguePrefs::PlayerLeague(), 2);
    EXPECT_EQ(TrophyLeaguePrefs::PlayerBadges(), 40);
    EXPECT_TRUE(TrophyLeaguePrefs::IsLeagueStarted());
    // And it ends when its time is up.
    L().UpdateLeague(true);
    Jump(2 * kDay + 1);
    EXPECT_TRUE(TrophyLeaguePrefs::isLeagueResultAvailable());
}

// A clock set back lengthens the league instead of ending it, and once the end has been reached no
// later jump may withdraw the result or produce a second one.
TEST_F(League, TheClockJumpingBackAndForthGivesOneResult) {
    Open();
    JoinWith(990);
    GameManager::SetGoldenScrews(0);
    Jump(-3 * kDay);
    EXPECT_TRUE(TrophyLeaguePrefs::IsLeagueStarted()) << "a clock set back ended the league";
    // Three days before the start, a two-day league has just under five days left. The last digit
    // of the seconds is cut off because the device clock runs on with real time during the test.
    EXPECT_EQ(L().timerText->text.substr(0, 10), "04:23:59:5");
    // The first three days undo the jump back; the two days and five seconds after them pass the
    // end.
    Jump(3 * kDay + 2 * kDay + 5);
    EXPECT_TRUE(TrophyLeaguePrefs::isLeagueResultAvailable());
    // Back and forth again while the result waits, and the menu opened twice.
    Jump(-kDay);
    L().LeagueMenuBtn();
    Jump(2 * kDay);
    L().LeagueMenuBtn();
    Seconds(2.5f);
    ASSERT_TRUE(Shown(L().leagueSuccessPanel));
    L().CollectReward();
    Seconds(1.2f);
    // By now the next league is due to run, so this late press must neither pay another 100 nor
    // raise the tier beyond 2.
    L().CollectReward();
    EXPECT_EQ(GameManager::GoldenScrews(), 100);
    EXPECT_EQ(TrophyLeaguePrefs::PlayerLeague(), 2);
    EXPECT_TRUE(TrophyLeaguePrefs::IsLeagueStarted());
}

// Loading the menu again must leave the same object as the instance and no second one in the
// scene, and the menu's own lookup must still find a league.
TEST_F(League, ALaterCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
    Open();
    TrophyLeague* first = &L();
    ASSERT_TRUE(eng.LoadSceneNow("MainMenu"));
    Seconds(0.2f);
    EXPECT_EQ(TrophyLeague::Instance(), first);
    EXPECT_EQ(eng.FindObjectsOfType<TrophyLeague>().size(), 1u);
    ASSERT_NE(game::MenuFeatures::TrophyLeague(), nullptr);
    EXPECT_EQ(game::MenuFeatures::TrophyLeague()->requiredLevelToUnlock(), 8);
}

}  // namespace
