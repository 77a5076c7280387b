/*
 * Runs the level chest: activating the object turns the level number into a step of a progress
 * bar, fills the bar, and when it is full opens the chest and pays the next entry of a repeating
 * reward cycle. Two stored numbers carry the state between runs: the position in the cycle and how
 * many earned chests are still unpaid. LevelReached adds to that debt and GiveReward lowers it, so
 * a chest whose sequence was cut short can be paid on a later activation. A bar that is not full
 * ends with the continue button, a full one with the reward popup and Claim.
 */
#include "game/live/complete_chest.hpp"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/profile/game_manager.hpp"
#include "game/profile/saturating.hpp"

namespace game {
namespace {

constexpr const char* kRewardCounterKey = "ChestRewardCounter";
constexpr const char* kRewardsOwedKey = "ChestRewardsOwed";
// The first chest takes 3 steps and each later one 5. ProgressFor rests on both sizes, so changing
// either moves the levels at which OpensAt reports a chest.
constexpr int kFirstChestSize = 3;
constexpr int kChestSize = 5;
constexpr float kFillSeconds = 1;
constexpr float kPopSeconds = 0.2f;
constexpr float kRevealDelay = 0.5f;

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void ShowButton(const engine::Ref<engine::Button>& button, bool active) {
    if (button) button->Owner()->SetActive(active);
}

}  // namespace

int CompleteChest::RewardCounter() {
    return engine::Prefs().GetInt(kRewardCounterKey, 0);
}

void CompleteChest::SetRewardCounter(int value) {
    engine::Prefs().SetInt(kRewardCounterKey, value);
}

// A negative stored value reads as no debt.
int CompleteChest::RewardsOwed() {
    return std::max(0, engine::Prefs().GetInt(kRewardsOwedKey, 0));
}

void CompleteChest::SetRewardsOwed(int value) {
    engine::Prefs().SetInt(kRewardsOwedKey, value);
}

// Levels 1 and 2 lie before the first bar, hence the offset of 2. Level 5 gives step 3 of 3 and
// opens the first chest; level 10 gives p = 8, step 5 of 5, and opens the second; then every fifth
// level.
bool CompleteChest::OpensAt(int levelNumber) {
    if (levelNumber <= 2) return false;
    const Progress progress = ProgressFor(levelNumber - 2);
    return progress.count == progress.size;
}

// Only records the debt; nothing is granted until GiveReward runs. Saturating, so a huge stored
// count cannot wrap to a negative one.
void CompleteChest::LevelReached(int levelNumber) {
    if (OpensAt(levelNumber)) SetRewardsOwed(SaturatingAdd(RewardsOwed(), 1));
}

void CompleteChest::PlayMenuClick() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuBtn(MenuAudioClips::Default);
}

// Activating the owner is what starts the sequence, so it must be inactive beforehand for a new
// level to count.
void CompleteChest::OnEnable() {
    LevelComplete(isDebug ? lvl : GameManager::NormalLevelNumber());
}

// Switches the chest off at once; any delay has to come from the caller.
void CompleteChest::delayDisableChestPanel() {
    Owner()->SetActive(false);
}

// Maps a step count to the bar's fill and length. For p = 9 the later branch gives (9 - 3 - 1) % 5
// + 1 = 1, the first step of a new five-step bar.
CompleteChest::Progress CompleteChest::ProgressFor(int p) {
    if (p <= kFirstChestSize) return {p, kFirstChestSize};
    // 1, 2, 3, 4, 5, 1, 2, ... from p = 4 on.
    return {(p - kFirstChestSize - 1) % kChestSize + 1, kChestSize};
}

void CompleteChest::LevelComplete(int level) {
    lvl = level;
    // A chest earned earlier whose sequence never ran (the program was closed on the completion
    // panel) is paid now, in place of this level's step of the bar.
    m_payingOwed = !OpensAt(level) && RewardsOwed() > 0;
    // An unpaid chest goes through even at these levels; FillRoutine then forces the bar full, so
    // a step count of zero or less does no harm.
    if (level <= 2 && !m_payingOwed) {
        OnChestRewardNotAvailableTask.Invoke();
        return;
    }
    // From here on lvl holds the step count and not the level number: level 7 becomes 5, which the
    // bar shows as 2/5.
    lvl = SaturatingAdd(level, -2);
    StartCoroutine(FillRoutine());
}

engine::Routine CompleteChest::FillRoutine() {
    const engine::Ref<CompleteChest> self(this);
    if (engine::Button* button = continueBtn.Get()) {
        // The routine runs again on later activations; without this, one tap would raise the event
        // once for each earlier run.
        button->onClick.RemoveAllListeners();
        // The click sounds even when the chest is gone, as every menu button does.
        button->onClick.AddListener([self] {
            PlayMenuClick();
            if (self) self->OnChestRewardNotAvailableTask.Invoke();
        });
    }
    // Hidden until the bar has stopped, and kept hidden when the chest opens, so the player cannot
    // leave before the reward.
    ShowButton(continueBtn, false);
    co_await engine::WaitForSeconds(0.1f);

    SetActive(chestFillerScreen, true);
    OnChestPanelEnableTask.Invoke();
    Progress progress = ProgressFor(lvl);
    if (m_payingOwed) progress.count = progress.size;
    // The count is kept as a float, as the bar's fraction is.
    const float lvlno = static_cast<float>(progress.count);
    if (numberText) {
        numberText->text = std::to_string(progress.count) + "/" + std::to_string(progress.size);
    }
    if (fillingSource) fillingSource->Play();
    // Step 2 of 5 fills to 0.4. A full count has remainder 0 and takes exactly 1.
    const float target =
        progress.count % progress.size == 0 ? 1.0f : lvlno / static_cast<float>(progress.size);
    const bool full = progress.count == progress.size;
    // Shared by the animated bar and the plain wait below, so a chest without a bar image still
    // opens or offers the continue button.
    auto finish = engine::WhileAlive(self, [full](CompleteChest* self) {
        if (self->fillingSource) self->fillingSource->Pause();
        if (full) {
            self->OpenChest();
        } else {
            ShowButton(self->continueBtn, true);
        }
    });
    if (engine::Image* bar = fillBar.Get()) {
        engine::Tweens::To<float>(
            bar, [bar] { return bar->FillAmount(); },
            [bar](const float& v) { bar->SetFillAmount(v); }, target, kFillSeconds)
            .OnComplete(finish);
    } else {
        co_await engine::WaitForSeconds(kFillSeconds);
        finish();
    }
}

void CompleteChest::OpenChest() {
    engine::SceneObject* icon = giftBoxIcon.Get();
    if (!icon) {
        // With no icon to animate, the reward follows after the reveal delay alone.
        Invoke(engine::WhileAlive(this, [](CompleteChest* self) { self->GiveReward(); }),
               kRevealDelay);
        return;
    }
    const engine::Ref<CompleteChest> self(this);
    engine::Transform* t = &icon->GetTransform();
    // The steps are chained through completion callbacks: grow for 0.2 s, shrink for 0.2 s, wait
    // 0.5 s, so the reward comes about 0.9 s after the bar fills. Each callback is tied to the
    // chest being alive.
    engine::Tweens::Scale(t, engine::Vec3{2, 2, 0}, kPopSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete(engine::WhileAlive(self, [t](CompleteChest* self) {
            if (self->SfxSource) self->SfxSource->PlayOneShot(self->giftBoxAniClip);
            engine::Tweens::Scale(t, engine::Vec3{1, 1, 0}, kPopSeconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete(engine::WhileAlive(self, [](CompleteChest* self) {
                    self->Invoke(
                        engine::WhileAlive(self,
                                           [](CompleteChest* self) {
                                               if (self->SfxSource)
                                                   self->SfxSource->PlayOneShot(self->rewardClip);
                                               SetActive(self->chestFillerScreen, false);
                                               self->GiveReward();
                                           }),
                        kRevealDelay);
                }));
        }));
}

void CompleteChest::GiveReward() {
    if (chestRewards.empty()) {
        // The content check refuses an empty cycle; a chest built without one just moves on.
        engine::LogError("CompleteChest: no rewards to grant");
        // Leaves before the transaction, so neither the cycle position nor the debt changes.
        OnChestRewardNotAvailableTask.Invoke();
        return;
    }
    int index = RewardCounter();
    if (index < 0 || index >= static_cast<int>(chestRewards.size())) {
        // The cycle was shortened since the counter was stored: start it over instead of reading
        // past its end.
        engine::LogWarning("ChestRewardCounter " + std::to_string(index) +
                           " is outside the reward cycle; starting it over");
        index = 0;
    }
    const ChestReward& reward = chestRewards[static_cast<std::size_t>(index)];
    if (giftBoxRewardImag) giftBoxRewardImag->sprite = reward.rewardIcon;
    {
        // The reward and the step of the cycle land together: a kill between them would pay
        // the same reward again, or move on without paying it.
        const engine::PrefsStore::Transaction open(engine::Prefs());
        AddReward(reward);
        // With four entries, index 3 steps to 4 and wraps to 0.
        int next = index + 1;
        if (next >= static_cast<int>(chestRewards.size())) next = 0;
        SetRewardCounter(next);
        // One chest is paid per run; a larger debt waits for later activations. The clamp covers a
        // chest opened with nothing owed, as a debug level can do.
        SetRewardsOwed(std::max(0, RewardsOwed() - 1));
        engine::Prefs().Flush();
    }

    SetActive(chestRewardPopup, true);
    engine::Log("callchestapmnel");
    // The reward is already stored by now, so the claim button only closes the popup, and leaving
    // without tapping it loses nothing.
    if (engine::Button* button = claimRewardBtn.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(
            engine::WhileAlive(this, [](CompleteChest* self) { self->Claim(); }));
    }
}

// Sets the popup's amount text and grants the reward. Called inside GiveReward's transaction,
// which ties the grant to the cycle step.
void CompleteChest::AddReward(const ChestReward& reward) {
    const std::string amount = "X" + std::to_string(reward.rewardAmount);
    auto setAmount = [this](const std::string& text) {
        if (rewardTxt) rewardTxt->text = text;
    };
    switch (reward.rewardType) {
        case RewardType::GoldScrew:
        case RewardType::SilverTicket:
            setAmount(amount);
            GrantReward(reward.rewardType, reward.rewardAmount);
            break;
        case RewardType::BlueTicket:
            setAmount(amount);
            GrantReward(reward.rewardType, reward.rewardAmount);
            engine::Log("Blue ticket");
            break;
        // Look kinds ignore the designer's rewardAmount: text and grant are both fixed at one.
        case RewardType::BgScreen:
            setAmount("X1");
            GrantReward(reward.rewardType, 1);
            engine::Log("Unlock BG");
            break;
        case RewardType::ScrewSkin:
            setAmount("X1");
            GrantReward(reward.rewardType, 1);
            engine::Log("unlock screw");
            break;
        case RewardType::NutSkin:
        case RewardType::BoardSkin:
            setAmount("X1");
            GrantReward(reward.rewardType, 1);
            break;
        case RewardType::GiftBox1:
        case RewardType::GiftBox2:
            // What a gift box grants from the chest is not settled: the amount text stays.
            break;
    }
}

void CompleteChest::Claim() {
    PlayMenuClick();
    // Raised while the popup and the chest are still active; listeners run before either is
    // switched off.
    claimAction.Invoke();
    SetActive(chestRewardPopup, false);
    // Deactivating the owner readies the chest for the next level, whose activation runs OnEnable
    // again.
    Owner()->SetActive(false);
}

}  // namespace game
