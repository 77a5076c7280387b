#pragma once
// The gameplay screen: one component that owns every panel of the gameplay scene.
//
// While a level part is played it sets up the HUD once the level has loaded (level number, part
// dots, ticket balances, buttons), starts the timer or, for a hard part, first shows the hard-part
// warning or panel, runs the pause menu and the scene changes (restart, home, next) behind a
// loading panel, and runs the power-up panel: the player picks a power-up, pays one ticket or
// watches a rewarded video, and the power-up is granted through one of the scene events below.
// The level-end panels belong to the same component (their listeners are the hub's completion,
// failure and revive handlers).
//
// Sections of ui_manager.cpp: creation and destruction; level loaded and HUD; pause and scene
// changes; power-up panel; paying and granting; in-level stores; power-up buttons in action.
//
// Every scene reference may be absent: an absent widget is skipped.

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite.hpp"
#include "game/flow/extra_info.hpp"
#include "game/flow/level_dot.hpp"
#include "game/flow/short_panel_state.hpp"
#include "game/menu/gameplay_audio_clips.hpp"

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace game {

enum class WordIDs : int;

class LevelEndShow;
class LevelManager;
class ReferenceManager;
class ScrewClicker;
class TimeHandler;
class TimePresenter;

class UIManager : public engine::Component {
  public:
    // --- run-time values ----------------------------------------------------------------------
    /// The level number shown (1-based).
    int levelNo = 0;
    /// 1 while the normal part is played, 2 while the hard part is.
    int subLevelNo = 0;
    engine::Ref<game::ReferenceManager> referenceManager;
    engine::Ref<game::LevelManager> levelManager;
    /// The panel opened last; it stays after the panel closes, so a store goes back to it.
    ShortPanelState currentShortPanelState = ShortPanelState::Default;
    /// The choice made on the hard-part panel.
    bool timeAddOnHardLevel = false;
    bool destoryPowerUpOnHardLevel = false;
    // Level end.
    int collectedSticks = 0;
    bool failed = false;
    bool completed = false;

    // --- scene data: main panels --------------------------------------------------------------
    engine::Ref<engine::SceneObject> gamplayPanel;
    engine::Ref<engine::SceneObject> completePanel;
    engine::Ref<engine::SceneObject> levelFailPanel;
    engine::Ref<engine::SceneObject> pausePanel;

    // --- HUD ----------------------------------------------------------------------------------
    engine::Ref<engine::Text> levelNoText;
    /// Three dots: the normal part, the hard part, and one shown for any other part number.
    std::vector<LevelDot> levelDots;
    engine::Ref<engine::Text> blueTicketText;
    engine::Ref<engine::Text> silverTicketText;
    /// Shows the part's time limit as soon as the level has loaded, before the countdown runs.
    engine::Ref<game::TimePresenter> timePresenter;

    // --- gameplay buttons ---------------------------------------------------------------------
    engine::Ref<engine::Button> PauseBtn;
    engine::Ref<engine::Button> resumebtn;
    engine::Ref<engine::Button> restartBtn;
    engine::Ref<engine::Button> homebtn;

    // --- power-up buttons ---------------------------------------------------------------------
    engine::Ref<engine::Button> hammerPwrbtn;
    engine::Ref<engine::Button> removeScrewPwrbtn;
    engine::Ref<engine::Button> undoPwrbtn;
    engine::Ref<engine::Button> restartPwrbtn;
    /// Not bound: the add-hole panel opens from a tap on the locked hole.
    engine::Ref<engine::Button> addHolePwrbtn;

    // --- power-up panel -----------------------------------------------------------------------
    engine::Ref<engine::SceneObject> BoosterPanel;
    /// Its first child's image shows the ticket it costs.
    engine::Ref<engine::Button> boosterPanelUseTicketBtn;
    engine::Ref<engine::Button> boosterPanelVideoAdBtn;
    /// Its first child's image shows a pair of tickets.
    engine::Ref<engine::Button> boosterPanelStorebtn;
    engine::Ref<engine::Button> boosterPanelCloseBtn;
    engine::Ref<engine::Image> boosterTypeImage;
    /// What the chosen power-up does, in the current language.
    engine::Ref<engine::Text> boosterPanelInfoText;
    engine::Ref<engine::Text> availableSilverTicketTxt;
    engine::Ref<engine::Text> availableBlueTicketTxt;
    engine::SpritePtr silverTicketSingle;
    engine::SpritePtr silverTicketDouble;
    engine::SpritePtr blueTicketSingle;
    engine::SpritePtr blueTicketDouble;
    engine::SpritePtr hammerIcon;
    engine::SpritePtr undoIcon;
    engine::SpritePtr restartIcon;
    engine::SpritePtr ScrewRomoveIcon;
    engine::SpritePtr addHoleIcon;

    // --- hard part ----------------------------------------------------------------------------
    /// The warning shown for 1.5 s at the start of an early hard part.
    engine::Ref<engine::SceneObject> indicationPanel;
    engine::Ref<engine::SceneObject> hardLevelPanel;
    engine::Ref<engine::Button> useTicketTimeBtnHlw;
    engine::Ref<engine::Button> useTicketElePwrBtnHlw;
    engine::Ref<engine::Button> silverticketStorebtnHlw;
    engine::Ref<engine::Button> continueBtnHlw;
    engine::Ref<engine::Text> availableSilverTicketTxtHardPanel;

    // --- in-level ticket stores ---------------------------------------------------------------
    engine::Ref<engine::SceneObject> miniStoreParent;
    engine::Ref<engine::SceneObject> silverTicketStorePanel;
    engine::Ref<engine::SceneObject> blueTicketStorePanel;
    engine::Ref<engine::SceneObject> goldenScrewStorePanel;
    /// HUD entries.
    engine::Ref<engine::Button> silverTicketStoreBtn;
    engine::Ref<engine::Button> blueTicketStoreBtn;
    engine::Ref<engine::Button> silverTicketStoreCloseBtn;
    engine::Ref<engine::Button> blueTicketStoreCloseBtn;
    engine::Ref<engine::Button> goldenScrewCloseBtn;
    engine::Ref<engine::Text> miniStoreBlueTicketTxt;
    engine::Ref<engine::Text> miniStoreSilverTicketTxt;
    engine::Ref<engine::Text> miniStoregoldenScrewTxt;

    // --- scene changes ------------------------------------------------------------------------
    /// The menu scene.
    std::string nextScene;
    /// The gameplay scene.
    std::string currentScene;
    engine::Ref<engine::SceneObject> loadingPanel;
    /// Seconds of game time the loading panel shows before the scene changes.
    float loadingTime = 2;
    /// Its fill shows the progress.
    engine::Ref<engine::Image> loadingSlider;
    engine::Ref<engine::Text> loadingPerc;

    // --- other --------------------------------------------------------------------------------
    engine::Ref<game::ScrewClicker> screwClick;
    engine::Ref<engine::Text> screwCountTimeUpPanelTxt;

    // --- power-up events (the scene connects them to the puzzle) ------------------------------
    engine::SceneEvent<> OnHammerPowerUp;
    engine::SceneEvent<> OnRestartPowerUp;
    engine::SceneEvent<> OnRemoveScrewPowerUp;
    engine::SceneEvent<> OnUndoPowerUp;
    engine::SceneEvent<> OnAddHolePowerUp;
    engine::SceneEvent<> OnElectricPowerUp;
    engine::SceneEvent<> OnAddUpTimeExtraTime;

    // --- steps --------------------------------------------------------------------------------
    /// Takes the registry and the level manager, subscribes to the loaded-level event and the
    /// hub's events, and installs the puzzle's hooks into this screen.
    void Awake() override;
    /// Drops every subscription and hook this screen made.
    void OnDestroy() override;

    // --- level loaded and HUD -----------------------------------------------------------------
    void LevelManager_OnLevelLoaded(ExtraInfo levelInfo);
    void SetLevelTextUI();
    void SetLevelDotsUI();
    /// Writes the balances into every balance text that exists.
    void UpdateDatabaseUI();
    void SetUpGamePlayBtns();
    void Gameplay() { ActiveMainPanel(true, false, false); }
    void ActiveMainPanel(bool gameplay, bool complete, bool fail);

    // --- pause and scene changes --------------------------------------------------------------
    /// Shows the pause menu and freezes game time (time scale 0).
    void OnPause();
    void OnResume();
    /// Restarts the level from its normal part.
    void OnRestart();
    /// Restarts the part being played (the restart power-up).
    void OnRestartPwrUp();
    void OnHome();
    void OnNext();
    /// Shows the loading panel for loadingTime seconds of game time, then loads `sceneName`.
    /// A scene that does not exist logs its error and the screen goes back to where it was.
    engine::Routine LoadScene(std::string sceneName);
    /// Shows the loading percentage ("37 %") every frame until loadingTime has passed.
    engine::Routine TweenIntValue();

    // --- power-up panel -----------------------------------------------------------------------
    void OnPowerUpClicked(ShortPanelState currentPanelState);
    /// After `time` seconds of real time: shows the warning (`con`), or hides it and starts play.
    engine::Routine EnableIndicatorWarnig(bool con, float time);
    /// true binds the HUD entry; false opens the store from a panel it goes back to.
    void EnableSilverStore(bool isHudStoreClick);
    void EnableBlueStore(bool isHudStoreClick);
    /// Shows the golden-screw store (enable) with a close button that hides it again.
    void EnableScrewStore(bool enable);

    // --- paying and granting ------------------------------------------------------------------
    void UseTicketClick();
    void UseSilverTicket();
    void UseBlueTicket();
    /// Shows a rewarded video that grants the power-up when the reward is earned.
    void GetRewardByVideoAd(bool con);
    void AddReward();
    /// Power-up buttons usable (true) or not while a power-up acts. Buttons the early levels
    /// lock stay unusable.
    void ManangePowerUpsWhileAnyOneInAction(bool value);
    /// One golden screw, one blue and one silver ticket more (a developer aid).
    void AddExtraTickets();

    // --- level end (ui_manager_level_end.cpp) ------------------------------------------------
    /// Seconds: the pacing of the win sequences; the tick shows for half of it.
    float winDelay = 2;
    engine::Ref<engine::SceneObject> tickPanel;
    /// The board picture behind the layout.
    engine::Ref<engine::SceneObject> boardObj;
    /// Camera-space while the completion panel shows the screw character, overlay otherwise.
    engine::Ref<engine::Canvas> uICanvas;
    /// One child per screw character; child 0 is never shown.
    engine::Ref<engine::SceneObject> screwSkinParent;
    engine::Ref<engine::SceneObject> confettiObj;
    /// The completion panel's celebration: confetti, the stars for the time taken, the rewards
    /// counted up.
    engine::Ref<LevelEndShow> levelEndShow;
    engine::Ref<engine::Text> completeTimeText;
    engine::Ref<engine::SceneObject> trophyObj;
    engine::Ref<engine::Button> continueBtn;
    engine::Ref<engine::Button> useScrewToAddTimeBtn;
    engine::Ref<engine::Button> screwStoreTimeUpPanelBtn;
    engine::Ref<engine::Button> retryChallegeBtn;
    engine::Ref<engine::Button> failedPanelcloseBtn;
    /// Golden screws one purchase of time costs.
    int screwAmountToGainTime = 10;
    /// Whole seconds one purchase adds.
    int timeToAdd = 30;
    engine::Ref<engine::SceneObject> reviveButtonFailPanel;
    engine::Ref<engine::Button> noVideoObj;

    // Hub listeners.
    void OnLevelComplete();
    void OnSubLevelComplete();
    void LevelFail();
    void LevelRevive();
    /// Tick, then the scene reloads for the hard part.
    engine::Routine subLevelComplete();
    /// Tick, then the completion panel with its steps and waits (`panelTime` seconds of pacing).
    engine::Routine LoadCompletePanel(float panelTime);
    engine::Routine LoadFailPanel(float panelTime);
    engine::Routine Revive(float panelTime, bool showAd);
    /// One screw character more when the next level's number is one of the listed ones.
    void UnlockCHaractersSkinsBasedOnLevels();
    void EnableTrophyLeague();
    /// Binds the failure panel's four buttons and refreshes its balances.
    void AssignFailedPanelData();
    /// Buys timeToAdd seconds for screwAmountToGainTime golden screws, or opens their store. On a
    /// board that is already clear the part is won at once.
    void AddRewardTimeOnTimeUp();
    void DisableReveiveBtn();
    void HideNoVideoObj();
    void RevivePlayer() {}
    /// Developer shortcuts: win or lose the part being played at once.
    void TestLevelComplete();
    void TestLevelFaild();
    // --- end of level end -----------------------------------------------------------------------

  private:
    /// What the power-up panel offers for a power-up: paid with a silver or a blue ticket, the
    /// line that explains it and its icon.
    struct PowerUpChoice {
        bool silver = false;
        WordIDs info{};
        engine::SpritePtr icon;
    };
    PowerUpChoice PowerUpChoiceFor(ShortPanelState state) const;
    /// Closing: every power-up panel and store goes, and play goes on (or, after the hard-part
    /// panel, begins).
    void ClosePowerUpPanels();
    /// Before a hard part: the warning on early levels, else the panel that offers time or a
    /// power-up for tickets.
    void ShowHardLevelWarning();
    void ShowPowerUpPanel(const PowerUpChoice& choice);
    TimeHandler* Timer() const;
    void EnableTaps(bool on);
    /// Raises the part's win when every plank has already fallen.
    void CompleteIfBoardIsClear();
    /// Won, lost, or being left for another scene: the part never runs again in this load.
    bool PartOver() const;
    /// The part begins (or goes on after bought time): its countdown and taps run unless a panel
    /// holds them.
    void BeginPlay();
    /// Runs or stops the countdown and the taps by the part and the panels open now.
    void ApplyPlay();
    static void PlayGameBtn(GameplayAudioClips clip);
    void EnableStore(bool isHudStoreClick, bool silver);
    /// Whether a hard part is played (the profile's level type).
    static bool HardPart();

    engine::ListenerId m_levelLoaded = 0;
    engine::ListenerId m_complete = 0;
    engine::ListenerId m_subComplete = 0;
    engine::ListenerId m_gameplay = 0;
    engine::ListenerId m_fail = 0;
    engine::ListenerId m_revive = 0;
    /// Power-up buttons the early-level limits made unusable for this part.
    bool m_lockedHammer = false;
    bool m_lockedRemoveScrew = false;
    bool m_lockedUndo = false;
    bool m_lockedRestart = false;
    /// A scene change is under way (a second one is ignored).
    bool m_loading = false;
    /// The part has begun and has not ended: countdown and taps run while no panel holds them.
    bool m_inPlay = false;
    /// The normal part was won (the tick before the reload runs).
    bool m_won = false;
    /// Panels that hold the countdown and the taps (the pause menu holds only the taps; game time
    /// stands still under it).
    bool m_powerUpPanelOpen = false;
    bool m_hudStoreOpen = false;
    bool m_pauseOpen = false;
    /// The hard-part panel is up: closing it by a paid choice begins the part.
    bool m_awaitingHardPanel = false;
};

}  // namespace game
