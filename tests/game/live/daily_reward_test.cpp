// The menu's reward calendar, whole scene headless: who may claim when (unlock level, 24 hours
// on the device clock, the clock going back, the last day, a stored date in another form), what
// a claim and the video bonus pay and report, and what the calendar shows meanwhile.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/image.hpp"
#include "game/profile/extended_prefs.hpp"
#include "tests/game/live/live_menu_fixture.hpp"

namespace {

using game::GameManager;
using live_test::LiveMenu;

class Calendar : public LiveMenu {
  protected:
    /// The player has finished `levels` levels and claimed the first `claimed` days, the last
    /// of them at `lastClaim` (none: no claim time stored).
    static void Profile(int levels, int claimed, const char* lastClaim) {
        GameManager::SetNormalLevelNumber(levels);
        for (int day = 1; day <= claimed; ++day) {
            game::ExtendedPrefs::SetInt("T" + std::to_string(day), 1);
        }
        if (lastClaim) game::SaveStoredTime("LastTimeClaim", live_test::At(lastClaim));
    }
    const game::RewardItem& Day(int index) const {
        return Daily()->rewards.at(static_cast<std::size_t>(index));
    }
    engine::SpritePtr TileSprite(int index) const {
        return Day(index).rewardUiObject->GetComponent<engine::Image>()->sprite;
    }
    bool ClaimedMark(int index) const {
        return Day(index).rewardUiObject->GetTransform().GetChild(2)->Owner()->ActiveSelf();
    }
    /// "LastTimeClaim" holds `expected` in the fixed form, give or take the seconds the device
    /// clock ran on while the test went.
    static testing::AssertionResult ClaimStoredAt(const char* expected) {
        const std::string stored = game::ExtendedPrefs::GetString("LastTimeClaim");
        const auto t = engine::ParseLocalTime(stored);
        if (!t) return testing::AssertionFailure() << "stored \"" << stored << "\"";
        const auto off = std::chrono::abs(*t - live_test::At(expected));
        if (off > std::chrono::seconds(5)) {
            return testing::AssertionFailure() << "stored " << stored << ", not " << expected;
        }
        return testing::AssertionSuccess();
    }
    bool Due() const { return Daily()->isRewardAvailable && Daily()->claimBtn->interactable; }
    /// Opens the calendar from the menu and presses the claim button as a finger would.
    void ClaimFromMenu() {
        ASSERT_EQ(Click("dailyReward"), "");
        ASSERT_TRUE(On("DailyReward/calendar"));
        ASSERT_EQ(Run("click DailyReward/claimBtn"), "");
    }
};

TEST_F(Calendar, AFreshInstallAtTheUnlockLevelClaimsDayOneForTwiceItsTile) {
    Profile(2, 0, nullptr);
    Open();
    EXPECT_TRUE(On("MainMenuManager/dailyReward/indicator"));
    EXPECT_TRUE(Due());
    EXPECT_EQ(Daily()->currentRewardDay, 0);
    EXPECT_EQ(TileSprite(0), Daily()->currentDay);
    EXPECT_EQ(Day(0).dayNameText->text, "Day 01");
    EXPECT_EQ(Day(6).dayNameText->text, "Day 07");
    EXPECT_EQ(Day(0).rewardsCount.at(0).rewardAmountText->text, "x5");
    EXPECT_EQ(Daily()->bonusRwrdCountText->text, "x1");
    EXPECT_TRUE(Daily()->bonusRwrdCountText->Owner()->ActiveSelf());

    ClaimFromMenu();
    EXPECT_FALSE(On("MainMenuManager/dailyReward/indicator"));
    EXPECT_EQ(GameManager::GoldenScrews(), 10);
    EXPECT_EQ(TextOf("goldScrew"), "10") << "the menu's balance follows the claim";
    EXPECT_EQ(game::ExtendedPrefs::GetInt("T1"), 1);
    EXPECT_TRUE(ClaimStoredAt(kNow));
    // The rewards, the day's mark and the claim time reached the save together.
    EXPECT_FALSE(engine::Prefs().HasPendingChanges());
    EXPECT_EQ(TileSprite(0), Daily()->ClaimDay);
    EXPECT_TRUE(ClaimedMark(0));
    EXPECT_EQ(Day(0).dayNameText->text, "Claimed");
    EXPECT_FALSE(Due());
    EXPECT_TRUE(On("DailyReward/bonusBtn"));

    // The greyed button keeps its listener; pressing it by any path pays nothing more.
    Daily()->claimBtn->onClick.Invoke();
    Daily()->OnClaimReward();
    EXPECT_EQ(GameManager::GoldenScrews(), 10);
    Seconds(1);
    EXPECT_EQ(Sent("daily_rwd_claim_on_1"), 1u);
}

TEST_F(Calendar, TheNextDayIsDueAWholeDayAfterTheLastClaimAndNeverOnAClockSetBack) {
    struct Case {
        const char* now;
        bool due;
    };
    const Case cases[] = {
        {"2026-03-11 11:59:00", false},  // 23 h 59 min
        {"2026-03-11 11:59:55", false},
        {"2026-03-11 12:00:00", true},  // 24 h
        {"2026-03-20 08:00:00", true},
        {"2026-03-10 11:00:00", false},  // the clock went back an hour
        {"2025-01-01 00:00:00", false},  // ... or a year
        {"1970-01-01 00:00:00", false},
    };
    for (const Case& c : cases) {
        engine::Prefs().DeleteAll();
        Profile(5, 1, kNow);
        OpenAt(c.now);
        EXPECT_EQ(Due(), c.due) << c.now;
        EXPECT_EQ(On("MainMenuManager/dailyReward/indicator"), c.due) << c.now;
        // The first unclaimed day is the one offered, whatever the date.
        EXPECT_EQ(Daily()->currentRewardDay, 1) << c.now;
        EXPECT_EQ(TileSprite(1), Daily()->currentDay) << c.now;
        Daily()->claimBtn->onClick.Invoke();
        EXPECT_EQ(GameManager::SilverCards(), c.due ? 2 : 0) << c.now;
        EXPECT_EQ(game::ExtendedPrefs::GetInt("T2"), c.due ? 1 : 0) << c.now;
    }
}

TEST_F(Calendar, AClaimThenAClockSetBackThenForwardPaysEachDayOnce) {
    Profile(5, 0, nullptr);
    Open();
    ClaimFromMenu();
    ASSERT_EQ(GameManager::GoldenScrews(), 10);
    // Back two days: the claim time lies in the future; nothing is due, nothing breaks.
    OpenAt("2026-03-08 12:00:00");
    EXPECT_FALSE(Due());
    Daily()->claimBtn->onClick.Invoke();
    // Forward past the claim: day 2, once.
    OpenAt("2026-03-11 12:00:00");
    ClaimFromMenu();
    OpenAt("2026-03-11 18:00:00");
    EXPECT_FALSE(Due());
    EXPECT_EQ(GameManager::GoldenScrews(), 10);
    EXPECT_EQ(GameManager::SilverCards(), 2);
    EXPECT_TRUE(ClaimStoredAt("2026-03-11 12:00:00"));
}

TEST_F(Calendar, AStoredClaimTimeThatDoesNotReadCountsAsNoneWithOneWarning) {
    // The form another device language would have written, a date that does not exist, garbage.
    for (const char* stored :
         {"3/10/2026 12:00:00 PM", "10.03.2026 12:00:00", "2026-02-30 12:00:00", "garbage", ""}) {
        engine::Prefs().DeleteAll();
        engine::LogSink::Clear();
        Profile(5, 1, nullptr);
        game::ExtendedPrefs::SetString("LastTimeClaim", stored);
        Open();
        EXPECT_TRUE(Due()) << stored;
        EXPECT_EQ(Daily()->currentRewardDay, 1) << stored;
        std::size_t warnings = 0;
        for (const auto& line : engine::LogSink::Lines()) {
            warnings += line.level == engine::LogLevel::Warning &&
                        line.text.find("\"LastTimeClaim\"") != std::string::npos;
        }
        EXPECT_EQ(warnings, 1u) << stored;
        // Claiming day 2 replaces the entry with the fixed form.
        Daily()->claimBtn->onClick.Invoke();
        EXPECT_TRUE(ClaimStoredAt(kNow)) << stored;
        EXPECT_EQ(GameManager::SilverCards(), 2) << stored;
    }
}

TEST_F(Calendar, AfterTheLastDayNothingIsEverDueAgain) {
    for (const char* lastClaim : {"2020-01-01 00:00:00", static_cast<const char*>(nullptr)}) {
        engine::Prefs().DeleteAll();
        Profile(40, 7, lastClaim);
        OpenAt("2030-06-01 09:00:00");
        EXPECT_FALSE(Due());
        EXPECT_FALSE(On("MainMenuManager/dailyReward/indicator"));
        EXPECT_EQ(Daily()->rewardsClaimed, 7);
        for (int day = 0; day < 7; ++day) {
            EXPECT_TRUE(ClaimedMark(day)) << day;
            EXPECT_EQ(TileSprite(day), Daily()->ClaimDay) << day;
        }
        EXPECT_FALSE(Daily()->bonusRwrdImage->Owner()->ActiveSelf());
        EXPECT_FALSE(Daily()->bonusRwrdCountText->Owner()->ActiveSelf());
        Daily()->claimBtn->onClick.Invoke();
        Daily()->OnClaimReward();
        EXPECT_EQ(GameManager::GoldenScrews(), 0);
        EXPECT_EQ(GameManager::SilverCards(), 0);
        EXPECT_EQ(GameManager::BlueCards(), 0);
    }
}

TEST_F(Calendar, EachClaimAndItsVideoBonusAreReportedWithTheDayNumberAndPayOnce) {
    AllowVideos();
    struct Case {
        int day;  // one-based
        int bonusScrews;
    };
    for (const Case c : {Case{2, 6}, Case{3, 8}}) {
        engine::Prefs().DeleteAll();
        Profile(5, c.day - 1, "2026-03-01 10:00:00");
        Open();
        ClaimFromMenu();
        ASSERT_EQ(Run("click DailyReward/bonusBtn"), "") << c.day;
        ASSERT_EQ(videos.shown, 1) << c.day;
        // Nothing until the video has earned its reward.
        EXPECT_FALSE(On("DailyReward/rewardPanel"));
        videos.Finish();
        EXPECT_TRUE(On("DailyReward/rewardPanel"));
        Seconds(0.2f);  // the closing pop
        EXPECT_FALSE(On("DailyReward/calendar"));
        EXPECT_FALSE(On("DailyReward/bonusBtn"));
        EXPECT_EQ(TextAt("DailyReward/rewardTxt"), "X" + std::to_string(c.bonusScrews));
        ASSERT_EQ(Run("click DailyReward/rewardClaimBtn"), "") << c.day;
        // A second press while the popup shrinks away, and a second reward call, pay nothing.
        Daily()->rewardClaimBtn->onClick.Invoke();
        Daily()->BonusReward();
        EXPECT_EQ(GameManager::GoldenScrews(), c.bonusScrews) << c.day;
        EXPECT_EQ(TextOf("goldScrew"), std::to_string(c.bonusScrews));
        Seconds(1);
        EXPECT_FALSE(On("DailyReward/rewardPanel"));
        const std::string claim = "daily_rwd_claim_on_" + std::to_string(c.day);
        const std::string extra = "daily_rwd_extra_claim_on_" + std::to_string(c.day);
        EXPECT_EQ(Sent(claim), 1u);
        EXPECT_EQ(Sent(extra), 1u);
        EXPECT_TRUE(SentAsNameParameterAndValue(claim));
        EXPECT_TRUE(SentAsNameParameterAndValue(extra));
        videos.shown = 0;
    }
}

TEST_F(Calendar, WithoutAVideoTheBonusButtonOnlyPlaysItsSound) {
    AllowVideos();
    videos.ready = false;
    Profile(5, 0, nullptr);
    Open();
    ClaimFromMenu();
    audio.mixer.ClearHistory();
    ASSERT_EQ(Run("click DailyReward/bonusBtn"), "");
    EXPECT_EQ(menu_test::Starts(audio.mixer, "Menu/RewardNotAvaialble"), 1);
    EXPECT_EQ(videos.shown, 0);
    EXPECT_FALSE(On("DailyReward/rewardPanel"));
    EXPECT_TRUE(On("DailyReward/bonusBtn"));
}

TEST_F(Calendar, BelowTheUnlockLevelTheButtonShowsItsLockLabelAndNoPanel) {
    Profile(1, 0, nullptr);
    Open();
    EXPECT_FALSE(On("MainMenuManager/dailyReward/indicator"));
    ASSERT_EQ(Click("dailyReward"), "");
    EXPECT_TRUE(On("MainMenuManager/dailyReward/lockLabel"));
    EXPECT_EQ(TextOf("dailyReward/lockLabel/text"), "Unlocks after level 2");
    EXPECT_FALSE(On("DailyReward/calendar"));
    // The button still plays its own sound beside the calendar's listener.
    audio.mixer.ClearHistory();
    ASSERT_EQ(Click("dailyReward"), "");
    EXPECT_EQ(menu_test::Starts(audio.mixer, "Menu/DailyRewardBtn"), 1);
}

}  // namespace
