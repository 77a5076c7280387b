// The monthly challenge in the whole menu scene: the calendar of each month length and weekday
// offset, today's free play, paid past days, browsing, the milestone rewards, and the device
// clock moving under an open panel. The mini game's side is played through the store, as the
// mini game writes it: 1 for a won day, 2 for a lost one, and the reward flag after a win.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/local_time.hpp"
#include "engine/device/device_clock.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/live/monthly_challenge.hpp"
#include "game/profile/game_manager.hpp"
#include "tests/game/menu/main_menu_fixture.hpp"

namespace {

using game::ChallengeDay;
using game::ChallengeState;
using game::MonthlyChallenge;

// Weekdays count from Sunday as 0, months from 1. The years 2100 and 2000 cover both sides of the
// century rule: a century is a leap year only when 400 divides it.
TEST(ChallengeCalendar, MonthLengthsAndFirstWeekdays) {
    struct Case {
        int year, month, days, firstWeekday;
    };
    const Case cases[] = {
        {2024, 5, 31, 3},                                       // starts on a Wednesday
        {2023, 2, 28, 3},  {2024, 2, 29, 4}, {2100, 2, 28, 1},  // not a leap year
        {2000, 2, 29, 2},  {2024, 4, 30, 1}, {2024, 9, 30, 0},  // starts on a Sunday
        {2024, 6, 30, 6},  // starts on a Saturday: the 30th is the 36th button
        {2026, 12, 31, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
        EXPECT_EQ(game::FirstWeekdayOfMonth(c.year, c.month), c.firstWeekday)
            << c.year << "-" << c.month;
    }
    EXPECT_EQ(game::AddMonths(2024, 12, 1), (game::CalendarDate{2025, 1, 1}));
    EXPECT_EQ(game::AddMonths(2024, 1, -1), (game::CalendarDate{2023, 12, 1}));
    // The result is the first day of the target month. 17 months back from May 2024 is 5 to
    // December 2023 and 12 more to December 2022, so the year has to be carried more than once.
    EXPECT_EQ(game::AddMonths(2024, 5, -17), (game::CalendarDate{2022, 12, 1}));
}

TEST(ChallengeCalendar, BarFillsFiveEqualSegmentsEndingAtTheMilestones) {
    // The segments end at 1, 3, 7, 15 and 25 days, each worth 0.2, and the bar is even within a
    // segment. 5 days are halfway from 3 to 7, so 0.4 + 0.1 = 0.5. Below 0 and above 25 the value
    // is held at 0 and 1.
    const std::pair<int, float> cases[] = {{-2, 0},    {0, 0},     {1, 0.2f},  {2, 0.3f},
                                           {3, 0.4f},  {5, 0.5f},  {7, 0.6f},  {11, 0.7f},
                                           {15, 0.8f}, {20, 0.9f}, {25, 1.0f}, {31, 1.0f}};
    for (const auto& [n, value] : cases) EXPECT_NEAR(game::FillBarValue(n), value, 1e-5f) << n;
}

class Challenge : public menu_test::MainMenu {
  protected:
    void SetUp() override {
        menu_test::MainMenu::SetUp();
        // Level 5 is the first at which the menu button opens the challenge, so the tests start
        // unlocked. The lock test sets 4 instead.
        game::GameManager::SetNormalLevelNumber(5);
    }
    void TearDown() override {
        // The clock is shared by the whole test program, so the moment set by one test must not
        // reach the next.
        engine::DeviceClock::Reset();
        menu_test::MainMenu::TearDown();
    }
    // The function returns nothing because ASSERT_TRUE leaves through a plain return. A text that
    // cannot be read stops here and is not dereferenced.
    static void SetClock(const char* text) {
        auto t = engine::ParseLocalTime(text);
        ASSERT_TRUE(t) << text;
        engine::DeviceClock::Set(*t);
    }
    /// The menu at `now`, with the challenge panel opened from the menu button.
    void OpenAt(const char* now) {
        // The clock comes before the menu, which draws its calendar for the current day while it
        // is being opened.
        SetClock(now);
        Open();
        ASSERT_EQ(Click("dailyQuest"), "");
        ASSERT_TRUE(PanelOpen());
    }
    // The component is looked up anew on each call. Tests open the menu more than once, and a kept
    // pointer would outlive the menu it came from.
    MonthlyChallenge* C() const { return eng.FindObjectOfType<MonthlyChallenge>(); }
    bool PanelOpen() const { return Shown("challengePanel"); }
    bool Shown(const std::string& name) const {
        engine::SceneObject* o = eng.Find("MonthlyChallenge/" + name);
        return o && o->ActiveInHierarchy();
    }
    // The index is that of the button in the grid, not the day of the month: day d, counted from
    // 0, sits at the month's first weekday plus d.
    engine::Button* Day(int button) const {
        return C()->dayBtns.at(static_cast<std::size_t>(button)).Get();
    }
    std::string DayNumber(int button) const {
        return Day(button)->Owner()->GetComponentInChildren<engine::Text>(true)->text;
    }
    engine::SpritePtr Look(int button) const {
        return Day(button)->GetComponent<engine::Image>()->sprite;
    }
    std::string ClickChallenge(const std::string& name) {
        return Run("click MonthlyChallenge/" + name);
    }
    /// The four buttons under the calendar that are showing, as "play,ad,ticket,finished" flags.
    std::string Actions() const {
        // The order of the names fixes the flags: 1000 is the free play, 0110 the choice between
        // ad and ticket, 0001 a finished day and 0000 nothing to do.
        std::string s;
        for (const char* b :
             {"playBtn", "playThroughADBtn", "playThroughTicketBtn", "finishedBtn"}) {
            s += Shown(b) ? "1" : "0";
        }
        return s;
    }
    /// What the mini game stores when a day is played out.
    static void Played(int year, int month, int zeroBasedDay, ChallengeState outcome) {
        // The day in the key counts from 0 but the month from 1, so the 4th of May 2024 is stored
        // as 2024_5_3.
        game::GameManager::SetValue(ChallengeDay::DayKey(year, month, zeroBasedDay),
                                    static_cast<int>(outcome));
        if (outcome == ChallengeState::Completed) ChallengeDay::SetMonthlyuRewardAvailable(true);
    }
    // The answer -1 tells a day that has no entry from one stored with a state.
    static int Stored(const std::string& key) { return engine::Prefs().GetInt(key, -1); }
};

TEST_F(Challenge, EveryMonthLengthFillsTheGridFromItsFirstWeekday) {
    struct Case {
        const char* now;
        int offset, days;
    };
    const Case cases[] = {{"2024-05-05 10:00:00", 3, 31},
                          {"2023-02-10 10:00:00", 3, 28},
                          {"2024-02-10 10:00:00", 4, 29},
                          {"2024-06-10 10:00:00", 6, 30},
                          {"2024-09-10 10:00:00", 0, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        SetClock(c.now);
        Open();
        EXPECT_EQ(C()->firstDayOfMonth, c.offset);
        // The grid has six weeks of seven buttons, enough for the longest case here: June 2024
        // starts at 6 and its 30 days end at button 35.
        for (int b = 0; b < 42; ++b) {
            const float scale = Day(b)->GetTransform().LocalScale().x;
            const bool inMonth = b >= c.offset && b < c.offset + c.days;
            // Places before the 1st are blanked by a scale of 0. Places after the last day keep
            // the scale 1 and are switched off instead, which the check below covers.
            EXPECT_EQ(scale, b < c.offset ? 0.0f : 1.0f) << b;
            if (b >= c.offset) {
                EXPECT_EQ(Day(b)->Owner()->ActiveSelf(), inMonth) << b;
            }
        }
        EXPECT_EQ(DayNumber(c.offset), "1");
        EXPECT_EQ(DayNumber(c.offset + c.days - 1), std::to_string(c.days));
    }
}

TEST_F(Challenge, TodayUnplayedOffersOnlyTheFreePlayAndStartsThatDay) {
    OpenAt("2024-05-05 10:00:00");
    // Three places are blank before Wednesday the 1st, and the 5th is day 4 counted from 0, so
    // today is button 7.
    const int today = 3 + 4;
    EXPECT_EQ(Look(today), C()->currentSprite);
    EXPECT_TRUE(Shown("dayBtns/7/todayMarker"));
    EXPECT_FALSE(Shown("dayBtns/6/todayMarker"));
    EXPECT_EQ(Look(today - 1), C()->normalSprite);
    EXPECT_FALSE(Day(today + 1)->interactable);
    EXPECT_EQ(Look(today + 1), C()->disabledSprite);
    EXPECT_EQ(Actions(), "1000");
    EXPECT_EQ(C()->monthNameText->text, "May 2024");

    ASSERT_EQ(ClickChallenge("playBtn"), "");
    // The change of scene takes effect in the next frame, not within the click.
    Frames(1);
    EXPECT_EQ(eng.ActiveSceneName(), "MiniGame");
    EXPECT_EQ(ChallengeDay::selectedDay, 4);
    EXPECT_EQ(ChallengeDay::GetDayID(ChallengeDay::selectedDay), "2024_5_4");
    // Nothing is stored for a free play before the day is played out.
    EXPECT_EQ(Stored("2024_5_4"), -1);
}

TEST_F(Challenge, APastDayCostsOneTicketAndWithNoneOpensTheStoreAndChangesNothing) {
    OpenAt("2024-05-05 10:00:00");
    int missing = 0;
    // The listener counts how often the panel reports missing tickets, which has to happen once
    // for the one refused try.
    C()->OnNotTicketsAvailble.AddListener([&missing] { ++missing; });
    ASSERT_EQ(ClickChallenge("dayBtns/6"), "");  // yesterday, the 4th
    EXPECT_EQ(Actions(), "0110");
    ASSERT_EQ(ClickChallenge("playThroughTicketBtn"), "");
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(game::GameManager::SilverCards(), 0);
    // The refused try must leave no entry for the day, or it would count as paid on the next
    // visit.
    EXPECT_EQ(Stored("2024_5_3"), -1);
    EXPECT_TRUE(Active("currencyStore"));
    // A scene change would show after a frame, so one is run before checking that the menu is
    // still there.
    Frames(1);
    EXPECT_EQ(eng.ActiveSceneName(), "MainMenu");

    game::GameManager::SetSilverCards(2);
    OpenAt("2024-05-05 10:00:00");
    ASSERT_EQ(ClickChallenge("dayBtns/6"), "");
    ASSERT_EQ(ClickChallenge("playThroughTicketBtn"), "");
    EXPECT_EQ(game::GameManager::SilverCards(), 1);
    // The paid day is stored as unlocked before the mini game has loaded, so leaving at this point
    // does not lose the ticket's worth.
    EXPECT_EQ(Stored("2024_5_3"), static_cast<int>(ChallengeState::Unlocked));
    EXPECT_EQ(ChallengeDay::selectedDay, 3);
    Frames(1);
    EXPECT_EQ(eng.ActiveSceneName(), "MiniGame");
}

TEST_F(Challenge, APaidDayChosenFirstPlaysWithoutAnotherTicketAndAFailedDayIsPaidAgain) {
    // The outcomes are stored before the menu opens, because the calendar reads them as it is
    // drawn. Days 0, 1 and 2 sit at buttons 3, 4 and 5.
    Played(2024, 5, 1, ChallengeState::Unlocked);
    Played(2024, 5, 2, ChallengeState::Failed);
    Played(2024, 5, 0, ChallengeState::Completed);
    game::GameManager::SetSilverCards(1);
    OpenAt("2024-05-05 10:00:00");
    EXPECT_EQ(Look(3), C()->completeSprite);
    // A paid day looks like an ordinary past day; the difference shows in the buttons offered when
    // it is chosen.
    EXPECT_EQ(Look(4), C()->normalSprite);
    EXPECT_EQ(Look(5), C()->failedSprite);

    ASSERT_EQ(ClickChallenge("dayBtns/3"), "");
    EXPECT_EQ(Actions(), "0001");
    ASSERT_EQ(ClickChallenge("dayBtns/5"), "");
    // A lost day has used up its payment, so it offers ad and ticket again, while the paid but
    // unplayed day at button 4 offers the plain play.
    EXPECT_EQ(Actions(), "0110");
    // The chosen day is framed.
    ASSERT_TRUE(Shown("selectedMarker"));
    EXPECT_EQ(C()->selectedMarker->GetComponent<engine::RectTransform>()->AnchoredPosition(),
              Day(5)->GetComponent<engine::RectTransform>()->AnchoredPosition());
    ASSERT_EQ(ClickChallenge("dayBtns/4"), "");
    EXPECT_EQ(Actions(), "1000");
    ASSERT_EQ(ClickChallenge("playBtn"), "");
    Frames(1);
    EXPECT_EQ(eng.ActiveSceneName(), "MiniGame");
    EXPECT_EQ(ChallengeDay::selectedDay, 1);
    // The only ticket is still there, so the paid day was not charged a second time.
    EXPECT_EQ(game::GameManager::SilverCards(), 1);
}

TEST_F(Challenge, TheNextMonthIsAllDisabledAndCountsOnlyItsOwnDays) {
    // May has three completed days, June two completed and one failed. The different counts show
    // which month a figure was taken from.
    for (int d : {0, 1, 2}) Played(2024, 5, d, ChallengeState::Completed);
    for (int d : {0, 9}) Played(2024, 6, d, ChallengeState::Completed);
    Played(2024, 6, 3, ChallengeState::Failed);
    OpenAt("2024-05-05 10:00:00");
    EXPECT_EQ(C()->daysComplete, 3);

    ASSERT_EQ(ClickChallenge("nextMonthBtn"), "");
    EXPECT_EQ(C()->monthNameText->text, "June 2024");
    // The failed day in June does not count, and May's three are left out.
    EXPECT_EQ(C()->daysComplete, 2);
    EXPECT_NEAR(C()->slider->FillAmount(), game::FillBarValue(2), 1e-5f);
    EXPECT_TRUE(Shown("milestone1/tick"));
    EXPECT_FALSE(Shown("milestone3/tick"));
    EXPECT_EQ(C()->firstDayOfMonth, 6);
    // June's 30 days fill buttons 6 to 35. Days already completed or failed get the disabled look
    // as well, since the whole month lies ahead of today.
    for (int b = 6; b < 36; ++b) {
        EXPECT_FALSE(Day(b)->interactable) << b;
        EXPECT_EQ(Look(b), C()->disabledSprite) << b;
    }
    EXPECT_EQ(Actions(), "0000");
    EXPECT_FALSE(Shown("selectedMarker"));
    // A click that works answers with an empty text, so any other answer means it was turned down.
    EXPECT_NE(ClickChallenge("dayBtns/6"), "");  // refused: not interactable

    ASSERT_EQ(ClickChallenge("previousMonthBtn"), "");
    ASSERT_EQ(ClickChallenge("previousMonthBtn"), "");
    EXPECT_EQ(C()->monthNameText->text, "April 2024");
    EXPECT_EQ(C()->daysComplete, 0);
    // Closed and opened again, the panel is back on today's month with today chosen.
    ASSERT_EQ(ClickChallenge("questCloseBtn"), "");
    Seconds(0.2f);  // the closing pop
    EXPECT_FALSE(PanelOpen());
    // Opening the panel again puts the month back to today's, whatever was browsed before it was
    // closed.
    ASSERT_EQ(Click("dailyQuest"), "");
    EXPECT_EQ(C()->monthNameText->text, "May 2024");
    EXPECT_EQ(Actions(), "1000");
}

TEST_F(Challenge, TheThirdCompletedDayPaysItsMilestoneOnceWhenThePanelOpens) {
    Played(2024, 5, 0, ChallengeState::Completed);
    OpenAt("2024-05-05 10:00:00");
    Seconds(1.2f);
    // The first completed day is a milestone of its own and pays 10 screws a little after the
    // panel opens.
    EXPECT_EQ(game::GameManager::GoldenScrews(), 10);
    EXPECT_TRUE(Shown("RewardPanel"));
    ASSERT_EQ(ClickChallenge("rewardPanelClaimBtn"), "");
    Seconds(0.7f);
    EXPECT_FALSE(Shown("RewardPanel"));

    // Two more wins make three completed days. They need not be in a row, as the 3rd of May is
    // left out.
    Played(2024, 5, 1, ChallengeState::Completed);
    Played(2024, 5, 3, ChallengeState::Completed);
    EXPECT_TRUE(ChallengeDay::IsMonthlyuRewardAvailable());
    OpenAt("2024-05-05 10:00:00");
    EXPECT_TRUE(Active("dailyQuest/indicator"));
    Seconds(1.2f);
    // The third day adds 15 to the 10 already paid. Paying the first milestone again would give
    // 35.
    EXPECT_EQ(game::GameManager::GoldenScrews(), 25);
    EXPECT_EQ(game::GameManager::SilverCards(), 1);
    EXPECT_EQ(Stored("rewardStatusOf2024_5_3"), 1);
    // Paying the reward takes back the flag that the win had set, and the menu button's indicator
    // goes out with it.
    EXPECT_FALSE(ChallengeDay::IsMonthlyuRewardAvailable());
    EXPECT_FALSE(Active("dailyQuest/indicator"));
    EXPECT_TRUE(Shown("RewardPanel/body/reward1"));
    EXPECT_FALSE(Shown("RewardPanel/body/reward0"));
    EXPECT_EQ(TextOf("goldScrew"), "25");
    EXPECT_EQ(engine::LogSink::CountOf("Give 15 gold Screws and 1 grey ticket"), 1);
    EXPECT_TRUE(Shown("milestone3/tick"));
    EXPECT_FALSE(Shown("milestone3/rewardIcons"));
    EXPECT_FALSE(Shown("milestone7/tick"));

    // Opened again, in this visit and the next: nothing more.
    ASSERT_EQ(ClickChallenge("rewardPanelClaimBtn"), "");
    Seconds(0.6f);
    ASSERT_EQ(ClickChallenge("questCloseBtn"), "");
    ASSERT_EQ(Click("dailyQuest"), "");
    Seconds(1.2f);
    // The menu is built anew here, so what has been paid can only be known from the store. The
    // balances and the log count both have to stay as they were.
    OpenAt("2024-05-05 10:00:00");
    Seconds(1.2f);
    EXPECT_EQ(game::GameManager::GoldenScrews(), 25);
    EXPECT_EQ(game::GameManager::SilverCards(), 1);
    EXPECT_EQ(engine::LogSink::CountOf("Give 15 gold Screws and 1 grey ticket"), 1);
}

TEST_F(Challenge, BelowTheUnlockLevelTheButtonShowsItsLockLabelAndOpensNothing) {
    // Level 4 is the last locked level, one below the 5 named in the label.
    game::GameManager::SetNormalLevelNumber(4);
    SetClock("2024-05-05 10:00:00");
    Open();
    EXPECT_FALSE(Active("dailyQuest/indicator"));
    ASSERT_EQ(Click("dailyQuest"), "");
    EXPECT_FALSE(PanelOpen());
    EXPECT_TRUE(Active("dailyQuest/lockLabel"));
    EXPECT_EQ(TextOf("dailyQuest/lockLabel/text"), "Unlocks after level 5");
}

TEST_F(Challenge, MidnightUnderTheOpenPanelMakesTodayAPastDay) {
    OpenAt("2024-05-05 23:59:59");
    EXPECT_EQ(Actions(), "1000");
    // The tap lands in the first frame of the new day, before the panel has seen the change:
    // the 5th is not a free play any more.
    ASSERT_TRUE(engine::DeviceClock::Advance(2));
    // The button's event is raised directly, so no frame runs between the clock's move and the
    // press. The panel still shows the 5th as today at that moment and has to check the date
    // itself.
    C()->playBtn->GetComponent<engine::Button>()->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(eng.ActiveSceneName(), "MainMenu");
    // The press is turned into a move to the new day: the 6th, stored as 5, is now chosen, and the
    // mini game has not started.
    EXPECT_EQ(ChallengeDay::selectedDay, 5);
    EXPECT_EQ(Look(3 + 5), C()->currentSprite);
    EXPECT_EQ(Look(3 + 4), C()->normalSprite);
    ASSERT_EQ(ClickChallenge("dayBtns/7"), "");
    EXPECT_EQ(Actions(), "0110");

    // The last night of the month: the calendar moves on to the new month by itself.
    OpenAt("2024-05-31 23:59:58");
    // Three seconds take the clock to one second past midnight on the 1st of June.
    ASSERT_TRUE(engine::DeviceClock::Advance(3));
    Frames(2);
    EXPECT_EQ(C()->monthNameText->text, "June 2024");
    EXPECT_EQ(ChallengeDay::displayedMonth, 6);
    EXPECT_EQ(ChallengeDay::selectedDay, 0);
    // June starts on a Saturday, so its 1st is button 6, while the chosen day goes back to 0.
    EXPECT_EQ(Look(6), C()->currentSprite);
    EXPECT_EQ(Actions(), "1000");
}

TEST_F(Challenge, TheClockSetBackAMonthAndForwardAgainPaysNothingTwice) {
    Played(2024, 6, 0, ChallengeState::Completed);
    OpenAt("2024-06-10 12:00:00");
    Seconds(1.2f);
    EXPECT_EQ(game::GameManager::GoldenScrews(), 10);
    ASSERT_EQ(ClickChallenge("rewardPanelClaimBtn"), "");

    // Under the open panel, then on the next visits.
    SetClock("2024-05-10 12:00:00");
    // No button is pressed: the panel notices by itself that the clock has moved, this time to an
    // earlier month.
    Frames(2);
    EXPECT_EQ(C()->monthNameText->text, "May 2024");
    // May has no completed days of its own, so June's win must not show up in its count or its
    // bar.
    EXPECT_EQ(C()->daysComplete, 0);
    EXPECT_EQ(Actions(), "1000");
    OpenAt("2024-05-10 12:00:00");
    Seconds(1.2f);
    OpenAt("2024-06-10 12:00:00");
    Seconds(1.2f);
    // June's count is read from the store again after the way back, and the completed day is still
    // in it. Its milestone is already paid, so the balance stays at 10.
    EXPECT_EQ(C()->daysComplete, 1);
    EXPECT_EQ(game::GameManager::GoldenScrews(), 10);
    EXPECT_EQ(engine::LogSink::CountOf("Give 10 gold Screws"), 1);
    // June's completed day stays completed and cannot be bought again from May's side.
    EXPECT_EQ(Stored("2024_6_0"), static_cast<int>(ChallengeState::Completed));
}

}  // namespace
