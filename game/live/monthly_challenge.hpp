#pragma once
// The monthly challenge of the main menu: a calendar of one month whose days are mini-game
// levels. Today plays for free; a past day that was missed or failed plays for one silver ticket
// or after a rewarded video; future days and other months can be looked at but not played. A
// progress bar counts the month's completed days and pays a reward once at 1, 3, 7, 15 and 25 of
// them. The feature opens from a level on; below it the menu button shows its lock label.
//
// Persisted (all through the shared challenge-day state): each day's ChallengeState under its
// day key ("2024_5_4" for the 5th of May 2024), written here and by the mini game;
// "rewardStatusOf" + the day key of (displayed month, completed count), 1 once the milestone
// check for that count of that month has run; "MonthRewardAvailable", a check is due.
//
// The displayed month and the chosen day are the statics of ChallengeDay, which the mini game
// reads. The clock is the device's local date; it is read again before anything is played, and
// while the panel is open a change of date redraws the calendar, so a day is never played for
// free after midnight has made it a past day.
//
// Sections: date helpers; scene data; steps; calendar; selection and play; progress and
// milestones.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite.hpp"
#include "game/live/challenge_day.hpp"
#include "game/profile/reward_type.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class MainMenuManager;

// --- date helpers -------------------------------------------------------------------------------

/// A day of the calendar: year, month 1-12, day of month from 1.
struct CalendarDate {
    int year = 1970;
    int month = 1;
    int day = 1;
    bool operator==(const CalendarDate&) const = default;
};

/// Today by the device's local clock.
CalendarDate LocalToday();
/// Days in the month (28 to 31).
int DaysInMonth(int year, int month);
/// Weekday of the month's first day, Sunday 0 to Saturday 6.
int FirstWeekdayOfMonth(int year, int month);
/// The month `delta` months from (year, month), as {year, month, 1}.
CalendarDate AddMonths(int year, int month, int delta);

/// The progress bar's fill for `n` completed days: five equal fifths that end at 1, 3, 7, 15
/// and 25 days.
float FillBarValue(int n);

// --- scene data ---------------------------------------------------------------------------------

/// One milestone marker on the progress bar.
struct RewardProps {
    int rewardDaysNum = 0;
    /// Shown once the milestone is reached.
    engine::Ref<engine::SceneObject> tick;
    /// Shown until then.
    engine::Ref<engine::SceneObject> rewardIcons;
};

struct RewardItems {
    RewardType rewardType = RewardType::GoldScrew;
    engine::Ref<engine::Text> txtAmount;
    int rewardAmount = 0;
};

/// One milestone's reward, in milestone order.
struct RewardPanelProps {
    int rewardDaysNum = 0;
    /// Its page of the reward popup.
    engine::Ref<engine::SceneObject> rewardObjParent;
    std::vector<RewardItems> CurrentRewards;
};

class MonthlyChallenge : public engine::Component {
  public:
    /// The completed counts that pay, in the order of `panelRewardList`.
    static constexpr int kMilestones[] = {1, 3, 7, 15, 25};

    // --- scene data ---------------------------------------------------------------------------
    int levelRequiredToUnlock = 5;
    /// The grid, row by row from Sunday (42 buttons hold any month). Each button's first child
    /// is the today marker and its second child holds the day number's text.
    std::vector<engine::Ref<engine::Button>> dayBtns;
    engine::SpritePtr completeSprite, currentSprite, normalSprite, failedSprite, disabledSprite;
    /// A frame moved over the chosen day's button (a sibling of the day buttons); hidden while
    /// no day of the month on screen is chosen.
    engine::Ref<engine::SceneObject> selectedMarker;
    engine::Ref<engine::Text> monthNameText;
    engine::Ref<engine::SceneObject> playBtn, playThroughADBtn, playThroughTicketBtn, finishedBtn;
    /// Its fill amount is the progress bar.
    engine::Ref<engine::Image> slider;
    std::vector<RewardProps> rewardDaysProps;
    std::vector<RewardPanelProps> panelRewardList;
    /// The milestone popup; its first child is the body that shrinks away on claim.
    engine::Ref<engine::SceneObject> RewardPanel;
    engine::Ref<engine::Button> rewardPanelClaimBtn;
    /// The menu's button for the challenge (its first child is the lock label) and the panel's
    /// close button.
    engine::Ref<engine::Button> questBtnMenu, questCloseBtn;
    engine::Ref<MainMenuManager> mainMenuManager;
    /// Attention mark on the menu button.
    engine::Ref<engine::SceneObject> indicator;
    /// A panel that Complete() and Fail() close.
    engine::Ref<engine::SceneObject> tempPanel;
    /// Show the month of debugYear-debugMonth-debugDay instead of today's.
    bool isDebug = false;
    int debugDay = 1, debugMonth = 1, debugYear = 2024;

    /// After a milestone reward was paid, and when a ticket is missing.
    engine::SceneEvent<> OnRewardClaim;
    engine::SceneEvent<> OnNotTicketsAvailble;

    // --- state --------------------------------------------------------------------------------
    /// Weekday of the displayed month's first day, Sunday 0.
    int firstDayOfMonth = 0;
    /// Completed days of the displayed month.
    int daysComplete = 0;
    /// NormalLevelNumber when the component became active.
    int currentLevel = 0;

    // --- steps --------------------------------------------------------------------------------
    /// Today's month, the grid, the count, today selected, the indicator and the menu button.
    void OnEnable() override;
    void OnDisable() override;
    /// While the panel is open: a new date redraws the calendar.
    void Update() override;

    // --- operations ---------------------------------------------------------------------------
    /// Shows or hides the panel; showing goes to today's month and runs the milestone check
    /// over one second.
    void EnableChallegePanel(bool con);
    bool CanPopUpIndicator() const;
    void NextMonth();
    void PreviousMonth();
    /// Chooses zero-based `day` of the displayed month and offers what it allows.
    void BtnClick(int day);
    /// Lays out and paints the grid for the displayed month.
    void UpdateDaysBtn();
    void SetBtnsDayWise();
    /// Recounts the displayed month's completed days (the argument is unused).
    void UpdateSlider(int unused = 0);
    /// Fills the bar over `sliderTime` seconds, then runs the milestone check.
    void GiveRewardIfAvailable(int sliderTime);
    /// Pays milestone `index` (0 to 4) and shows its popup.
    void EnableCurrentAvailabelRewardPanel(int index);
    static std::string GetDayID(int day) { return ChallengeDay::GetDayID(day); }
    void PlayLevel();
    void PlayThroughTicket();
    void PlayThroughAD();
    void GiveRewardAfterAd();
    /// Developer controls: store the selected day's outcome as the mini game would.
    void Complete();
    void Fail();

    /// The stored state of `day` of the displayed month.
    static ChallengeState DayState(int day);
    static void SetDayState(int day, ChallengeState state);
    /// The milestone key of `count` completed days in the displayed month.
    static std::string RewardStatusKey(int count);
    /// Integer key helpers with a default.
    static int GetInt(const std::string& key, int defaultValue);
    static void SetInt(const std::string& key, int value);

    /// The date the calendar was last drawn against.
    CalendarDate DrawnToday() const { return m_today; }

  private:
    CalendarDate Today() const;
    /// Reads the clock; when the date moved since the calendar was drawn, redraws it and
    /// returns true (the caller then stops: what the player tapped may no longer hold).
    bool RefreshIfDateChanged();
    void ShowMonth(int year, int month);
    void WriteMonthTitle();
    void RunMilestoneCheck();
    /// Ticks for the milestones `daysComplete` has reached, gifts for the others.
    void ShowMarkers();
    void ShowProgressAtOnce();
    void MarkSelected(int day);
    void ShowIndicator();
    bool IsDisplayingCurrentMonth() const;
    void OnQuestButton();

    CalendarDate m_today;
    engine::ListenerId m_questListener = 0;
    engine::ListenerId m_closeListener = 0;
    engine::ListenerId m_languageListener = 0;
};

}  // namespace game
