// The master pass: where a stick total stands among the tiers, the first season of a fresh
// profile, the refresh's claimable tiers, the stick flight, claims and the bank, the season's end
// (on its own, after clock jumps, and with an unreadable stored end), totals beyond the table and
// empty collections, and the single long-lived instance.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/content/json_file.hpp"
#include "engine/core/local_time.hpp"
#include "engine/core/log.hpp"
#include "game/store/ticket_anim.hpp"
#include "tests/game/live/master_pass_test_support.hpp"

namespace {

using game::GameManager;
using game::MasterPass;
using game::RewardType;
using pass_test::At;
using pass_test::PassTest;
using pass_test::Season;

// The needs add up to 120, so the tiers end at totals of 30, 70 and 120. The expected figures
// below are worked out from these three sums, and changing a need here moves nearly all of them.
const std::vector<int> kNeeds{30, 40, 50};

TEST(MasterPassTiers, ATotalStandsInTheFirstTierItDoesNotOverfill) {
    struct Case {
        int total;
        int reached;
        int progress;
    };
    // A need met exactly is full but not reached; one more stick reaches it. Beyond the sum of
    // the needs every tier is reached and the last stays full.
    const Case cases[] = {{0, 0, 0},   {1, 0, 1},   {30, 0, 30},  {31, 1, 1},   {70, 1, 40},
                          {71, 2, 1},  {120, 2, 50}, {121, 3, 50}, {10000, 3, 50}};
    for (const Case& c : cases) {
        // Locate takes the needs off the total tier by tier. 70 is 30 + 40, so it stays in tier 1
        // with 40 of 40, while 71 leaves 1 stick over and stands in tier 2.
        const MasterPass::TierPosition at = MasterPass::Locate(kNeeds, c.total);
        EXPECT_EQ(at.reached, c.reached) << c.total;
        EXPECT_EQ(at.progress, c.progress) << c.total;
    }
    // With no tiers there is nothing to reach, whatever the total. The progress is left open here.
    EXPECT_EQ(MasterPass::Locate({}, 40).reached, 0);
}

TEST_F(PassTest, AFreshProfileStartsAtOneHundredWithASixDaySeasonAndItsTiersClaimable) {
    // Build also runs the first frame, so the checks below read what the pass has already stored
    // and drawn. The clock stands at 2026-03-01 10:00:00, which gives the end on 2026-03-07.
    Build(Season(kNeeds));
    EXPECT_EQ(Pass()->totalCollectedSticks, 100);
    // Stored in the one fixed form, six days on.
    EXPECT_EQ(engine::Prefs().GetString(MasterPass::masterPassStartingDateKey, ""),
              "2026-03-07 10:00:00");
    // Whole days and hours left, cut down: a moment after the start that is 5 days 23 hours.
    EXPECT_EQ(Text(Pass()->timeLeftText), "5d23H");
    // 100 sticks pass tiers 0 (30) and 1 (40) and stand at 30 of 50 in tier 2.
    for (int i = 0; i < 3; ++i) {
        const int expected = i < 2 ? 1 : 0;
        // Key answers -1 for a key that was not stored. Tier 2 must therefore have no entry at
        // all, which differs from the 0 that a season end writes; 1 marks a claim that is open.
        EXPECT_EQ(Key(MasterPass::FreeKey(i)), i < 2 ? 1 : -1) << i;
        EXPECT_EQ(Key(MasterPass::PaidKey(i)), i < 2 ? 1 : -1) << i;
        EXPECT_EQ(Shown(Tier(i).freeClaimBtn), expected == 1) << i;
        EXPECT_EQ(Shown(Tier(i).paidClaimBtn), expected == 1) << i;
        EXPECT_EQ(Shown(Tier(i).lockImage), expected == 0) << i;
    }
    // The level shown is the zero-based index of the tier in progress, which here equals the
    // number of tiers reached.
    EXPECT_EQ(Text(Pass()->lvlText), "2");
    EXPECT_EQ(Text(Pass()->progressText), "30/50");
    // 30 of the 50 sticks of tier 2 fill 0.6 of the bar.
    EXPECT_FLOAT_EQ(Pass()->progressBar->FillAmount(), 0.6f);
    EXPECT_EQ(Text(Pass()->freeUnclaimedText), "2");
    EXPECT_TRUE(Shown(Pass()->paidUnclaimedObj));
    // The bank measures the whole total against the sum of all needs, 30 + 40 + 50 = 120, and not
    // against the current tier.
    EXPECT_EQ(Text(Pass()->bonusProgressText), "100/120");
}

TEST_F(PassTest, AMetNeedIsFullAndOneMoreStickReachesIt) {
    struct Case {
        int sticks;
        bool tierZeroClaimable;
        const char* level;
        const char* progress;
        float tierZeroBar;
    };
    for (const Case& c : {Case{30, false, "0", "30/30", 1.0f}, Case{31, true, "1", "1/40", 1.0f}}) {
        SCOPED_TRACE(c.sticks);
        // The total has to be stored before Build, as a profile without one starts at 100 sticks
        // and both cases would then look the same.
        GameManager::SetSticks(c.sticks);
        Build(Season(kNeeds));
        // A reached tier opens two claims, one free and one paid, so the sum is 2 at 31 sticks and
        // 0 at 30.
        EXPECT_EQ(Pass()->freeUnclaimedCount + Pass()->paidUnclaimedCount,
                  c.tierZeroClaimable ? 2 : 0);
        EXPECT_EQ(Shown(Tier(0).freeClaimBtn), c.tierZeroClaimable);
        // This looks at the 30-stick case: with nothing to claim, the object that carries the free
        // count has to be hidden.
        EXPECT_FALSE(Shown(Pass()->freeUnclaimedObj) && !c.tierZeroClaimable);
        EXPECT_EQ(Text(Pass()->lvlText), c.level);
        EXPECT_EQ(Text(Pass()->progressText), c.progress);
        EXPECT_FLOAT_EQ(Tier(0).progressBar->FillAmount(), c.tierZeroBar);
        // The pass is a single instance and a later copy destroys itself, so the old one must be
        // gone before the next Build. The flush carries the destruction out now, and clearing the
        // store drops the claims and the season end of this case.
        eng.Destroy(Pass()->Owner());
        eng.FlushForTest();
        engine::Prefs().DeleteAll();
    }
}

TEST_F(PassTest, ACollectionFliesAtMostTenStepsAndThePassGainsEveryStick) {
    struct Case {
        int sticks;
        int flown;
        /// What the pile shows as each stick leaves, then 0.
        std::vector<std::string> counts;
    };
    // The pile need not count down evenly to 0. 35 sticks drop by 4 for seven flown sticks, 35 to
    // 7, and the remaining 7 go in one step; 12 sticks drop by 1 six times and then from 6 to 0.
    const Case cases[] = {
        {12, 6, {"12", "11", "10", "9", "8", "7", "6", "0"}},
        {5, 3, {"5", "4", "3", "2", "0"}},
        {35, 7, {"35", "31", "27", "23", "19", "15", "11", "7", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sticks);
        GameManager::SetSticks(0);
        // A first need of 300 is far above each collection, so no tier is reached and the full
        // pass has no reason to open at the end.
        Build(Season({300, 300}));
        // The mixer outlives the cases, so its history is emptied here, or the sounds of the
        // previous flight would be counted again.
        audio.mixer.ClearHistory();
        Pass()->currentCollectedSticks = c.sticks;
        Pass()->EnableShortStickCollectionPanal(true);
        EXPECT_TRUE(ShortPanelShown());
        std::vector<std::string> seen;
        // The text is read on every frame and kept when it differs from the last one, which turns
        // the animation into the list of values a player sees. Frames with no change add nothing,
        // so the exact timing of the steps does not matter.
        for (int frame = 0; frame < 60 * 4; ++frame) {
            const std::string now = Text(Pass()->totalSticksText);
            if (seen.empty() || seen.back() != now) seen.push_back(now);
            Frames(1);
        }
        EXPECT_EQ(seen, c.counts);
        // A flown stick starts one sound, so the number of starts is the number of sticks that
        // flew: 6 for 12, 3 for 5 and 7 for 35.
        EXPECT_EQ(menu_test::Starts(audio.mixer, "Sfx/CardAppear"), c.flown);
        // The stored total and the pass's own copy both gain the whole collection, not the smaller
        // number that flew, and the amount handed over is used up.
        EXPECT_EQ(GameManager::Sticks(), c.sticks);
        EXPECT_EQ(Pass()->totalCollectedSticks, c.sticks);
        EXPECT_EQ(Pass()->currentCollectedSticks, 0);
        EXPECT_EQ(Text(Pass()->progressTextInGame), std::to_string(c.sticks) + "/300");
        EXPECT_FALSE(ShortPanelShown());
        EXPECT_FALSE(FullPanelShown()) << "nothing was left to claim";
        eng.Destroy(Pass()->Owner());
        eng.FlushForTest();
    }
}

TEST_F(PassTest, AFlightThatReachesATierOpensTheFullPassWithTheNewTier) {
    // 27 + 10 = 37 sticks, which is the 30 of tier 0 and 7 in tier 1. The five that fly only carry
    // the bar to 32, shown as 2 of 40, so the last step jumps to 7 of 40.
    GameManager::SetSticks(27);
    Build(Season(kNeeds));
    // Ten sticks fly five: the bar shows 28 .. 30 of 30, then 1 and 2 of 40 in the next tier.
    Pass()->currentCollectedSticks = 10;
    Pass()->EnableShortStickCollectionPanal(true);
    std::vector<std::string> seen;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        // The tier number and the figure are joined into one text, so a change of either adds an
        // entry and the two must change in the same frame.
        const std::string now =
            Text(Pass()->levelPrgressText) + " " + Text(Pass()->progressTextInGame);
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        Frames(1);
    }
    // The opening draw in tier 0 shows tier 1 empty, as designed; the closing figure counts
    // every stick of the collection, flown or not.
    EXPECT_EQ(seen, (std::vector<std::string>{"1 0/40", "0 28/30", "0 29/30", "0 30/30",
                                              "1 1/40", "1 2/40", "1 7/40"}));
    // The switch from the short panel to the full one takes a little longer than the flight.
    Seconds(1);
    EXPECT_FALSE(ShortPanelShown());
    EXPECT_TRUE(FullPanelShown());
    EXPECT_EQ(Key(MasterPass::FreeKey(0)), 1);
    EXPECT_EQ(Text(Pass()->progressText), "7/40");
}

TEST_F(PassTest, ACurrencyClaimIsStoredAndPaidAtOnceAndOnlyOnce) {
    // A fresh profile has 100 sticks, so tiers 0 and 1 are reached and both have open claims.
    Build(Season(kNeeds));
    Pass()->EnableMasterPassPanel(true, false);
    // Starting from 5 rather than 0 shows that a reward is added to the balance and does not
    // replace it.
    GameManager::SetGoldenScrews(5);
    ASSERT_EQ(Run("click MasterPass/MasterPassElements1/freeClaimBtn"), "");
    // The claim and its currency are written together before the flight starts.
    EXPECT_EQ(Key(MasterPass::FreeKey(1)), 2);
    // Tier 1 pays 10 + 1 = 11 golden screws. No frame is run by the test between the click and
    // these checks, so they do not wait for the flight to land.
    EXPECT_EQ(GameManager::GoldenScrews(), 5 + 11);
    EXPECT_FALSE(engine::Prefs().HasPendingChanges()) << "not flushed with the claim";
    EXPECT_FALSE(Shown(Tier(1).freeClaimBtn));
    EXPECT_TRUE(Shown(Tier(1).freeClaimedMark));
    EXPECT_FALSE(Shown(Tier(0).freeClaimedMark));
    // Two free claims were open, in tiers 0 and 1, and one is left.
    EXPECT_EQ(Pass()->freeUnclaimedCount, 1);
    EXPECT_EQ(Text(Pass()->freeUnclaimedText), "1");
    // A second press, whatever reaches the button, pays nothing more.
    Pass()->GiveFreeReward(1);
    // The flight gets time to end, so that a payment made again on landing would show in the
    // balance, the label or the log count.
    Seconds(3);
    EXPECT_EQ(GameManager::GoldenScrews(), 5 + 11);
    EXPECT_EQ(Text(Pass()->screwText), "16");
    EXPECT_EQ(engine::LogSink::CountOf("Give GoldScrew: 11"), 1u);
    EXPECT_EQ(Pass()->freeUnclaimedCount, 1);

    // Closing the pass while a claim flies keeps it paid, and so does removing the animator
    // that flies it (a scene change mid-flight).
    ASSERT_EQ(Run("click MasterPass/MasterPassElements0/paidClaimBtn"), "");
    // The claim of tier 0 is still in flight when the pass closes. Its paid side is 1 + 0 = 1
    // silver ticket, which must be in the profile afterwards.
    ASSERT_EQ(Run("click MasterPass/masterPassPanelCloseBtn"), "");
    Seconds(0.2f);  // the closing pop
    EXPECT_FALSE(FullPanelShown());
    Seconds(3);
    EXPECT_EQ(GameManager::SilverCards(), 1);
    ASSERT_TRUE(Pass()->ticketAnimRef);
    Pass()->GiveFreeReward(0);
    // The animator is removed straight after the claim, before its flight can end. The mark 2 and
    // the 10 screws of tier 0 must stand without it, which brings the balance to 5 + 11 + 10 = 26.
    engine::Destroy(Pass()->ticketAnimRef.Get());
    Seconds(3);
    EXPECT_EQ(Key(MasterPass::FreeKey(0)), 2);
    EXPECT_EQ(GameManager::GoldenScrews(), 5 + 11 + 10);
}

TEST_F(PassTest, ALookRewardIsMarkedClaimedAndChangesNothing) {
    game::MasterPassContent content = Season(kNeeds);
    // The silver ticket of tier 0 is replaced by a nut skin, so the currency checks below can
    // expect every balance to stay at 0.
    content.tiers[0].paid = pass_test::Reward(RewardType::NutSkin, 1);
    Build(content);
    Pass()->EnableMasterPassPanel(true, false);
    ASSERT_TRUE(Shown(Tier(0).paidClaimBtn));
    ASSERT_EQ(Run("click MasterPass/MasterPassElements0/paidClaimBtn"), "");
    Seconds(3);
    EXPECT_FALSE(Shown(Tier(0).paidClaimBtn));
    EXPECT_EQ(Key(MasterPass::PaidKey(0)), 2);
    EXPECT_EQ(GameManager::NutSkinUnlock(), 0);
    EXPECT_EQ(GameManager::GoldenScrews() + GameManager::SilverCards() + GameManager::BlueCards(),
              0);
    // A balance that reads 0 could still have been written. Asking for the keys themselves shows
    // that the claim did not touch these entries at all.
    for (const char* key : {"NutSkinUnlock", "CurrentNutSkin", "GoldenScrews", "SilverCards",
                            "BlueCards"}) {
        EXPECT_FALSE(engine::Prefs().HasKey(key)) << key;
    }
}

TEST_F(PassTest, TheBankOpensAtTheSeasonTotalAndPaysFiftyOnce) {
    // 119 is one stick short of the bank's 120. Unlike a tier, which needs one stick more than its
    // need, the bank opens at exactly 120.
    GameManager::SetSticks(119);
    Build(Season(kNeeds));
    EXPECT_FALSE(Shown(Pass()->bonusBankClaimBtn));
    EXPECT_EQ(Text(Pass()->bonusRewardAmount), "50");
    Collect(1);
    Pass()->EnableMasterPassPanel(true, false);
    EXPECT_EQ(Text(Pass()->bonusProgressText), "120/120");
    ASSERT_TRUE(Shown(Pass()->bonusBankClaimBtn));
    ASSERT_EQ(Run("click MasterPass/bonusBankClaimBtn"), "");
    EXPECT_EQ(Key(MasterPass::kBankClaimedKey), 1) << "stored at once";
    EXPECT_FALSE(Shown(Pass()->bonusBankClaimBtn));
    // The screws are there before any time has run, so the mark and the payment cannot be parted
    // by closing the game during the flight.
    EXPECT_EQ(GameManager::GoldenScrews(), 50) << "paid with the mark";
    EXPECT_FALSE(engine::Prefs().HasPendingChanges());
    Seconds(3);
    EXPECT_EQ(GameManager::GoldenScrews(), 50);
    EXPECT_EQ(Text(Pass()->screwText), "50");
    // Later refreshes leave it claimed.
    Collect(5);
    // The total is now 125 and still past the 120 that opens the bank, so it is the stored mark
    // that keeps the button hidden.
    EXPECT_FALSE(Shown(Pass()->bonusBankClaimBtn));
    EXPECT_EQ(GameManager::GoldenScrews(), 50);
}

TEST_F(PassTest, TheSeasonEndClearsEveryClaimAndTotalAndStartsSevenDays) {
    // 500 sticks are beyond all the needs, so every tier and the bank are open. With one tier then
    // claimed, the reset has to clear both kinds of stored claim, 1 and 2.
    GameManager::SetSticks(500);
    Build(Season(kNeeds));
    Pass()->GiveFreeReward(0);
    ASSERT_TRUE(Shown(Pass()->bonusBankClaimBtn));
    Seconds(3);
    // Under a second before the end nothing happens; a second past it, the next check ends it.
    ASSERT_TRUE(engine::DeviceClock::Advance(6 * 86400 - 0.5));
    // Two and a half seconds of frames run with half a second left in the season, and it still
    // stands. The device clock decides the end, not the time the frames add up to.
    Seconds(2.5f);
    EXPECT_EQ(GameManager::Sticks(), 500);
    EXPECT_EQ(Key(MasterPass::FreeKey(0)), 2);
    ASSERT_TRUE(engine::DeviceClock::Advance(1.6));
    Seconds(1.1f);
    // This is read after the reset, so it lies slightly later than the moment the pass used. The
    // stored end is also cut to whole seconds, hence the two seconds allowed below.
    const auto resetAt = engine::DeviceClock::Now();
    for (int i = 0; i < 3; ++i) {
        // The reset writes 0 over the claims instead of removing the keys, otherwise Key would
        // answer -1.
        EXPECT_EQ(Key(MasterPass::FreeKey(i)), 0) << i;
        EXPECT_EQ(Key(MasterPass::PaidKey(i)), 0) << i;
        EXPECT_FALSE(Shown(Tier(i).freeClaimBtn)) << i;
    }
    EXPECT_EQ(GameManager::Sticks(), 0);
    EXPECT_EQ(Pass()->totalCollectedSticks, 0);
    EXPECT_EQ(Key(MasterPass::kBankClaimedKey), 0);
    // The bank left unclaimed in the old season does not pay in the new one.
    EXPECT_FALSE(Shown(Pass()->bonusBankClaimBtn));
    const auto end =
        engine::ParseLocalTime(engine::Prefs().GetString(MasterPass::masterPassStartingDateKey, ""));
    ASSERT_TRUE(end);
    const auto days7 = std::chrono::hours(24 * 7);
    EXPECT_LE(std::chrono::abs(*end - (resetAt + days7)), std::chrono::seconds(2));
    // A season that follows another lasts seven days, not the six of the first one. A moment after
    // its start, whole days and hours give 6 days 23 hours.
    EXPECT_EQ(Text(Pass()->timeLeftText), "6d23H");
}

TEST_F(PassTest, ClockJumpsBackAndThirtyDaysOnGiveOneReset) {
    Build(Season(kNeeds));
    // The stored end does not move with the clock. Three days back, the six days left become nine,
    // less a moment, which reads as 8 days 23 hours.
    ASSERT_TRUE(engine::DeviceClock::Advance(-3 * 86400));
    Seconds(2);
    EXPECT_EQ(GameManager::Sticks(), 100) << "going back does not end the season";
    EXPECT_EQ(Text(Pass()->timeLeftText), "8d23H");
    // 33 days on from there is 30 days after the start and 24 past the end. That is more than
    // three further seasons, yet they are not played through one by one: there is a single reset.
    ASSERT_TRUE(engine::DeviceClock::Advance(33 * 86400));
    Seconds(2);
    EXPECT_EQ(GameManager::Sticks(), 0);
    EXPECT_EQ(engine::LogSink::CountContaining("MasterPass: a new season ends",
                                               engine::LogLevel::Info),
              1u);
    // The new season runs; sticks earned now stay.
    Collect(10);
    // The new end must lie ahead of the moved clock, or the checks in these five seconds would end
    // the season again and take the 10 sticks.
    Seconds(5);
    EXPECT_EQ(GameManager::Sticks(), 10);
    EXPECT_EQ(engine::LogSink::CountContaining("MasterPass: a new season ends",
                                               engine::LogLevel::Info),
              1u);
}

TEST_F(PassTest, AnUnreadableEndStartsANewSeasonWithOneWarningNamingTheKey) {
    GameManager::SetSticks(80);
    // A claimed tier and a total other than 100 are stored first, so that a lost claim or a total
    // set anew would be noticed.
    engine::Prefs().SetInt(MasterPass::FreeKey(0), 2);
    engine::Prefs().SetString(MasterPass::masterPassStartingDateKey, "3/8/2026 10:00:00 AM");
    Build(Season(kNeeds));
    Seconds(2);
    // Two seconds of checks have passed and there is still one warning: the rewritten end is
    // readable, so later checks have nothing to report.
    EXPECT_EQ(engine::LogSink::CountContaining("\"MasterPassStartingDate\"",
                                               engine::LogLevel::Warning),
              1u);
    EXPECT_EQ(engine::Prefs().GetString(MasterPass::masterPassStartingDateKey, ""),
              "2026-03-07 10:00:00");
    // As a missing one: the season's sticks and claims stay.
    EXPECT_EQ(GameManager::Sticks(), 80);
    EXPECT_EQ(Key(MasterPass::FreeKey(0)), 2);
    // Found again while the pass runs: one more warning, and the end is written anew.
    engine::Prefs().SetString(MasterPass::masterPassStartingDateKey, "soon");
    // The log keeps the first warning, so the count below goes from 1 to 2 for this second find.
    Pass()->Refresh();
    Seconds(2);
    EXPECT_EQ(engine::LogSink::CountContaining("\"MasterPassStartingDate\"",
                                               engine::LogLevel::Warning),
              2u);
    EXPECT_EQ(engine::Prefs().GetString(MasterPass::masterPassStartingDateKey, ""),
              "2026-03-07 10:00:00");
    EXPECT_EQ(GameManager::Sticks(), 80);
}

TEST_F(PassTest, ATotalBeyondTheTableReachesEveryTierAndShowsTheLastFull) {
    GameManager::SetSticks(10000);
    Build(Season(kNeeds));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Shown(Tier(i).freeClaimBtn)) << i;
        EXPECT_FLOAT_EQ(Tier(i).progressBar->FillAmount(), 1.0f) << i;
    }
    // All three tiers are reached, but the level shown stops at 2, the index of the last tier, and
    // its need of 50 is used for the figure.
    EXPECT_EQ(Text(Pass()->lvlText), "2");
    EXPECT_EQ(Text(Pass()->progressText), "50/50");
    EXPECT_EQ(Pass()->GetSticksForCurrentLevel(), 50);
    EXPECT_TRUE(Shown(Pass()->bonusBankClaimBtn));
    // A collection on top: the short panel stays on the last tier, full.
    std::set<std::string> seen;
    Pass()->currentCollectedSticks = 60;
    Pass()->EnableShortStickCollectionPanal(true);
    for (int frame = 0; frame < 60 * 4; ++frame) {
        seen.insert(Text(Pass()->levelPrgressText) + " " + Text(Pass()->progressTextInGame));
        Frames(1);
    }
    // A set is enough here, since the text has to be the same on every frame: no step may leave
    // the last tier or go past 50.
    EXPECT_EQ(seen, (std::set<std::string>{"2 50/50"}));
    EXPECT_EQ(GameManager::Sticks(), 10060);
    EXPECT_TRUE(FullPanelShown()) << "its claims are still open";
}

TEST_F(PassTest, AnEmptyCollectionShowsTheTierInProgressOverItsOwnNeed) {
    GameManager::SetSticks(10);
    Build(Season(kNeeds));
    Collect(0);
    EXPECT_EQ(Text(Pass()->totalSticksText), "0");
    EXPECT_EQ(Text(Pass()->levelPrgressText), "0");
    EXPECT_EQ(Text(Pass()->progressTextInGame), "10/30");
    const float fill = Pass()->progressFillerBar->FillAmount();
    // With nothing collected, a share worked out over the collection would be 0 / 0. The fill has
    // to come from the tier instead, 10 of 30.
    EXPECT_TRUE(std::isfinite(fill));
    EXPECT_NEAR(fill, 10.0f / 30, 1e-5);
    EXPECT_EQ(GameManager::Sticks(), 10);
}

TEST_F(PassTest, ALaterCopyDestroysItselfAndTheFirstSurvivesSceneLoads) {
    game::MasterPass* first = Build(Season(kNeeds));
    {
        engine::ConstructionScope scope;
        engine::CreateObject("copy")->AddComponent<MasterPass>();
    }
    // One frame lets the copy's removal take effect before it is looked up by name.
    Frames(1);
    EXPECT_EQ(eng.Find("copy"), nullptr);
    EXPECT_EQ(Pass(), first);
    // Loading an empty scene replaces everything that belongs to the old one, so finding the same
    // pointer afterwards shows that the pass does not belong to a scene.
    eng.RegisterScene("Empty", [] {});
    ASSERT_TRUE(eng.LoadSceneNow("Empty"));
    Frames(1);
    EXPECT_EQ(Pass(), first);
}

TEST_F(PassTest, TheMenuButtonOpensThePassAtItsLevelAndShowsTheLockBelow) {
    ASSERT_EQ(game::LoadMasterPassSettings(PLANKFALL_TEST_CONTENT_DIR), "");
    const int unlock = game::MasterPassSettings()->requiredLevelTounlock;
    // The level must be above 0, as the locked case below needs a level one lower.
    ASSERT_GT(unlock, 0);
    GameManager::SetNormalLevelNumber(unlock - 1);
    Open();
    ASSERT_NE(Pass(), nullptr);
    ASSERT_EQ(Click("masterPass"), "");
    EXPECT_FALSE(FullPanelShown());
    EXPECT_TRUE(Active("masterPass/lockLabel"));

    GameManager::SetNormalLevelNumber(unlock);
    Open();
    // Back in the menu: the same pass, now serving the new menu.
    EXPECT_EQ(eng.FindObjectsOfType<MasterPass>(true).size(), 1u);
    // The first menu is gone after the second Open, so the surviving pass has to point to the new
    // one for its claims to reach the balance shown there.
    EXPECT_EQ(Pass()->mainMenuManagerRef.Get(), Menu());
    ASSERT_EQ(Click("masterPass"), "");
    EXPECT_TRUE(FullPanelShown());
    // A claim moves the menu's balance as well.
    ASSERT_EQ(Run("click MasterPass/MasterPassElements0/freeClaimBtn"), "");
    Seconds(3);
    const std::string paid = std::to_string(GameManager::GoldenScrews());
    // Without this check, a claim that paid nothing would leave both texts at 0 and the comparison
    // below would still hold.
    EXPECT_NE(paid, "0");
    EXPECT_EQ(TextOf("goldScrew"), paid);
    ASSERT_EQ(Run("click MasterPass/masterPassPanelCloseBtn"), "");
    Seconds(0.2f);  // the closing pop
    EXPECT_FALSE(FullPanelShown());
}

TEST(MasterPassContent, TheShippedSeasonRisesAndBadEntriesAreNamed) {
    std::string error;
    const auto data = engine::ReadJsonFile(
        std::filesystem::path(PLANKFALL_TEST_CONTENT_DIR) / game::kMasterPassFile, error);
    ASSERT_TRUE(data) << error;
    const auto season = game::ParseMasterPassContent(*data, "master_pass.json", error);
    ASSERT_TRUE(season) << error;
    ASSERT_GE(season->tiers.size(), 15u);
    std::set<RewardType> kinds;
    for (std::size_t i = 0; i < season->tiers.size(); ++i) {
        if (i > 0) {
            // The needs have to rise strictly from tier to tier; two equal ones fail as well.
            EXPECT_GT(season->tiers[i].sticks, season->tiers[i - 1].sticks) << i;
        }
        kinds.insert(season->tiers[i].free.rewardType);
        kinds.insert(season->tiers[i].paid.rewardType);
    }
    EXPECT_EQ(kinds, (std::set<RewardType>{RewardType::GoldScrew, RewardType::SilverTicket,
                                           RewardType::BlueTicket}));

    struct Case {
        const char* json;
        const char* error;
    };
    // Several entries are wrong in more than one place, and the message names which one is found
    // first. A negative level and an unknown entry are both reported ahead of the empty list of
    // tiers, and a bad free reward ahead of an empty paid one.
    const Case cases[] = {
        {R"({"requiredLevelTounlock": 3, "tiers": []})", "f: tiers: must be a list of 1 to 200"},
        {R"({"requiredLevelTounlock": 3, "tiers": [{"sticks": 0, "free": {}, "paid": {}}]})",
         "f: tiers[0].sticks: must be a whole number from 1 to 100000, got 0"},
        {R"({"requiredLevelTounlock": 3, "tiers": [{"sticks": 5, "paid": {}}]})",
         "f: tiers[0].free: missing"},
        {R"({"requiredLevelTounlock": 3, "tiers": [{"sticks": 5, "free": {"rewardType": "Gem",
           "rewardAmount": 1, "rewardIcon": "x"}, "paid": {}}]})",
         "f: tiers[0].free.rewardType: must be a reward type name, got \"Gem\""},
        {R"({"requiredLevelTounlock": 3, "tiers": [{"sticks": 5, "free": {"rewardType":
           "GoldScrew", "rewardAmount": 0, "rewardIcon": "x"}, "paid": {}}]})",
         "f: tiers[0].free.rewardAmount: a currency needs at least 1"},
        {R"({"requiredLevelTounlock": -1, "tiers": []})",
         "f: requiredLevelTounlock: must be a whole number from 0 to 100000, got -1"},
        {R"({"requiredLevelTounlock": 1, "tiers": [], "bank": 5})", "f: bank: unknown entry"},
    };
    for (const Case& c : cases) {
        std::string e;
        EXPECT_FALSE(game::ParseMasterPassContent(nlohmann::json::parse(c.json), "f", e)) << c.json;
        // A search that may only match at position 0 tests for a beginning, so a message may say
        // more after the text given in the case.
        EXPECT_EQ(e.rfind(c.error, 0), 0u) << e;
    }
    std::string e;
    const auto noArt = game::ParseMasterPassContent(
        nlohmann::json::parse(R"({"requiredLevelTounlock": 1, "tiers": [{"sticks": 5, "free":
            {"rewardType": "GoldScrew", "rewardAmount": 1, "rewardIcon": "nope"}, "paid":
            {"rewardType": "GoldScrew", "rewardAmount": 1, "rewardIcon": "nope"}}]})"),
        "f", e, [](const std::string& name) { return name != "nope"; });
    EXPECT_FALSE(noArt);
    // Both rewards name the missing art, but reading stops at the free one, and this time the
    // whole message is compared.
    EXPECT_EQ(e, "f: tiers[0].free.rewardIcon: no art named \"nope\"");
}

}  // namespace
