/*
 * Runs one day's mini game from the start through win, loss and pause to the scene change. A
 * requested state arrives on the change event; ChangeGameState records it and raises the event for
 * that state, and the completion event starts WinSequence. Win and loss are coroutines that show a
 * panel, wire its buttons and store the day's outcome under DayKey. Restart and home both end in
 * LoadSceneRoutine, which sets the time scale back before it loads.
 */
#include "game/minigame/mini_gameplay_handler.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/engine_local.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/text/localization.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/ads/kvt_ads_manager.hpp"
#include "game/flow/time_handler.hpp"
#include "game/live/challenge_day.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/menu/word_ids.hpp"
#include "game/minigame/screw_clicker.hpp"
#include "game/profile/game_manager.hpp"

namespace game {

namespace {

struct MiniGameEvents {
    engine::Event<GameState> change;
    engine::Event<> gameplay, complete, fail, revive;
};
MiniGameEvents& Events() {
    return engine::EngineLocal<MiniGameEvents>();
}

std::string Word(WordIDs id) { return engine::Texts().Text(WordIdName(id)); }

void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (o) o->SetActive(on);
}

/// Gives `button` this one run-time handler, dropping any from an earlier showing, so a panel
/// shown twice still runs each action once.
void OneHandler(const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

// Both branches look the clip up in the same gameplay list; effect only picks the source it plays
// on, and with it the volume group.
void GameSound(GameplayAudioClips clip, bool effect = false) {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    if (effect) {
        sound->PlayGameSfx(clip);
    } else {
        sound->PlayGameBtn(clip);
    }
}

void MenuSound(MenuAudioClips clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuBtn(clip);
}

void MiniGameMusic(bool on) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMiniGameBg(on);
}

// Uses the day the player chose, not currentLevel, which may have been clamped. The day is counted
// from 0 but reported from 1: selectedDay 4 gives "mini_game_day_started5".
void DayEvent(const char* what) {
    const std::string name = MiniGameplayHandler::DayEventName(what, ChallengeDay::selectedDay);
    FirebaseAnalytics::Event(name, name, what);
}

}  // namespace

engine::Event<GameState>& MiniGameplayHandler::changeMiniGameState() {
    return Events().change;
}
engine::Event<>& MiniGameplayHandler::OnGameplay() {
    return Events().gameplay;
}
engine::Event<>& MiniGameplayHandler::OnLevelComplete() {
    return Events().complete;
}
engine::Event<>& MiniGameplayHandler::OnLevelFail() {
    return Events().fail;
}
engine::Event<>& MiniGameplayHandler::OnRevive() {
    return Events().revive;
}

std::string MiniGameplayHandler::DayEventName(const char* what, int zeroBasedDay) {
    return std::string(what) + std::to_string(zeroBasedDay + 1);
}

// The level is set up after both subscriptions, so a state raised during the setup already finds
// its listener.
void MiniGameplayHandler::Awake() {
    const engine::Ref<MiniGameplayHandler> self(this);
    m_stateListener = changeMiniGameState().Subscribe([self](GameState s) {
        if (self) self->ChangeGameState(s);
    });
    m_completeListener = OnLevelComplete().Subscribe([self] {
        if (self) self->OnComplete();
    });
    currentLevel = ChallengeDay::selectedDay;
    SetUplevelData();
    KVT_AdsManager::ShowBanner();
}

void MiniGameplayHandler::Start() {
    MiniGameMusic(true);
    OneHandler(pauseBtn, [self = engine::Ref<MiniGameplayHandler>(this)] {
        if (self) self->OnPause();
    });
    DayEvent("mini_game_day_started");
}

// The change event loses only this object's listener, while the four events below are emptied
// completely, including listeners that other objects added.
void MiniGameplayHandler::OnDisable() {
    changeMiniGameState().Unsubscribe(m_stateListener);
    OnLevelComplete().Unsubscribe(m_completeListener);
    m_stateListener = m_completeListener = 0;
    // A later mini game starts with no listener left from this one.
    OnLevelComplete().Clear();
    OnLevelFail().Clear();
    OnGameplay().Clear();
    OnRevive().Clear();
}

void MiniGameplayHandler::SetUplevelData() {
    const int count = static_cast<int>(MiniGameLevelData.size());
    if (count == 0) {
        engine::LogError("MiniGameplayHandler: the scene has no mini-game levels");
        return;
    }
    if (currentLevel < 0 || currentLevel >= count) {
        // A day the levels do not cover still plays, on the nearest level there is.
        engine::LogError("MiniGameplayHandler: no mini-game level for day " +
                         std::to_string(currentLevel + 1) + " (the scene has " +
                         std::to_string(count) + ")");
        // With 28 levels, selectedDay 30 plays level index 27. DayKey and DayEvent still use 30,
        // so the outcome is stored for the day that was picked.
        currentLevel = std::clamp(currentLevel, 0, count - 1);
    }
    currentLevelObj = MiniGameLevelData[static_cast<std::size_t>(currentLevel)].levelObj;
    Show(currentLevelObj, true);
    if (TimeHandler* t = timer.Get()) {
        // The countdown starts here, before the timer's own start step would read its time.
        t->ReadTimeNow();
        t->StartTimmer();
    }
}

// After SetUplevelData the index is in range unless the scene has no levels; then the time is 0.
int MiniGameplayHandler::GetLevelTime() const {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(MiniGameLevelData.size())) return 0;
    return MiniGameLevelData[static_cast<std::size_t>(currentLevel)].levelTime;
}

void MiniGameplayHandler::ChangeGameState(GameState state) {
    // Set before the event is raised, so a listener that reads gameState sees the new state. Home
    // and SubComplete are only recorded.
    gameState = state;
    switch (state) {
        case GameState::Gameplay: OnGameplay().Raise(); break;
        case GameState::Complete: OnLevelComplete().Raise(); break;
        case GameState::Fail: OnLevelFail().Raise(); break;
        case GameState::Revive: OnRevive().Raise(); break;
        case GameState::Home:
        case GameState::SubComplete: break;
    }
}

void MiniGameplayHandler::EnableInput(bool on) {
    if (minigame::ScrewClicker* c = screwClicker.Get()) c->EnableInput(on);
}

std::string MiniGameplayHandler::DayKey() const {
    return ChallengeDay::GetDayID(ChallengeDay::selectedDay);
}

// --- win ----------------------------------------------------------------------------------------

void MiniGameplayHandler::OnComplete() { StartCoroutine(WinSequence()); }

engine::Routine MiniGameplayHandler::WinSequence() {
    // The countdown stops with the winning push: time running out during the pause before the
    // panel would otherwise put a loss over the win.
    if (TimeHandler* t = timer.Get()) t->PauseTimer();
    Show(confettiObj, true);
    EnableInput(false);
    GameSound(GameplayAudioClips::LevelComplete, true);
    // Counts real time, so the pause has the same length whatever the time scale is.
    co_await engine::WaitForSecondsRealtime(completeDelay);

    Show(currentLevelObj, false);
    if (canvas) canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    if (completeTimeText) {
        const TimeHandler* t = timer.Get();
        completeTimeText->text = Word(WordIDs::IttakesID) + " " +
                                 (t ? t->GetSpendTime() : std::string("00:00")) + " " +
                                 Word(WordIDs::toCompleteID);
    }
    ShowPanel(completePanel, true);
    if (screwSkinParent) {
        screwSkinParent->SetActive(true);
        const int skin = GameManager::CurrentCharacterSkin();
        // Skins 0 and 1 both show child 1, skin 2 shows child 2, skin 5 child 5; child 0 is not
        // switched on here. A negative skin also gives 1, which keeps the cast to an unsigned
        // index from turning it into a huge number.
        const std::size_t child = static_cast<std::size_t>(skin >= 2 ? skin : 1);
        engine::Transform& figures = screwSkinParent->GetTransform();
        if (child < figures.ChildCount()) {
            figures.GetChild(child)->Owner()->SetActive(true);
        } else {
            engine::LogWarning("no screw character figure " + std::to_string(child));
        }
    }
    co_await engine::WaitForSecondsRealtime(1.0f);

    // The handler is attached before the button is switched on below, so the button does not
    // appear without its action.
    OneHandler(continueBtn, engine::WhileAlive(this, [](MiniGameplayHandler* self) {
        self->OnHome();
        // OnHome only starts the load routine, so this object is still there for these lines.
        // Hiding the button keeps a second press from starting a second load during the half
        // second before the scene changes.
        if (self->continueBtn) self->continueBtn->Owner()->SetActive(false);
        Show(self->hudPanel, false);
        GameSound(GameplayAudioClips::HomeBtn);
    }));
    KVT_AdsManager::ShowInterstitial(AD_Placeholders::miniGameInterstitial, false);
    if (continueBtn) continueBtn->Owner()->SetActive(true);
    // Has to come before the reward write below, whose flush takes this value to the disk as well.
    GameManager::SetValue(DayKey(), static_cast<int>(ChallengeState::Completed));
    // The day's outcome reaches the disk with this write (it flushes), so a game closed on the
    // panel keeps the win.
    ChallengeDay::SetMonthlyuRewardAvailable(true);
    DayEvent("mini_game_day_completed");
}

// --- loss ---------------------------------------------------------------------------------------

void MiniGameplayHandler::OnFailed() { StartCoroutine(LossSequence()); }

// The buttons are wired before the first wait, so the panel can be used at once; only the
// analytics event comes a second later.
engine::Routine MiniGameplayHandler::LossSequence() {
    ShowPanel(failPanel, true);
    EnableInput(false);
    GameSound(GameplayAudioClips::LevelFailed, true);
    const engine::Ref<MiniGameplayHandler> self(this);
    OneHandler(restartBtnOnfailed, engine::WhileAlive(self, [](MiniGameplayHandler* self) {
        self->OnRestart();
        MenuSound(MenuAudioClips::Default);
    }));
    OneHandler(closeBtn, engine::WhileAlive(self, [](MiniGameplayHandler* self) {
        self->OnHome();
        MenuSound(MenuAudioClips::BackBtn);
    }));
    OneHandler(VideoAdBtn, engine::WhileAlive(self, [](MiniGameplayHandler* self) {
        self->AddTimeByAd();
        MenuSound(MenuAudioClips::Default);
    }));
    KVT_AdsManager::ShowInterstitial(AD_Placeholders::miniGameInterstitial, false);
    GameManager::SetValue(DayKey(), static_cast<int>(ChallengeState::Failed));
    // The record is written without a flush; the day's outcome is worth one of its own.
    engine::Prefs().Flush();
    co_await engine::WaitForSecondsRealtime(1.0f);
    DayEvent("mini_game_day_failed");
}

// When no video is ready nothing changes: the loss panel stays and its other buttons still work.
// The callback holds a Ref because the scene may be gone by the time the video ends.
void MiniGameplayHandler::AddTimeByAd() {
    if (!KVT_AdsManager::IsRewardedVideoAvailable()) return;
    KVT_AdsManager::ShowRewardedVideo([self = engine::Ref<MiniGameplayHandler>(this)] {
        if (self) self->GiveReward();
    });
}

// The time is added first, so the countdown restarts with the extra seconds on it. The day is
// already stored as Failed at this point; a later win writes Completed over it.
void MiniGameplayHandler::GiveReward() {
    TimeHandler* t = timer.Get();
    if (t) t->AddTime(kExtraSeconds);
    ShowPanel(failPanel, false);
    if (t) t->StartTimmer();
    EnableInput(true);
}

// --- pause and leaving --------------------------------------------------------------------------

void MiniGameplayHandler::OnPause() {
    ShowPanel(pausePanel, true);
    if (TimeHandler* t = timer.Get()) t->PauseTimer();
    KVT_AdsManager::ShowInterstitial(AD_Placeholders::miniGameInterstitial, false);
    EnableInput(false);
    const engine::Ref<MiniGameplayHandler> self(this);
    OneHandler(resumeBtn, engine::WhileAlive(self, [](MiniGameplayHandler* self) {
        self->OnResume();
        self->EnableInput(true);
        GameSound(GameplayAudioClips::ResumeBtn);
    }));
    OneHandler(restartBtn, engine::WhileAlive(self, [](MiniGameplayHandler* self) {
        self->OnRestart();
        GameSound(GameplayAudioClips::RestartBtn);
    }));
    OneHandler(homeBtn, engine::WhileAlive(self, [](MiniGameplayHandler* self) {
        self->OnHome();
        GameSound(GameplayAudioClips::HomeBtn);
    }));
    // Stops scaled time for the whole engine. OnResume and OnRestart set it back themselves; the
    // home button relies on LoadSceneRoutine for that.
    engine::Time::SetTimeScale(0);
}

void MiniGameplayHandler::OnResume() {
    engine::Time::SetTimeScale(1);
    if (TimeHandler* t = timer.Get()) t->ResumeTimer();
    ShowPanel(pausePanel, false);
}

void MiniGameplayHandler::OnRestart() {
    engine::Time::SetTimeScale(1);
    ShowPanel(pausePanel, false);
    // Loads the same scene again. selectedDay is static and keeps its value, so the new handler's
    // Awake picks the same day.
    LoadScene(engine::Engine::Current().ActiveSceneName());
}

void MiniGameplayHandler::OnHome() { LoadScene(kMainMenuScene); }

void MiniGameplayHandler::LoadScene(std::string sceneName) {
    StartCoroutine(LoadSceneRoutine(std::move(sceneName)));
}

// The name is taken by value because the routine outlives the call that starts it: after the wait,
// a reference to the caller's string would dangle.
engine::Routine MiniGameplayHandler::LoadSceneRoutine(std::string sceneName) {
    // Must come before the wait below, which counts scaled time: leaving from the pause panel with
    // a scale of 0, the half second would never pass and the scene would not load.
    engine::Time::SetTimeScale(1);
    Show(loadingPanel, true);
    if (canvas) canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
    co_await engine::WaitForSeconds(0.5f);
    // The sound router survives scene loads, so without this the mini game's loop would play on in
    // the next scene.
    MiniGameMusic(false);
    engine::Engine::Current().LoadScene(sceneName);
}

}  // namespace game
