#include "game/flow/ui_manager.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/text/localization.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/ads/kvt_ads_manager.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/flow/time_handler.hpp"
#include "game/flow/time_presenter.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/menu/word_ids.hpp"
#include "game/profile/game_manager.hpp"
#include "game/profile/saturating.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/holes_references_setter.hpp"
#include "game/puzzle/level_references_setter.hpp"
#include "game/puzzle/screw_clicker.hpp"
#include "game/puzzle/tap_hooks.hpp"

namespace game {
namespace {

using Clip = GameplayAudioClips;

/// The screen whose hooks the puzzle calls now; a screen clears them only if they are its own.
const UIManager* g_hookOwner = nullptr;

std::string Word(WordIDs id) {
    return engine::Texts().Text(WordIdName(id));
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void ShowTextObject(const engine::Ref<engine::Text>& text, bool active) {
    if (text) text->Owner()->SetActive(active);
}

void SetUsable(const engine::Ref<engine::Button>& button, bool usable) {
    if (button) button->interactable = usable;
}

/// Clears a button's run-time listeners and binds `action` as its only one. One listener does
/// the action and then the clip, because an action may clear this very button's listeners,
/// which would skip a second listener in the same click.
template <typename F>
void Bind(const engine::Ref<engine::Button>& button, F action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

/// The image of a button's first child (the ticket picture of the panel's buttons).
engine::Image* FirstChildImage(const engine::Ref<engine::Button>& button) {
    if (!button) return nullptr;
    engine::Transform& t = button->GetTransform();
    if (t.ChildCount() == 0) return nullptr;
    return t.GetChild(0)->Owner()->GetComponent<engine::Image>();
}

void SetPicture(engine::Image* image, const engine::SpritePtr& sprite) {
    if (image) image->sprite = sprite;
}

}  // namespace

// --- creation and destruction -------------------------------------------------------------------

void UIManager::Awake() {
    referenceManager = ReferenceManager::Instance();
    levelManager = referenceManager ? referenceManager->LevelManager() : nullptr;
    const engine::Ref<UIManager> self(this);
    m_levelLoaded = LevelManager::OnLevelLoaded().Subscribe(engine::WhileAlive(
        self, [](UIManager* self, ExtraInfo info) { self->LevelManager_OnLevelLoaded(info); }));
    m_complete = GameController::OnLevelComplete().Subscribe(
        engine::WhileAlive(self, [](UIManager* self) { self->OnLevelComplete(); }));
    m_subComplete = GameController::OnSubLevelComplete().Subscribe(
        engine::WhileAlive(self, [](UIManager* self) { self->OnSubLevelComplete(); }));
    m_gameplay = GameController::OnGameplay().Subscribe(
        engine::WhileAlive(self, [](UIManager* self) { self->Gameplay(); }));
    m_fail = GameController::OnLevelFail().Subscribe(
        engine::WhileAlive(self, [](UIManager* self) { self->LevelFail(); }));
    m_revive = GameController::OnRevive().Subscribe(
        engine::WhileAlive(self, [](UIManager* self) { self->LevelRevive(); }));

    // The tap rule opens the add-hole panel, and the power-ups' own ends make the buttons usable.
    TapHooks::Current().openAddHolePanel = engine::WhileAlive(
        self, [](UIManager* self) { self->OnPowerUpClicked(ShortPanelState::AddHoleClick); });
    TapHooks::Current().powerUpsUsable = engine::WhileAlive(self, [](UIManager* self, bool usable) {
        self->ManangePowerUpsWhileAnyOneInAction(usable);
    });
    g_hookOwner = this;
}

void UIManager::OnDestroy() {
    LevelManager::OnLevelLoaded().Unsubscribe(m_levelLoaded);
    GameController::OnLevelComplete().Unsubscribe(m_complete);
    GameController::OnSubLevelComplete().Unsubscribe(m_subComplete);
    GameController::OnGameplay().Unsubscribe(m_gameplay);
    GameController::OnLevelFail().Unsubscribe(m_fail);
    GameController::OnRevive().Unsubscribe(m_revive);
    if (g_hookOwner == this) {
        TapHooks::Current().openAddHolePanel = nullptr;
        TapHooks::Current().powerUpsUsable = nullptr;
        g_hookOwner = nullptr;
    }
}

TimeHandler* UIManager::Timer() const {
    return referenceManager ? referenceManager->TimeHandler() : nullptr;
}

void UIManager::EnableTaps(bool on) {
    if (screwClick) screwClick->EnableInput(on);
}

bool UIManager::PartOver() const {
    return m_won || completed || failed || m_loading;
}

void UIManager::BeginPlay() {
    if (PartOver()) return;
    m_inPlay = true;
    ApplyPlay();
}

// The one place that runs or stops the countdown and the taps. Each panel only says that it is
// open or closed, so closing one gives back exactly what the others and the part allow, and a
// part that has ended stays stopped whatever is closed after it.
void UIManager::ApplyPlay() {
    const bool run = m_inPlay && !PartOver() && !m_powerUpPanelOpen && !m_hudStoreOpen;
    if (TimeHandler* t = Timer()) {
        // A running timer is left alone: starting it again would tick at once and then twice.
        if (!run) {
            t->PauseTimer();
        } else if (!t->IsInvoking()) {
            t->ResumeTimer();
        }
    }
    EnableTaps(run && !m_pauseOpen);
}

void UIManager::PlayGameBtn(GameplayAudioClips clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayGameBtn(clip);
}

bool UIManager::HardPart() {
    return GameManager::Instance().currentLeveltype == LevelType::HardChallange;
}

// --- level loaded and HUD -----------------------------------------------------------------------

void UIManager::LevelManager_OnLevelLoaded(ExtraInfo levelInfo) {
    levelNo = levelInfo.levelNumber;
    subLevelNo = levelManager ? levelManager->mainSubLevelCount : 0;
    SetLevelTextUI();
    SetLevelDotsUI();
    UpdateDatabaseUI();
    if (timePresenter) timePresenter->UpdateTimerText();
    SetUpGamePlayBtns();
    FirebaseAnalytics::Event("gameplay_started", "gameplay_started", "gameplay_started");
    const std::string levelEvent = "gameplay_lvl_started_" + std::to_string(levelNo);
    FirebaseAnalytics::Event(levelEvent, levelEvent, "gameplay_started");
    KVT_AdsManager::ShowBanner();
}

void UIManager::SetLevelTextUI() {
    SetText(levelNoText, Word(WordIDs::LevelID) + " " + std::to_string(levelNo));
}

void UIManager::SetLevelDotsUI() {
    auto lightDot = [this](std::size_t i) {
        if (i >= levelDots.size() || !levelDots[i].dotParent) return;
        engine::Transform& t = levelDots[i].dotParent->GetTransform();
        if (t.ChildCount() > 0) t.GetChild(0)->Owner()->SetActive(true);
    };
    if (subLevelNo == 1) {
        lightDot(0);
    } else if (subLevelNo == 2) {
        lightDot(0);
        lightDot(1);
    } else if (levelDots.size() > 2) {
        SetActive(levelDots[2].dotParent, true);
    }
}

void UIManager::UpdateDatabaseUI() {
    const std::string blue = std::to_string(GameManager::BlueCards());
    const std::string silver = std::to_string(GameManager::SilverCards());
    const std::string golden = std::to_string(GameManager::GoldenScrews());
    for (auto* t : {&blueTicketText, &miniStoreBlueTicketTxt, &availableBlueTicketTxt}) {
        SetText(*t, blue);
    }
    for (auto* t : {&silverTicketText, &miniStoreSilverTicketTxt, &availableSilverTicketTxt,
                    &availableSilverTicketTxtHardPanel}) {
        SetText(*t, silver);
    }
    SetText(miniStoregoldenScrewTxt, golden);
    SetText(screwCountTimeUpPanelTxt, golden);
}

void UIManager::SetUpGamePlayBtns() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayGameBg(true);

    const engine::Ref<UIManager> self(this);
    Bind(PauseBtn, engine::WhileAlive(self, [](UIManager* self) {
             self->OnPause();
             PlayGameBtn(Clip::PauseBtn);
         }));
    Bind(resumebtn, engine::WhileAlive(self, [](UIManager* self) {
             self->OnResume();
             PlayGameBtn(Clip::ResumeBtn);
         }));
    Bind(restartBtn, engine::WhileAlive(self, [](UIManager* self) {
             self->OnRestart();
             PlayGameBtn(Clip::RestartBtn);
         }));
    Bind(homebtn, engine::WhileAlive(self, [](UIManager* self) {
             self->OnHome();
             PlayGameBtn(Clip::HomeBtn);
         }));

    EnableSilverStore(true);
    EnableBlueStore(true);

    auto bindPowerUp = [self](const engine::Ref<engine::Button>& button, ShortPanelState state) {
        Bind(button, engine::WhileAlive(self, [state](UIManager* self) {
                 self->OnPowerUpClicked(state);
                 PlayGameBtn(Clip::PowerUpClick);
             }));
    };
    bindPowerUp(hammerPwrbtn, ShortPanelState::HammerClicked);
    bindPowerUp(removeScrewPwrbtn, ShortPanelState::ScrewRemoveClicked);
    bindPowerUp(undoPwrbtn, ShortPanelState::UndoClicked);
    bindPowerUp(restartPwrbtn, ShortPanelState::RestartClicked);

    m_lockedHammer = m_lockedRemoveScrew = m_lockedUndo = false;
    const bool hard = HardPart();
    // The restart power-up is a help for hard parts only.
    m_lockedRestart = !hard;
    if (hard) {
        ApplyPlay();
        OnPowerUpClicked(ShortPanelState::HardLevelWarning);
    } else {
        SetUsable(restartPwrbtn, false);
        BeginPlay();
    }

    // Early levels: none of the four in the first, only screw removal in the second's normal part.
    const int n = GameManager::NormalLevelNumber();
    if (n <= 0) {
        for (auto* b : {&hammerPwrbtn, &removeScrewPwrbtn, &undoPwrbtn, &restartPwrbtn}) {
            if (*b) (*b)->Owner()->SetActive(false);
        }
        return;
    }
    if (n > 1) return;
    if (hard) {
        m_lockedUndo = true;
        SetUsable(undoPwrbtn, false);
    } else {
        m_lockedUndo = m_lockedRestart = m_lockedHammer = true;
        SetUsable(removeScrewPwrbtn, true);
        SetUsable(undoPwrbtn, false);
        SetUsable(restartPwrbtn, false);
        SetUsable(hammerPwrbtn, false);
    }
}

void UIManager::ActiveMainPanel(bool gameplay, bool complete, bool fail) {
    SetActive(gamplayPanel, gameplay);
    ShowPanel(completePanel, complete);
    ShowPanel(levelFailPanel, fail);
}

// --- pause and scene changes --------------------------------------------------------------------

void UIManager::OnPause() {
    // A won part is already on its way to the completion panel and its chest; restart or home
    // from a pause menu would skip them.
    if (m_won || completed || m_loading) return;
    ShowPanel(pausePanel, true);
    m_pauseOpen = true;
    ApplyPlay();
    KVT_AdsManager::ShowInterstitial(AD_Placeholders::usePauseInterstitial, false);
    engine::Time::SetTimeScale(0);
}

void UIManager::OnResume() {
    engine::Time::SetTimeScale(1);
    m_pauseOpen = false;
    ApplyPlay();
    ShowPanel(pausePanel, false);
}

void UIManager::OnRestart() {
    // The time scale and the level type change only when the scene can be loaded at all, so a
    // missing scene leaves the game exactly where it was.
    if (!engine::Engine::Current().HasScene(currentScene)) {
        StartCoroutine(LoadScene(currentScene));
        return;
    }
    engine::Time::SetTimeScale(1);
    GameManager::PlayNormalPartNext();
    ShowPanel(pausePanel, false);
    StartCoroutine(LoadScene(currentScene));
}

void UIManager::OnRestartPwrUp() {
    StartCoroutine(LoadScene(currentScene));
}

void UIManager::OnHome() {
    if (!engine::Engine::Current().HasScene(nextScene)) {
        StartCoroutine(LoadScene(nextScene));
        return;
    }
    GameManager::PlayNormalPartNext();
    engine::Time::SetTimeScale(1);
    StartCoroutine(LoadScene(nextScene));
}

void UIManager::OnNext() {
    StartCoroutine(LoadScene(currentScene));
}

engine::Routine UIManager::LoadScene(std::string sceneName) {
    engine::Engine& eng = engine::Engine::Current();
    if (!eng.HasScene(sceneName)) {
        // The engine names the missing scene in its error; nothing else changes.
        eng.LoadScene(sceneName);
        co_return;
    }
    if (m_loading) co_return;
    m_loading = true;
    // The part is left: no countdown and no taps behind the loading panel.
    ApplyPlay();
    SetActive(loadingPanel, true);
    if (engine::Image* slider = loadingSlider.Get()) {
        slider->SetFillAmount(0);
        engine::Tweens::To<float>(
            slider, [slider] { return slider->FillAmount(); },
            [slider](const float& v) { slider->SetFillAmount(v); }, 1.0f, loadingTime)
            .SetEase(engine::Ease::Linear);
    }
    if (loadingPerc) StartCoroutine(TweenIntValue());
    co_await engine::WaitForSeconds(loadingTime);
    // The count runs on frame durations and falls a frame behind when the load began in a frozen
    // frame (from the pause menu); the last frame shown before the change is always complete.
    if (engine::Image* slider = loadingSlider.Get()) {
        engine::Tweens::KillTweensOf(slider);
        slider->SetFillAmount(1);
    }
    SetText(loadingPerc, "100 %");
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayGameBg(false);
    KVT_AdsManager::HideBanner();
    eng.LoadScene(sceneName);
}

engine::Routine UIManager::TweenIntValue() {
    if (loadingTime <= 0) {
        SetText(loadingPerc, "100 %");
        co_return;
    }
    float t = 0;
    while (t < loadingTime) {
        t += engine::Time::DeltaTime();
        const float fraction = std::clamp(t / loadingTime, 0.0f, 1.0f);
        // Halves go to the even neighbour (the default rounding mode).
        const int percent = static_cast<int>(std::nearbyint(fraction * 100));
        SetText(loadingPerc, std::to_string(percent) + " %");
        co_await engine::NextFrame();
    }
}

// --- power-up panel -----------------------------------------------------------------------------

void UIManager::OnPowerUpClicked(ShortPanelState currentPanelState) {
    // Once the part is won, lost or being left, no power-up is offered any more (a restart bought
    // during the win tick would skip the completion).
    if (currentPanelState != ShortPanelState::Default && PartOver()) return;
    currentShortPanelState = currentPanelState;
    for (auto* b : {&boosterPanelUseTicketBtn, &boosterPanelVideoAdBtn, &boosterPanelStorebtn,
                    &boosterPanelCloseBtn}) {
        if (*b) (*b)->onClick.RemoveAllListeners();
    }
    Bind(boosterPanelCloseBtn, engine::WhileAlive(this, [](UIManager* self) {
             self->OnPowerUpClicked(ShortPanelState::Default);
             PlayGameBtn(Clip::BackBtn);
         }));
    // Every state but closing holds the countdown: the power-up panel while it is open, the
    // hard-part warning and panel because the part has not begun.
    if (currentPanelState != ShortPanelState::Default &&
        currentPanelState != ShortPanelState::HardLevelWarning) {
        m_powerUpPanelOpen = true;
    }
    ApplyPlay();

    switch (currentPanelState) {
        case ShortPanelState::Default:
            ClosePowerUpPanels();
            return;
        case ShortPanelState::HardLevelWarning:
            ShowHardLevelWarning();
            return;
        default:
            ShowPowerUpPanel(PowerUpChoiceFor(currentPanelState));
            return;
    }
}

UIManager::PowerUpChoice UIManager::PowerUpChoiceFor(ShortPanelState state) const {
    switch (state) {
        case ShortPanelState::HammerClicked:
            return {true, WordIDs::StriketheboardwithahammerID, hammerIcon};
        case ShortPanelState::RestartClicked:
            return {true, WordIDs::TrytorestartthelevelID, restartIcon};
        case ShortPanelState::ScrewRemoveClicked:
            return {false, WordIDs::RemovetheScrewID, ScrewRomoveIcon};
        case ShortPanelState::UndoClicked:
            return {true, WordIDs::UndoYourTaskID, undoIcon};
        case ShortPanelState::AddHoleClick:
            return {false, WordIDs::AddtheextraHoleID, addHoleIcon};
        default:
            return {};
    }
}

void UIManager::ClosePowerUpPanels() {
    ShowPanel(BoosterPanel, false);
    ShowPanel(hardLevelPanel, false);
    ShowPanel(miniStoreParent, false);
    ShowPanel(silverTicketStorePanel, false);
    ShowPanel(blueTicketStorePanel, false);
    ShowPanel(goldenScrewStorePanel, false);
    EnableSilverStore(true);
    EnableBlueStore(true);
    m_powerUpPanelOpen = false;
    // A choice paid on the hard-part panel begins the part, as its continue does.
    if (m_awaitingHardPanel) {
        m_awaitingHardPanel = false;
        BeginPlay();
    } else {
        ApplyPlay();
    }
    ShowTextObject(availableSilverTicketTxt, false);
    ShowTextObject(availableBlueTicketTxt, false);
}

void UIManager::ShowHardLevelWarning() {
    if (GameManager::NormalLevelNumber() < 5) {
        StartCoroutine(EnableIndicatorWarnig(true, 0));
        if (SoundManager* sound = SoundManager::Instance()) {
            sound->PlayGameSfx(Clip::WarningEffect);
        }
        StartCoroutine(EnableIndicatorWarnig(false, 1.5f));
        return;
    }
    Bind(silverticketStorebtnHlw, engine::WhileAlive(this, [](UIManager* self) {
             self->EnableSilverStore(false);
             PlayGameBtn(Clip::Default);
         }));
    Bind(useTicketTimeBtnHlw, engine::WhileAlive(this, [](UIManager* self) {
             self->timeAddOnHardLevel = true;
             self->destoryPowerUpOnHardLevel = false;
             self->UseTicketClick();
             PlayGameBtn(Clip::Default);
         }));
    Bind(useTicketElePwrBtnHlw, engine::WhileAlive(this, [](UIManager* self) {
             self->timeAddOnHardLevel = false;
             self->destoryPowerUpOnHardLevel = true;
             self->UseTicketClick();
             PlayGameBtn(Clip::Default);
         }));
    Bind(continueBtnHlw, engine::WhileAlive(this, [](UIManager* self) {
             self->m_awaitingHardPanel = false;
             self->BeginPlay();
             ShowPanel(self->hardLevelPanel, false);
             // A store opened from this panel rebound its close button to come back here;
             // from now on it is the HUD's store again.
             self->EnableSilverStore(true);
             PlayGameBtn(Clip::Default);
         }));
    m_awaitingHardPanel = true;
    ShowPanel(hardLevelPanel, true);
}

void UIManager::ShowPowerUpPanel(const PowerUpChoice& choice) {
    SetPicture(FirstChildImage(boosterPanelUseTicketBtn),
               choice.silver ? silverTicketSingle : blueTicketSingle);
    SetPicture(FirstChildImage(boosterPanelStorebtn),
               choice.silver ? silverTicketDouble : blueTicketDouble);
    SetText(boosterPanelInfoText, Word(choice.info));
    if (boosterTypeImage) boosterTypeImage->sprite = choice.icon;
    Bind(boosterPanelUseTicketBtn, engine::WhileAlive(this, [](UIManager* self) {
             self->UseTicketClick();
             PlayGameBtn(Clip::Default);
         }));
    Bind(boosterPanelVideoAdBtn, engine::WhileAlive(this, [](UIManager* self) {
             self->GetRewardByVideoAd(false);
             PlayGameBtn(Clip::Default);
         }));
    const bool silver = choice.silver;
    Bind(boosterPanelStorebtn, engine::WhileAlive(this, [silver](UIManager* self) {
             if (silver) {
                 self->EnableSilverStore(false);
             } else {
                 self->EnableBlueStore(false);
             }
             PlayGameBtn(Clip::Default);
         }));
    ShowPanel(BoosterPanel, true);
    ShowTextObject(silver ? availableSilverTicketTxt : availableBlueTicketTxt, true);
}

engine::Routine UIManager::EnableIndicatorWarnig(bool con, float time) {
    co_await engine::WaitForSecondsRealtime(time);
    if (con) {
        ShowPanel(indicationPanel, true);
    } else {
        ShowPanel(indicationPanel, false);
        BeginPlay();
    }
}

// --- paying and granting ------------------------------------------------------------------------

void UIManager::UseTicketClick() {
    // The part ended while the panel was open: nothing is paid for a power-up that cannot act.
    if (PartOver()) return;
    switch (currentShortPanelState) {
        case ShortPanelState::HammerClicked:
        case ShortPanelState::RestartClicked:
        case ShortPanelState::UndoClicked:
        case ShortPanelState::HardLevelWarning:
            UseSilverTicket();
            break;
        case ShortPanelState::ScrewRemoveClicked:
        case ShortPanelState::AddHoleClick:
            UseBlueTicket();
            break;
        case ShortPanelState::Default:
            break;
    }
}

void UIManager::UseSilverTicket() {
    const int balance = GameManager::SilverCards();
    if (balance <= 0) {
        EnableSilverStore(false);
        return;
    }
    // The ticket and the power-up it buys reach the save in one write.
    const engine::PrefsStore::Transaction buy(engine::Prefs());
    GameManager::SetSilverCards(balance - 1);
    UpdateDatabaseUI();
    AddReward();
    engine::Prefs().Flush();
}

void UIManager::UseBlueTicket() {
    ShowTextObject(availableBlueTicketTxt, true);
    const int balance = GameManager::BlueCards();
    if (balance <= 0) {
        ShowPanel(miniStoreParent, true);
        ShowPanel(blueTicketStorePanel, true);
        EnableBlueStore(false);
        return;
    }
    const engine::PrefsStore::Transaction buy(engine::Prefs());
    GameManager::SetBlueCards(balance - 1);
    UpdateDatabaseUI();
    AddReward();
    engine::Prefs().Flush();
}

void UIManager::GetRewardByVideoAd(bool /*con*/) {
    if (!KVT_AdsManager::IsRewardedVideoAvailable()) {
        engine::Log("video ad not Available");
        return;
    }
    // The facade runs the action only when the reward is earned; the screen may be gone by then.
    KVT_AdsManager::ShowRewardedVideo(
        engine::WhileAlive(this, [](UIManager* self) { self->AddReward(); }));
}

void UIManager::AddReward() {
    // A video earned after the part ended grants nothing more than the panel closing.
    if (PartOver()) {
        OnPowerUpClicked(ShortPanelState::Default);
        return;
    }
    switch (currentShortPanelState) {
        case ShortPanelState::HammerClicked:
            GameManager::SetHammerPowerUp(SaturatingAdd(GameManager::HammerPowerUp(), 1));
            ManangePowerUpsWhileAnyOneInAction(false);
            OnHammerPowerUp.Invoke();
            break;
        case ShortPanelState::RestartClicked:
            GameManager::SetRestartPowerUp(SaturatingAdd(GameManager::RestartPowerUp(), 1));
            OnRestartPowerUp.Invoke();
            break;
        case ShortPanelState::ScrewRemoveClicked:
            GameManager::SetRemoveScrewPowerUp(
                SaturatingAdd(GameManager::RemoveScrewPowerUp(), 1));
            ManangePowerUpsWhileAnyOneInAction(false);
            OnRemoveScrewPowerUp.Invoke();
            break;
        case ShortPanelState::UndoClicked:
            GameManager::SetUndoPowerUp(SaturatingAdd(GameManager::UndoPowerUp(), 1));
            OnUndoPowerUp.Invoke();
            break;
        case ShortPanelState::HardLevelWarning:
            if (timeAddOnHardLevel) OnAddUpTimeExtraTime.Invoke();
            if (destoryPowerUpOnHardLevel) OnElectricPowerUp.Invoke();
            break;
        case ShortPanelState::AddHoleClick: {
            OnAddHolePowerUp.Invoke();
            LevelReferencesSetter* wiring =
                referenceManager ? referenceManager->levelReferencesSetter() : nullptr;
            HolesReferencesSetter* holes = wiring ? wiring->holesReferencesSetter.Get() : nullptr;
            if (holes) {
                if (holes->extraHole) holes->extraHole->isLocked = false;
                if (holes->extraHoleSprite) holes->extraHoleSprite->SetActive(false);
            }
            engine::Log("addHoleHere");
            break;
        }
        case ShortPanelState::Default:
            break;
    }
    UpdateDatabaseUI();
    OnPowerUpClicked(ShortPanelState::Default);
}

// --- in-level stores ----------------------------------------------------------------------------

void UIManager::EnableSilverStore(bool isHudStoreClick) {
    EnableStore(isHudStoreClick, true);
}

void UIManager::EnableBlueStore(bool isHudStoreClick) {
    EnableStore(isHudStoreClick, false);
}

void UIManager::EnableStore(bool isHudStoreClick, bool silver) {
    const engine::Ref<engine::Button>& open = silver ? silverTicketStoreBtn : blueTicketStoreBtn;
    const engine::Ref<engine::Button>& close =
        silver ? silverTicketStoreCloseBtn : blueTicketStoreCloseBtn;
    const engine::Ref<engine::SceneObject> panel =
        silver ? silverTicketStorePanel : blueTicketStorePanel;
    const engine::Ref<UIManager> self(this);
    if (isHudStoreClick) {
        Bind(open, engine::WhileAlive(self, [panel](UIManager* self) {
                 ShowPanel(self->miniStoreParent, true);
                 ShowPanel(panel, true);
                 // The store covers the board, and the tap input does not know about panels: a
                 // press on the store would also move the screw under it.
                 self->m_hudStoreOpen = true;
                 self->ApplyPlay();
                 PlayGameBtn(Clip::Default);
             }));
        Bind(close, engine::WhileAlive(self, [panel](UIManager* self) {
                 ShowPanel(self->miniStoreParent, false);
                 ShowPanel(panel, false);
                 self->m_hudStoreOpen = false;
                 self->ApplyPlay();
                 PlayGameBtn(Clip::BackBtn);
             }));
        return;
    }
    ShowPanel(miniStoreParent, true);
    ShowPanel(panel, true);
    Bind(close, engine::WhileAlive(self, [panel](UIManager* self) {
             ShowPanel(self->miniStoreParent, false);
             ShowPanel(panel, false);
             self->OnPowerUpClicked(self->currentShortPanelState);
             PlayGameBtn(Clip::BackBtn);
         }));
}

void UIManager::EnableScrewStore(bool enable) {
    if (!enable) return;
    ShowPanel(goldenScrewStorePanel, true);
    ShowPanel(miniStoreParent, true);
    const engine::Ref<UIManager> self(this);
    Bind(goldenScrewCloseBtn, engine::WhileAlive(self, [](UIManager* self) {
             ShowPanel(self->goldenScrewStorePanel, false);
             ShowPanel(self->miniStoreParent, false);
             PlayGameBtn(Clip::BackBtn);
         }));
}

// --- power-up buttons in action -----------------------------------------------------------------

void UIManager::ManangePowerUpsWhileAnyOneInAction(bool value) {
    // A power-up ending must not unlock what the early-level limits keep locked for this part.
    SetUsable(hammerPwrbtn, value && !m_lockedHammer);
    SetUsable(removeScrewPwrbtn, value && !m_lockedRemoveScrew);
    SetUsable(undoPwrbtn, value && !m_lockedUndo);
    if (HardPart()) SetUsable(restartPwrbtn, value && !m_lockedRestart);
}

void UIManager::AddExtraTickets() {
    GameManager::SetGoldenScrews(SaturatingAdd(GameManager::GoldenScrews(), 1));
    GameManager::SetBlueCards(SaturatingAdd(GameManager::BlueCards(), 1));
    GameManager::SetSilverCards(SaturatingAdd(GameManager::SilverCards(), 1));
    UpdateDatabaseUI();
}

}  // namespace game
