/*
 * Decides once at menu start whether a day can be claimed, draws the tiles, and pays the claim and
 * its video bonus. StartUp reads the level, then the stored claim time and day flags, then draws;
 * the drawing pass also picks currentRewardDay, the index that the claim and bonus steps share. A
 * claim pays, sets the day's flag, redraws the tile and brings up the bonus button. The video's
 * callback opens a popup, and the bonus is granted only by that popup's button. Handlers hold a
 * Ref to the component and test it before use.
 */
#include "game/live/daily_reward.hpp"

#include <chrono>
#include <string>

#include "engine/core/log.hpp"
#include "engine/device/device_clock.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/text/localization.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/ads/kvt_ads_manager.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/menu/word_ids.hpp"
#include "game/profile/extended_prefs.hpp"
#include "game/profile/game_manager.hpp"

namespace game {
namespace {

// 86400, held in 64 bits like the spans from Seconds that it is compared with.
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
constexpr float kPopupCloseSeconds = 0.5f;

std::string Word(WordIDs id) {
    return engine::Texts().Text(WordIdName(id));
}

// Stays silent when there is no sound manager.
void PlayMenu(MenuAudioClips clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuBtn(clip);
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// Cuts fractions off, so a span can count up to a second long: 10.9 s and 86410.1 s become 10 and
// 86410, which is a full day of 86400.
std::int64_t Seconds(StoredTimePoint t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

/// Replaces the listener this component added before (if any) with `action`, leaving the
/// listeners others added (the menu's click sound) in place.
template <typename F>
void SingleListener(const engine::Ref<engine::Button>& button, engine::ListenerId& id, F action) {
    if (!button) return;
    // An id of 0 means nothing was added yet. The removal matters because StartUp can run again
    // through the debug button; without it one press would run the handler twice.
    if (id != 0) button->onClick.RemoveListener(id);
    id = button->onClick.AddListener(std::move(action));
}

/// Grants one calendar reward: the currencies by `amount`, backgrounds and screw characters by
/// one unlock. Nut skins, boards and gift boxes grant nothing from the calendar.
void Grant(RewardType type, int amount) {
    // Callers pass the amount already doubled. Only the currencies use it: a background shown as 3
    // arrives as 6 and still opens one.
    switch (type) {
        case RewardType::GoldScrew:
            GrantReward(type, amount);
            engine::Log("GiveGoldScrewRewerdHere");
            break;
        case RewardType::SilverTicket:
            GrantReward(type, amount);
            engine::Log("GiveSilverCardRewerdHere");
            break;
        case RewardType::BlueTicket:
            GrantReward(type, amount);
            engine::Log("GiveBlueCardRewerdHere");
            break;
        case RewardType::BgScreen:
            GrantReward(type, 1);
            engine::Log("GiveSBgScreenRewerdHere");
            break;
        case RewardType::ScrewSkin:
            GrantReward(type, 1);
            engine::Log("GiveScrewSkinRewerdHere");
            break;
        // Listed by name rather than under a default label, so a compiler that warns about
        // unhandled enum values can point out a kind added later.
        case RewardType::GiftBox1:
        case RewardType::GiftBox2:
        case RewardType::NutSkin:
        case RewardType::BoardSkin:
            break;
    }
}

}  // namespace

// --- start-up and availability ------------------------------------------------------------------

void DailyReward::Start() {
    StartUp();
}

void DailyReward::StartUp() {
    // Read first because the indicator test at the end compares it with the unlock level. It is a
    // copy, so a level gained later counts only after another StartUp.
    currentUnlockLevels = GameManager::NormalLevelNumber();
    CheckForAvailableReward();
    LoadProgressData();
    if (isDebug && debugBtn) {
        debugBtn->onClick.RemoveAllListeners();
        debugBtn->onClick.AddListener([self = engine::Ref<DailyReward>(this)] {
            if (!self) return;
            // No stored claim reads as "never claimed": the next day is due at once.
            engine::Prefs().DeleteKey(kLastTimeClaimKey);
            // UpdateUI picks a day only while this is false; left true, the rerun would keep the
            // day chosen before.
            self->currentDayAssign = false;
            self->StartUp();
        });
    }
    if (CanPopUpIndicator()) SetActive(indicator, true);
}

void DailyReward::CheckForAvailableReward() {
    // Cleared first so that a rerun after the key was deleted does not keep the old time and
    // refuse the claim.
    lastRewardClaimTime.reset();
    if (engine::Prefs().HasKey(kLastTimeClaimKey)) {
        engine::Log("vall");
        lastRewardClaimTime = LoadStoredTime(kLastTimeClaimKey);
    }
    rewardsClaimed = 0;
    const int days = static_cast<int>(rewards.size());
    // Counts the stored flags afresh on each run. An entry with an empty name has no flag to look
    // up and is not counted.
    for (const RewardItem& day : rewards) {
        if (!day.dayName.empty() && ExtendedPrefs::GetInt(day.dayName) == 1 &&
            rewardsClaimed < days) {
            ++rewardsClaimed;
        }
    }
    // Whole seconds on both sides: a stored date decades away from now must not overflow the
    // clock's finer ticks. A clock set back before the last claim gives a negative span, which
    // is no day at all.
    const bool dayPassed =
        !lastRewardClaimTime ||
        Seconds(engine::DeviceClock::Now()) - Seconds(*lastRewardClaimTime) >= kSecondsPerDay;
    // With 3 of 7 days claimed and the last claim 25 hours ago, 90000 >= 86400 and 3 < 7 make a
    // day available; at 23 hours, 82800 does not. The unlock level plays no part here: the panel
    // and the indicator test it themselves.
    isRewardAvailable = dayPassed && rewardsClaimed < days;
    if (isRewardAvailable && claimBtn) {
        claimBtn->interactable = true;
        SingleListener(claimBtn, m_claimListener, [self = engine::Ref<DailyReward>(this)] {
            if (!self) return;
            self->OnClaimReward();
            PlayMenu(MenuAudioClips::RewardClaimEffect);
        });
    }
    // Opening and closing are wired whether or not a day is due, so the calendar can still be
    // looked at between claims.
    const engine::Ref<DailyReward> self(this);
    SingleListener(dailyRwrdBtn, m_openListener, [self] {
        if (self) self->EnableDailyReward(true);
    });
    SingleListener(closeBtn, m_closeListener, [self] {
        if (self) self->EnableDailyReward(false);
        PlayMenu(MenuAudioClips::BackBtn);
    });
}

void DailyReward::EnableDailyReward(bool enable) {
    // With an unlock count of 5, level 4 ends here and level 5 goes on. This path leaves both the
    // panel and the indicator as they were.
    if (currentUnlockLevels < levelUnlockCount) {
        SetText(UnlockingText,
                Word(WordIDs::UnlockAfterLevelID) + " " + std::to_string(levelUnlockCount));
        if (engine::Button* button = dailyRwrdBtn.Get()) {
            if (engine::SceneObject* label = LockLabel(*button)) label->SetActive(true);
        }
        return;
    }
    // The panel is the first child of this component's object, so the order of the children
    // matters: another child put in front would be popped instead.
    if (Owner()->GetTransform().ChildCount() > 0) {
        PanelPop::Show(Owner()->GetTransform().GetChild(0)->Owner(), enable);
    }
    SetActive(indicator, false);
}

bool DailyReward::CanPopUpIndicator() const {
    // Turns false as soon as a claim is made, since OnClaimReward clears isRewardAvailable.
    return currentUnlockLevels >= levelUnlockCount && isRewardAvailable;
}

// --- drawing the tiles --------------------------------------------------------------------------

void DailyReward::LoadProgressData() {
    // Must run in ascending order, because the first unclaimed day that UpdateUI meets becomes the
    // current one. With flags 1, 1, 0, 0 it picks index 2, and index 3 then finds currentDayAssign
    // set.
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        if (!rewards[i].dayName.empty()) UpdateUI(static_cast<int>(i));
    }
    // With every day claimed there is no bonus to preview; the calendar's own picture and
    // number would show a bonus that no day offers.
    if (bonusRwrdImage) bonusRwrdImage->Owner()->SetActive(currentDayAssign);
    if (bonusRwrdCountText) bonusRwrdCountText->Owner()->SetActive(currentDayAssign);
}

// Draws one tile as claimed, as the day to claim, or as a later day, and in the second case also
// records the day in currentRewardDay. `day` must be a valid index; it is not checked here.
void DailyReward::UpdateUI(int day) {
    RewardItem& item = rewards[static_cast<std::size_t>(day)];
    for (const RewardsData& reward : item.rewardsCount) {
        if (reward.rewardimage) reward.rewardimage->sprite = reward.rewardSprite;
        SetText(reward.rewardAmountText, "x" + std::to_string(reward.rewardAmount));
    }
    engine::SceneObject* tile = item.rewardUiObject.Get();
    engine::Image* tileImage = tile ? tile->GetComponent<engine::Image>() : nullptr;
    // The claimed mark is the tile's third child; a tile with fewer children simply has none.
    engine::SceneObject* claimedMark = tile && tile->GetTransform().ChildCount() > 2
                                           ? tile->GetTransform().GetChild(2)->Owner()
                                           : nullptr;
    // The stored flag decides the look, and isClaimed is set from it.
    if (ExtendedPrefs::GetInt(item.dayName) == 1) {
        item.isClaimed = true;
        SetText(item.dayNameText, Word(WordIDs::ClaimedId));
        if (claimedMark) claimedMark->SetActive(true);
        if (tileImage) tileImage->sprite = ClaimDay;
        return;
    }
    // The shown number is one above the index: index 2 ends in "03".
    SetText(item.dayNameText, Word(WordIDs::DayId) + "0" + std::to_string(day + 1));
    if (claimedMark) claimedMark->SetActive(false);
    // Later unclaimed days stop here and keep their tile picture, since a day has already been
    // picked.
    if (currentDayAssign) return;
    currentRewardDay = day;
    currentDayAssign = true;
    if (tileImage) tileImage->sprite = currentDay;
    if (bonusRwrdImage) bonusRwrdImage->sprite = item.bonusRewardSprite;
    SetText(bonusRwrdCountText, "x" + std::to_string(item.bonusRewardAmount));
}

// --- claim and grant ----------------------------------------------------------------------------

void DailyReward::OnClaimReward() {
    // The button stays wired after a claim, greyed out; a second press through any other path
    // must not pay the same day again.
    if (!isRewardAvailable || currentRewardDay < 0 ||
        currentRewardDay >= static_cast<int>(rewards.size())) {
        return;
    }
    RewardItem& item = rewards[static_cast<std::size_t>(currentRewardDay)];
    // A second guard, on the stored flag itself, so a day already marked as claimed is not paid
    // even if the run-time flag says otherwise.
    if (ExtendedPrefs::GetInt(item.dayName) == 1) return;
    // Cleared before paying, so a claim set off by anything further down returns at the first
    // guard. currentRewardDay stays on this day, because the bonus steps still need it.
    isRewardAvailable = false;
    GiveReward(currentRewardDay);
    ExtendedPrefs::SetInt(item.dayName, 1);
    // Has to follow the flag's write: UpdateUI reads that flag to draw the tile as claimed.
    UpdateUI(currentRewardDay);
    // The wait runs from this moment, not from midnight: a claim at 18:00 makes the next one due
    // at 18:00 the following day.
    SaveStoredTime(kLastTimeClaimKey, engine::DeviceClock::Now());
    if (claimBtn) claimBtn->interactable = false;
    if (engine::Button* bonus = bonusBtn.Get()) {
        bonus->Owner()->SetActive(true);
        // Unlike SingleListener this drops every listener on the button, so repeated claims leave
        // exactly one handler.
        bonus->onClick.RemoveAllListeners();
        bonus->onClick.AddListener([self = engine::Ref<DailyReward>(this)] {
            if (self) self->BonusRewardClcik();
        });
    }
    // Fired after the flag and time are written, so listeners that read them see the claim.
    OnRewardClaim.Invoke();
    if (isDebug) currentDayAssign = false;
    // Days are reported from one: index 0 gives "daily_rwd_claim_on_1".
    const std::string event = "daily_rwd_claim_on_" + std::to_string(currentRewardDay + 1);
    FirebaseAnalytics::Event(event, event, event);
}

void DailyReward::GiveReward(int day) {
    if (day < 0 || day >= static_cast<int>(rewards.size())) return;
    for (const RewardsData& reward : rewards[static_cast<std::size_t>(day)].rewardsCount) {
        // A tile showing "x5" pays 10. Nothing here looks at the claimed flag; OnClaimReward does
        // that before calling.
        Grant(reward.Type, 2 * reward.rewardAmount);
    }
}

// --- video bonus --------------------------------------------------------------------------------

void DailyReward::BonusRewardClcik() {
    // Asked at the press rather than when the button appears, as a video can become ready or run
    // out in between.
    if (!KVT_AdsManager::IsRewardedVideoAvailable()) {
        PlayMenu(MenuAudioClips::RewardNotAvaialble);
        return;
    }
    KVT_AdsManager::ShowRewardedVideo([self = engine::Ref<DailyReward>(this)] {
        if (self) self->BonusReward();
    });
}

void DailyReward::BonusReward() {
    if (m_bonusGiven || currentRewardDay < 0 ||
        currentRewardDay >= static_cast<int>(rewards.size())) {
        return;
    }
    m_bonusGiven = true;
    const RewardItem& item = rewards[static_cast<std::size_t>(currentRewardDay)];
    // A bonus of 3 shows "X6", and the same 6 is bound into the claim handler, so the popup and
    // the grant agree.
    const int amount = 2 * item.bonusRewardAmount;
    if (rewardImage) rewardImage->sprite = item.bonusRewardSprite;
    SetText(rewardTxt, "X" + std::to_string(amount));
    if (engine::SceneObject* panel = rewardPanel.Get()) {
        if (panel->GetTransform().ChildCount() > 0) {
            // Closing the popup shrinks this body to zero, so it is put back to full size before
            // it is shown.
            panel->GetTransform().GetChild(0)->SetLocalScale({1, 1, 1});
        }
        panel->SetActive(true);
    }
    if (bonusBtn) bonusBtn->Owner()->SetActive(false);
    EnableDailyReward(false);
    if (engine::Button* claim = rewardClaimBtn.Get()) {
        claim->onClick.RemoveAllListeners();
        // The bonus has not been paid yet; this handler does it.
        claim->onClick.AddListener([self = engine::Ref<DailyReward>(this), amount] {
            if (self) self->OnExtraRewardClaimClick(amount);
        });
    }
    PlayMenu(MenuAudioClips::RewardClaimEffect);
    const std::string event = "daily_rwd_extra_claim_on_" + std::to_string(currentRewardDay + 1);
    FirebaseAnalytics::Event(event, event, event);
}

void DailyReward::OnExtraRewardClaimClick(int amount) {
    // One grant per popup: a second press while the popup shrinks away does nothing.
    if (engine::Button* claim = rewardClaimBtn.Get()) claim->onClick.RemoveAllListeners();
    if (currentRewardDay >= 0 && currentRewardDay < static_cast<int>(rewards.size())) {
        // The amount is already doubled by BonusReward and must not be doubled again.
        Grant(rewards[static_cast<std::size_t>(currentRewardDay)].bonusRewardType, amount);
    }
    OnRewardClaim.Invoke();
    PlayMenu(MenuAudioClips::Default);
    engine::SceneObject* panel = rewardPanel.Get();
    if (!panel) return;
    // Without a body there is nothing to shrink, so the panel goes at once.
    if (panel->GetTransform().ChildCount() == 0) {
        panel->SetActive(false);
        return;
    }
    engine::Transform* body = panel->GetTransform().GetChild(0);
    // Only the body shrinks; the panel is switched off when the tween ends, through a Ref because
    // it may be gone by then.
    engine::Tweens::Scale(body, engine::Vec3{0, 0, 0}, kPopupCloseSeconds)
        .OnComplete([p = engine::Ref<engine::SceneObject>(panel)] {
            if (p) p->SetActive(false);
        });
}

}  // namespace game
