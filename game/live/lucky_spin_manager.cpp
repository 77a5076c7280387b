/*
 * Turns a count of completed levels into a spin of the prize wheel, and offers a further spin for
 * a rewarded video. StartSpin draws the stop, grants its prize and resets the count before the
 * wheel moves; Update then plays the turn toward finalAngle and hands the stop to GiveReward,
 * which only presents the prize through AddReward. The video path joins at StartSpin and follows
 * the same route. Granting belongs to GrantPrize alone, so a grant added to the presenting steps
 * would pay twice.
 */
#include "game/live/lucky_spin_manager.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/device/random.hpp"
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

namespace game {
namespace {

/// Full turns before the wheel settles on its sector: one per sector.
constexpr float kFullTurns = 8;
// The congratulations panel stays active for this long while its body shrinks.
constexpr float kPanelCloseSeconds = 0.5f;

std::string Word(WordIDs id) {
    return engine::Texts().Text(WordIdName(id));
}

void PlayMenu(MenuAudioClips clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuBtn(clip);
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// One name fills all three arguments of the analytics call.
void Event(const std::string& name) {
    FirebaseAnalytics::Event(name, name, name);
}

// Clears everyone's listeners, including any click sound, which is why the handlers passed here
// play their own. It suits buttons that are wired anew at each showing.
template <typename F>
void OnlyListener(const engine::Ref<engine::Button>& button, F action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

/// Replaces this component's earlier listener, keeping the ones others added (the menu's click
/// sound on its button).
template <typename F>
void OwnListener(const engine::Ref<engine::Button>& button, engine::ListenerId& id, F action) {
    if (!button) return;
    // An id of 0 means this component has added nothing to the button yet.
    if (id != 0) button->onClick.RemoveListener(id);
    id = button->onClick.AddListener(std::move(action));
}

// Accepts null and gives null for a missing object or one without children, so callers can pass an
// unchecked pointer and test only the result.
engine::SceneObject* FirstChild(const engine::SceneObject* object) {
    if (!object || object->GetTransform().ChildCount() == 0) return nullptr;
    return object->GetTransform().GetChild(0)->Owner();
}

}  // namespace

// Read from the store on every call; the component keeps no copy that could go stale.
int LuckySpinManager::SpinnerLevelsCompleted() {
    return ExtendedPrefs::GetInt(kLevelsCompletedKey);
}

void LuckySpinManager::SetSpinnerLevelsCompleted(int value) {
    ExtendedPrefs::SetInt(kLevelsCompletedKey, value);
}

// --- count and panel ----------------------------------------------------------------------------

void LuckySpinManager::Start() {
    const engine::Ref<LuckySpinManager> self(this);
    OwnListener(spinnerBtn, m_openListener, [self] {
        if (self) self->EnableSpinnerPanel(true);
    });
    OwnListener(closeBtn, m_closeListener, [self] {
        if (self) self->EnableSpinnerPanel(false);
        PlayMenu(MenuAudioClips::BackBtn);
    });
    // Looked up on this component's own object. It may be absent, so each use tests it.
    m_wheelSound = Owner()->GetComponent<engine::AudioSource>();
    SetUnlockingSlider();
    SetText(unlockInfoText, Word(WordIDs::FreeSpinEarnedID));
}

// Caps the stored count, raises the free spin when the count is full, and redraws the bar. With 5
// levels needed, a stored 7 is written back as 5 and shown as "5 / 5". It never clears
// isSpinnerRewardAvailable; StartSpin does.
void LuckySpinManager::SetUnlockingSlider() {
    int n = SpinnerLevelsCompleted();
    if (n >= levelUnlockCount) {
        SetSpinnerLevelsCompleted(levelUnlockCount);
        n = levelUnlockCount;
        isSpinnerRewardAvailable = true;
        SetActive(indicator, true);
    }
    SetText(unlockingSliderText, std::to_string(n) + " / " + std::to_string(levelUnlockCount));
    if (engine::Image* bar = unlockingFillerImage.Get()) {
        float fill = 0;
        // Zero levels must give an empty bar, not the full one that a remainder of 0 stands for
        // below. The second test keeps the remainder from dividing by zero.
        if (n != 0 && levelUnlockCount > 0) {
            // A remainder of 0 here means a full round: 5 of 5 fills the bar to 1, while 3 of 5
            // gives 0.6.
            const int m = n % levelUnlockCount == 0 ? levelUnlockCount : n % levelUnlockCount;
            fill = static_cast<float>(m) / static_cast<float>(levelUnlockCount);
        }
        bar->SetFillAmount(fill);
    }
}

void LuckySpinManager::EnableSpinnerPanel(bool enable) {
    engine::SceneObject* panel = FirstChild(Owner());
    // Closing comes before the availability test because a spin uses the availability up;
    // otherwise the panel could not be closed after spinning.
    if (!enable && panel) PanelPop::Close(panel);
    if (isSpinnerRewardAvailable || isDebug) {
        SetActive(indicator, false);
        if (panel && enable) PanelPop::Show(panel, true);
        return;
    }
    // Reached on closing as well: once the spin is spent, the menu button goes straight back to
    // its lock label and the levels needed.
    SetText(UnlockingText, Word(WordIDs::PlayID) + " " + std::to_string(levelUnlockCount) + " " +
                               Word(WordIDs::leveltospinid));
    if (engine::Button* button = spinnerBtn.Get()) {
        if (engine::SceneObject* label = LockLabel(*button)) label->SetActive(true);
    }
}

// --- spin and turning ---------------------------------------------------------------------------

void LuckySpinManager::StartSpin() {
    // A spin cannot be restarted half-way: the wheel would jump and a second draw be made.
    if (isStartSpin) return;
    // Must come before the grant below, which works out the prize from finalAngle.
    SetAngle();
    currentRotationTime = 0;
    isStartSpin = true;
    if (m_wheelSound) m_wheelSound->Play();
    {
        // The spin is paid for and its prize paid out at once, in one write: the turning wheel
        // only shows a prize the save already holds, so a kill while it turns loses neither.
        const engine::PrefsStore::Transaction spin(engine::Prefs());
        SetSpinnerLevelsCompleted(0);
        // Takes the full turns off again: 2925 leaves 45. Update reduces the same value in the
        // same way at the stop, so the prize granted here and the one shown there come from one
        // angle.
        const int sector = SectorAt(std::fmod(finalAngle, 360.0f));
        // An angle that matches no sector grants nothing; GiveReward meets the same result at the
        // stop and spins again.
        if (sector >= 0) GrantPrize(kRewardOfSector[static_cast<std::size_t>(sector)]);
        engine::Prefs().Flush();
    }
    // Redraws the bar for the count just reset to zero.
    SetUnlockingSlider();
    if (spinBtn) spinBtn->interactable = false;
    // Comes after the slider call, because that call can only raise this flag.
    isSpinnerRewardAvailable = false;
    Event("start_spin_");
}

void LuckySpinManager::SetAngle() {
    const int r = engine::Random::Range(0, static_cast<int>(_sectorsAngles.size()));
    // Eight turns make 2880 degrees, so a sector at 45 gives a target of 2925.
    finalAngle = _sectorsAngles[static_cast<std::size_t>(r)] + kFullTurns * 360.0f;
}

void LuckySpinManager::Update() {
    // Idle frames end here; only StartSpin sets the wheel going.
    if (!isStartSpin) return;
    currentRotationTime += engine::Time::DeltaTime();
    engine::SceneObject* w = wheel.Get();
    if (currentRotationTime <= timeToRotateWheel) {
        const float t = currentRotationTime / timeToRotateWheel;
        // An ease-in, ease-out curve over t from 0 to 1. With a wheelSpeed of 10 it is the
        // smootherstep polynomial: 0.5 at half time and exactly 1 at the end. A larger value
        // reaches the target early, and the clamp holds the wheel there instead of letting it
        // overshoot.
        const float f = std::clamp(t * t * t * (t * (6 * t - 15) + wheelSpeed), 0.0f, 1.0f);
        // Starts from the previous stop, so the wheel does not jump. From a stop at 90 to a target
        // of 2925, the half-way point of the curve is 1507.5.
        runingAngle = rewardedAngle + (finalAngle - rewardedAngle) * f;
        if (w) w->GetTransform().SetLocalEulerAngles({0, 0, runingAngle});
        return;
    }
    currentRotationTime = timeToRotateWheel;
    // Must be cleared before GiveReward, which may call StartSpin again; StartSpin returns at once
    // while this is set.
    isStartSpin = false;
    // Kept below 360, as it is both the drawn stop and the start of the next turn.
    rewardedAngle = std::fmod(finalAngle, 360.0f);
    // The last frame of the curve stops a hair short of the target; the wheel is drawn at the
    // stop itself, so the sector under the pointer is the one granted.
    runingAngle = rewardedAngle;
    if (w) w->GetTransform().SetLocalEulerAngles({0, 0, rewardedAngle});
    engine::Log("CalledEnded");
    if (m_wheelSound) m_wheelSound->Stop();
    GiveReward(rewardedAngle);
}

// --- stop and grant -----------------------------------------------------------------------------

int LuckySpinManager::SectorAt(float angle) const {
    // Halves go to the even neighbour (the default rounding mode).
    const int rounded = static_cast<int>(std::nearbyint(angle));
    // The loop is bounded by kRewardOfSector but also indexes _sectorsAngles, so the angles must
    // be at least as many. If two sectors share a whole-degree angle, the lower index wins.
    for (std::size_t i = 0; i < kRewardOfSector.size(); ++i) {
        if (rounded == static_cast<int>(_sectorsAngles[i])) return static_cast<int>(i);
    }
    return -1;
}

// Pays nothing despite its name: StartSpin has already granted the prize, and this finds the same
// sector again to show it.
void LuckySpinManager::GiveReward(float angle) {
    engine::Log("AngleRewward" + std::to_string(static_cast<int>(std::nearbyint(angle))));
    const int sector = SectorAt(angle);
    if (sector < 0) {
        // Nothing was granted for such a stop, so another draw does not pay twice.
        StartSpin();
        return;
    }
    engine::Log("rewarded " + std::to_string(sector));
    AddReward(kRewardOfSector[static_cast<std::size_t>(sector)]);
}

// Takes an index into rewards, not a sector; kRewardOfSector translates between them. StartSpin
// calls it inside its transaction, so the prize is saved together with the reset count.
void LuckySpinManager::GrantPrize(int index) {
    if (index < 0 || index >= static_cast<int>(rewards.size())) return;
    for (const RewardsData& entry : rewards[static_cast<std::size_t>(index)].rewardData) {
        // A gift box is shown and grants nothing; a look opens one more of its kind.
        if (entry.Type == RewardType::GiftBox1 || entry.Type == RewardType::GiftBox2) continue;
        const bool currency = entry.Type == RewardType::GoldScrew ||
                              entry.Type == RewardType::SilverTicket ||
                              entry.Type == RewardType::BlueTicket;
        // An amount of 20 golden screws grants 20, whereas an amount of 20 on a skin grants one.
        GrantReward(entry.Type, currency ? entry.rewardAmount : 1);
    }
}

void LuckySpinManager::AddReward(int index) {
    if (index < 0 || index >= static_cast<int>(rewards.size())) {
        // The content check asks for all six prizes; a wheel built without them grants nothing.
        engine::LogError("LuckySpinManager: no prize " + std::to_string(index));
        return;
    }
    // All entries write to the same text and picture, so for a prize with several the last one
    // that can be shown stays visible.
    for (const RewardsData& entry : rewards[static_cast<std::size_t>(index)].rewardData) {
        const std::string amount = std::to_string(entry.rewardAmount);
        const std::string got = Word(WordIDs::Youhavegetd) + " " + amount + " ";
        std::string text;
        // Doubles as the mark for "nothing to show": gift boxes leave it null and are skipped
        // below.
        const char* log = nullptr;
        switch (entry.Type) {
            case RewardType::GoldScrew:
                text = got + Word(WordIDs::GoldenScrewsID);
                log = "GiveGoldScrewRewerdHere";
                break;
            case RewardType::SilverTicket:
                text = got + Word(WordIDs::SilverTicketsID);
                log = "GiveSilverCardRewerdHere";
                break;
            case RewardType::BlueTicket:
                text = got + Word(WordIDs::MagicTicketsID);
                log = "GiveBlueCardRewerdHere";
                break;
            case RewardType::BgScreen:
                text = Word(WordIDs::BgSkinplusplusID);
                log = "GiveSBgScreenRewerdHere";
                break;
            case RewardType::ScrewSkin:
                // Named too, so the panel never shows the previous prize's words.
                text = Word(WordIDs::CharacterSkinplusplusID);
                log = "GiveScrewSkinRewerdHere";
                break;
            case RewardType::NutSkin:
                text = Word(WordIDs::NutSkinplusplusID);
                log = "GiveSBgScreenRewerdHere";
                break;
            case RewardType::BoardSkin:
                text = Word(WordIDs::BoardSkinplusplusID);
                log = "GiveSBgScreenRewerdHere";
                break;
            case RewardType::GiftBox1:
            case RewardType::GiftBox2:
                break;
        }
        if (!log) continue;
        SetText(rewardTxt, text);
        if (rewardImage) rewardImage->sprite = entry.rewardSprite;
        engine::Log(log);
    }
    // The free spin is spent, so its button disappears; the video button set up below takes over
    // the offer.
    if (engine::Button* spin = spinBtn.Get()) {
        spin->interactable = false;
        spin->Owner()->SetActive(false);
    }
    PlayMenu(MenuAudioClips::RewardClaimEffect);
    const engine::Ref<LuckySpinManager> self(this);
    OnlyListener(videoSpinbtn, [self] {
        if (self) self->SpinByAd();
        if (self && self->videoSpinbtn) self->videoSpinbtn->Owner()->SetActive(false);
        PlayMenu(MenuAudioClips::Default);
    });
    if (engine::SceneObject* panel = congratulationsPanel.Get()) {
        if (engine::SceneObject* body = FirstChild(panel)) {
            // Undoes the shrinking of an earlier close, in case that left the body below full
            // size.
            body->GetTransform().SetLocalScale({1, 1, 1});
        }
        PanelPop::Show(panel, true);
    }
    // Offered after a free spin only. RewardByVideoAd sets spinByAd before its spin, so the result
    // of that spin brings no further offer.
    if (videoSpinbtn) videoSpinbtn->Owner()->SetActive(!spinByAd);
    OnlyListener(congrtClaim, [self] {
        if (self) self->CloseCongratulations();
    });
    SetText(unlockInfoText, Word(WordIDs::NextFreeSpinID) + " " + std::to_string(levelUnlockCount));
    OnRewardClaim.Invoke();
    PlayMenu(MenuAudioClips::SpinClaimBtn);
}

void LuckySpinManager::CloseCongratulations() {
    // One close per showing: a second press while the panel shrinks does nothing.
    if (congrtClaim) congrtClaim->onClick.RemoveAllListeners();
    PlayMenu(MenuAudioClips::Default);
    engine::SceneObject* panel = congratulationsPanel.Get();
    engine::SceneObject* body = FirstChild(panel);
    const engine::Ref<LuckySpinManager> self(this);
    // Shared by both ways of closing, with and without a body to shrink. It holds Refs because the
    // objects may be gone when the tween ends.
    auto done = [self, p = engine::Ref<engine::SceneObject>(panel),
                 b = engine::Ref<engine::SceneObject>(body)] {
        if (p) p->SetActive(false);
        // Restored only after the panel is off, so the body does not flash up at full size.
        if (b) b->GetTransform().SetLocalScale({1, 1, 1});
        // After a free spin the wheel panel stays open for the video offer; after the video spin
        // it closes too.
        if (self && self->spinByAd) self->EnableSpinnerPanel(false);
    };
    if (!body) {
        done();
        return;
    }
    engine::Tweens::Scale(&body->GetTransform(), engine::Vec3{0, 0, 0}, kPanelCloseSeconds)
        .OnComplete(done);
}

// --- video spin ---------------------------------------------------------------------------------

void LuckySpinManager::SpinByAd() {
    // With no video ready the press ends here: no spin starts and no event is sent.
    if (!KVT_AdsManager::IsRewardedVideoAvailable()) return;
    KVT_AdsManager::ShowRewardedVideo([self = engine::Ref<LuckySpinManager>(this)] {
        if (self) self->RewardByVideoAd();
    });
    Event("extra_spin_by_ad");
}

void LuckySpinManager::RewardByVideoAd() {
    // Set before the spin starts, because AddReward and CloseCongratulations read it once the
    // wheel has stopped.
    spinByAd = true;
    // The congratulations panel covers the wheel; the video's spin is meant to be watched.
    ShowPanel(congratulationsPanel, false);
    // StartSpin does not test isSpinnerRewardAvailable, which the free spin has already cleared;
    // that lets the video's spin run without a full level count.
    StartSpin();
}

}  // namespace game
