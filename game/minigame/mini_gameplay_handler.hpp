#pragma once
// The flow of one sorting mini-game level, played for a day of the monthly challenge: it shows
// the chosen day's layout and runs its countdown, pauses and resumes, and on a win or a loss
// shows its panel, writes the outcome into that day's record and leaves for the menu or plays
// again. One per "MiniGame" scene.

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/game_state.hpp"

namespace game {

class TimeHandler;

namespace minigame {
class ScrewClicker;

/// One level of the mini game.
struct MiniGameLevelData {
    /// The level's object tree, hidden until chosen.
    engine::Ref<engine::SceneObject> levelObj;
    /// Seconds on the countdown.
    int levelTime = 0;
    /// The day's reward belongs to the monthly calendar; the mini game does not read it.
    int reward = 0;
};
}  // namespace minigame

class MiniGameplayHandler : public engine::Component {
  public:
    /// Seconds of extra time one rewarded video buys.
    static constexpr int kExtraSeconds = 60;

    // Scene data.
    engine::Ref<engine::SceneObject> hudPanel, pausePanel, completePanel, failPanel, loadingPanel;
    engine::Ref<engine::Button> pauseBtn, resumeBtn, restartBtn, homeBtn;
    engine::Ref<engine::Button> continueBtn;
    engine::Ref<engine::Button> restartBtnOnfailed, closeBtn, VideoAdBtn;
    /// The levels, indexed by the day of the month (0 for the 1st).
    std::vector<minigame::MiniGameLevelData> MiniGameLevelData;
    engine::Ref<engine::Canvas> canvas;
    /// One hidden screw character per screw skin.
    engine::Ref<engine::SceneObject> screwSkinParent;
    engine::Ref<engine::SceneObject> confettiObj;
    engine::Ref<engine::Text> completeTimeText;
    /// Seconds (real time) between the winning push and the complete panel.
    float completeDelay = 1.0f;
    engine::Ref<TimeHandler> timer;
    engine::Ref<minigame::ScrewClicker> screwClicker;

    // Run time.
    int currentLevel = 0;
    engine::Ref<engine::SceneObject> currentLevelObj;
    GameState gameState = GameState::Home;

    /// The mini game's state broadcast (the current engine's events).
    static engine::Event<GameState>& changeMiniGameState();
    static engine::Event<>& OnGameplay();
    static engine::Event<>& OnLevelComplete();
    static engine::Event<>& OnLevelFail();
    static engine::Event<>& OnRevive();

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void OnPause();
    void OnResume();
    void OnRestart();
    void OnHome();
    /// The countdown ran out.
    void OnFailed();
    /// The last screw went into a hole of its colour.
    void OnComplete();
    /// Offers a rewarded video for extra time, when one is available.
    void AddTimeByAd();
    /// The video's reward: more time, and play on.
    void GiveReward();
    int GetLevelTime() const;
    void ChangeGameState(GameState state);
    void SetUplevelData();
    void LoadScene(std::string sceneName);

    /// "mini_game_day_started" + the one-based day, and the like.
    static std::string DayEventName(const char* what, int zeroBasedDay);

  private:
    engine::Routine WinSequence();
    engine::Routine LossSequence();
    engine::Routine LoadSceneRoutine(std::string sceneName);
    void EnableInput(bool on);
    /// The selected day's record key.
    std::string DayKey() const;

    engine::ListenerId m_stateListener = 0;
    engine::ListenerId m_completeListener = 0;
};

}  // namespace game
