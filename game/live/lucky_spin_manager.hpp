#pragma once
// The prize wheel of the main menu. Every `levelUnlockCount` completed levels earn one free
// spin; the menu button's bar shows the count. A spin turns the wheel for `timeToRotateWheel`
// seconds of game time along a smooth curve and stops on one of eight sectors drawn uniformly
// from the game's seeded random source. The sector is drawn as the spin starts, and its reward
// is granted then, with the spent count, in one write to the save; the stop shows it in the
// congratulations panel, which offers one more spin for a rewarded video per menu visit.
//
// Persisted: "SpinnerLevelsCompleted", completed levels since the last spin (the level end adds
// one per level; the menu caps it at the target; a spin sets it to 0 at once).
//
// Section index: count and panel; spin and turning; stop and grant; video spin.

#include <array>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "game/live/reward_item.hpp"

namespace engine {
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

/// One prize of the wheel.
struct LuskySpinReward {
    std::vector<RewardsData> rewardData;
};

class LuckySpinManager : public engine::Component {
  public:
    static constexpr const char* kLevelsCompletedKey = "SpinnerLevelsCompleted";
    /// Sector stop angles (degrees of the wheel's turn) to the prize they grant.
    static constexpr std::array<int, 8> kRewardOfSector = {0, 1, 2, 3, 0, 1, 4, 5};
    static constexpr int kRewardCount = 6;

    // --- scene data ---------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> wheel;
    /// Shape constant of the easing curve; 10 makes it start and end at rest.
    float wheelSpeed = 3;
    /// Length of a spin, seconds of game time.
    float timeToRotateWheel = 5;
    std::array<float, 8> _sectorsAngles = {0, 45, 90, 135, 180, 225, 270, 315};
    /// The six prizes, indexed by kRewardOfSector.
    std::vector<LuskySpinReward> rewards;
    /// Completed levels that earn one free spin.
    int levelUnlockCount = 10;
    /// Opens the wheel without an earned spin (a developer aid).
    bool isDebug = false;
    engine::Ref<engine::Button> spinBtn;
    engine::Ref<engine::Button> closeBtn;
    /// The menu button; its first child is the lock label.
    engine::Ref<engine::Button> spinnerBtn;
    engine::Ref<engine::Button> videoSpinbtn;
    engine::Ref<engine::Text> UnlockingText;
    engine::Ref<engine::Text> unlockingSliderText;
    engine::Ref<engine::Text> unlockInfoText;
    engine::Ref<engine::Image> unlockingFillerImage;
    engine::Ref<engine::SceneObject> indicator;
    /// Its first child is the panel body.
    engine::Ref<engine::SceneObject> congratulationsPanel;
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Text> rewardTxt;
    engine::Ref<engine::Button> congrtClaim;
    /// Fired after each reward.
    engine::SceneEvent<> OnRewardClaim;

    // --- run-time values ----------------------------------------------------------------------
    float finalAngle = 0;
    /// Where the previous spin stopped (0 to 359); the next one starts there.
    float rewardedAngle = 0;
    float runingAngle = 0;
    bool isStartSpin = false;
    float currentRotationTime = 0;
    bool isSpinnerRewardAvailable = false;
    /// The video spin of this visit has been used.
    bool spinByAd = false;

    /// The persisted count.
    static int SpinnerLevelsCompleted();
    static void SetSpinnerLevelsCompleted(int value);

    // --- steps --------------------------------------------------------------------------------
    /// Wires the menu and close buttons and draws the count.
    void Start() override;
    /// Turns the wheel while a spin runs.
    void Update() override;

    // --- operations ---------------------------------------------------------------------------
    /// With an earned spin (or isDebug): shows or hides the wheel. Otherwise the lock label.
    void EnableSpinnerPanel(bool enable);
    /// Draws the count and the bar, capping the stored count at the target.
    void SetUnlockingSlider();
    /// Starts a spin (none while one is running).
    void StartSpin();
    /// Picks the stop sector.
    void SetAngle();
    /// Shows the prize of the sector at `angle` (the spin's start has granted it), or spins
    /// again for an angle off the sectors.
    void GiveReward(float angle);
    /// Shows prize `index` in the congratulations panel.
    void AddReward(int index);
    /// Grants prize `index`: currencies by their amount, looks by one unlock.
    void GrantPrize(int index);
    /// The sector whose stop angle `angle` rounds to, or -1.
    int SectorAt(float angle) const;
    void SpinByAd();
    void RewardByVideoAd();

  private:
    void CloseCongratulations();

    engine::Ref<engine::AudioSource> m_wheelSound;
    engine::ListenerId m_openListener = 0;
    engine::ListenerId m_closeListener = 0;
};

}  // namespace game
