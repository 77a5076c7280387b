#pragma once
// The daily reward calendar of the main menu: a fixed run of reward days claimed one at a time,
// in order, each at least 24 hours of the device's local clock after the one before. A claim
// grants twice the amounts shown on the day's tile; after it the player may watch a rewarded
// video for the day's bonus (twice the bonus amount), once per menu visit. The calendar runs
// once: when every day is claimed nothing becomes available again. Below `levelUnlockCount`
// the menu button shows its lock label instead of the panel.
//
// Persisted: "LastTimeClaim", the time of the last claim in the shared fixed date form (an
// unreadable entry counts as no claim yet), and one flag per day under its `dayName` (1 once
// claimed, never set back). Availability is decided once, when the menu starts.
//
// Section index: start-up and availability; drawing the tiles; claim and grant; video bonus.

#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite.hpp"
#include "game/live/reward_item.hpp"
#include "game/profile/stored_time.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class DailyReward : public engine::Component {
  public:
    static constexpr const char* kLastTimeClaimKey = "LastTimeClaim";

    // --- scene data ---------------------------------------------------------------------------
    /// The days, in order.
    std::vector<RewardItem> rewards;
    engine::Ref<engine::Button> claimBtn;
    engine::Ref<engine::Button> bonusBtn;
    engine::Ref<engine::Button> closeBtn;
    /// The menu button; its first child is the lock label.
    engine::Ref<engine::Button> dailyRwrdBtn;
    engine::Ref<engine::Text> UnlockingText;
    /// The attention mark on the menu button.
    engine::Ref<engine::SceneObject> indicator;
    /// Tile pictures of the day to claim and of a claimed day.
    engine::SpritePtr currentDay;
    engine::SpritePtr ClaimDay;
    /// The bonus preview on the calendar.
    engine::Ref<engine::Image> bonusRwrdImage;
    engine::Ref<engine::Text> bonusRwrdCountText;
    /// The bonus popup; its first child is the popup body.
    engine::Ref<engine::SceneObject> rewardPanel;
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Text> rewardTxt;
    engine::Ref<engine::Button> rewardClaimBtn;
    /// Fired after each claim and each bonus grant.
    engine::SceneEvent<> OnRewardClaim;
    /// The player's level (of NormalLevelNumber) from which the calendar opens.
    int levelUnlockCount = 0;
    /// Shows `debugBtn`, which makes the next day claimable at once (a developer aid).
    bool isDebug = false;
    engine::Ref<engine::Button> debugBtn;

    // --- run-time values ----------------------------------------------------------------------
    /// The last claim as stored; none when there was none or it could not be read.
    std::optional<StoredTimePoint> lastRewardClaimTime;
    int rewardsClaimed = 0;
    /// The day the claim button claims: the first unclaimed day.
    int currentRewardDay = 0;
    bool currentDayAssign = false;
    bool isRewardAvailable = false;
    /// The player's NormalLevelNumber when the calendar started.
    int currentUnlockLevels = 0;

    // --- steps --------------------------------------------------------------------------------
    /// Availability, the tiles and the indicator.
    void Start() override;

    // --- operations ---------------------------------------------------------------------------
    /// Below the unlock level: the lock label. Otherwise shows or hides the calendar and hides
    /// the indicator.
    void EnableDailyReward(bool enable);
    bool CanPopUpIndicator() const;
    /// Claims the current day (only while a claim is available).
    void OnClaimReward();
    /// Grants `day`'s rewards, twice each tile amount.
    void GiveReward(int day);
    /// The bonus button: the rewarded video, or the not-available sound.
    void BonusRewardClcik();
    /// After the video: the bonus popup with twice the day's bonus amount.
    void BonusReward();
    /// The popup's claim button: grants `amount` of the day's bonus kind and closes the popup.
    void OnExtraRewardClaimClick(int amount);

  private:
    void CheckForAvailableReward();
    void LoadProgressData();
    void UpdateUI(int day);
    void StartUp();

    engine::ListenerId m_claimListener = 0;
    engine::ListenerId m_openListener = 0;
    engine::ListenerId m_closeListener = 0;
    /// The bonus of this visit has been shown; a second video reward grants nothing.
    bool m_bonusGiven = false;
};

}  // namespace game
