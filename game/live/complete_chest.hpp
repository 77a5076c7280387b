#pragma once
// The level chest of the gameplay scene, shown after the level-complete panel. Its bar fills one
// step for every completed level (the first chest needs three levels, every later one five); a
// full bar pops the chest open and grants the next reward of a fixed designer cycle, which the
// player closes with the claim button. Everything runs from the activation of its scene object:
// the level-end flow activates it on continue, and it takes the profile's level number (already
// moved on to the next level) as its progress.
//
// Persisted: "ChestRewardCounter", the index of the reward the next opened chest grants, and
// "ChestRewardsOwed", how many chests were earned (the level counter reached a number at which a
// chest opens) and not yet granted. The level counter moves on when the level is won, seconds
// before the chest shows; a chest owed from a run that ended in between is paid at the next
// showing. Progress toward a chest is not stored; it is derived from the level number each time.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "game/live/chest_reward.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class CompleteChest : public engine::Component {
  public:
    // --- scene data ---------------------------------------------------------------------------
    /// Its fill amount is the progress bar.
    engine::Ref<engine::Image> fillBar;
    /// "done/needed".
    engine::Ref<engine::Text> numberText;
    /// The screen with the bar and the chest.
    engine::Ref<engine::SceneObject> chestFillerScreen;
    /// The chest picture that pops.
    engine::Ref<engine::SceneObject> giftBoxIcon;
    engine::Ref<engine::SceneObject> chestRewardPopup;
    /// Takes the granted reward's icon.
    engine::Ref<engine::Image> giftBoxRewardImag;
    /// The granted amount ("X10").
    engine::Ref<engine::Text> rewardTxt;
    engine::Ref<engine::Button> continueBtn;
    engine::Ref<engine::Button> claimRewardBtn;
    /// Plays while the bar fills.
    engine::Ref<engine::AudioSource> fillingSource;
    /// One-shot effects.
    engine::Ref<engine::AudioSource> SfxSource;
    std::shared_ptr<const engine::AudioClip> giftBoxAniClip;
    std::shared_ptr<const engine::AudioClip> rewardClip;
    /// The reward cycle (at least one entry).
    std::vector<ChestReward> chestRewards;
    /// Use `lvl` instead of the profile's level number (a developer aid).
    bool isDebug = false;
    /// The level number handed to LevelComplete, then the progress count derived from it.
    int lvl = 0;
    /// Declared by the design, read by nothing.
    engine::Ref<engine::Image> chestRewardIcon;

    /// The chest is done and the game moves on (continue, or nothing to show).
    engine::SceneEvent<> OnChestRewardNotAvailableTask;
    /// The chest screen has just been shown.
    engine::SceneEvent<> OnChestPanelEnableTask;
    /// The player claimed a reward.
    engine::SceneEvent<> claimAction;

    /// Index of the reward the next opened chest grants; read and written through the store on
    /// every access.
    static int RewardCounter();
    static void SetRewardCounter(int value);
    /// Chests earned and not yet granted (a negative stored count reads as none).
    static int RewardsOwed();
    static void SetRewardsOwed(int value);
    /// Whether the chest opens when it is shown for this level number (5, 10, 15, ...).
    static bool OpensAt(int levelNumber);
    /// The level counter has just moved on to `levelNumber`: a chest opening there is owed.
    static void LevelReached(int levelNumber);

    /// Every activation runs one chest sequence.
    void OnEnable() override;
    /// Starts the sequence for this level number: nothing for the first two, else the fill.
    void LevelComplete(int level);
    /// Deactivates the chest's own object (for scene wiring).
    void delayDisableChestPanel();

    /// The chest's count and size for progress count `p` (the level number minus two).
    struct Progress {
        int count = 0;
        int size = 0;
    };
    static Progress ProgressFor(int p);

  private:
    /// This showing pays an owed chest rather than stepping the bar.
    bool m_payingOwed = false;

    engine::Routine FillRoutine();
    void OpenChest();
    void GiveReward();
    void AddReward(const ChestReward& reward);
    void Claim();
    static void PlayMenuClick();
};

}  // namespace game
