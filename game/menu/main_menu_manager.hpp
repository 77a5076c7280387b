#pragma once
// The main menu: shows the three balances and the chosen background, gives the menu's buttons
// their click sounds, opens the features that need a level (races, master pass, trophy league)
// or shows the button's lock label, keeps the race button up to date, and leaves for the
// gameplay or the mini-game scene. The other panels of the menu (daily reward, spin, chest,
// challenge, skin store, currency store, settings) are driven by their own components; the menu
// only adds their buttons' sounds.
//
// The menu keeps nothing between visits: it is rebuilt with its scene and reads the profile and
// the feature managers when it needs them. Every scene reference may be absent.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/sprite.hpp"
#include "game/menu/menu_ui.hpp"

namespace game {

inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kGameplaySceneName = "Gameplay";
inline constexpr const char* kMiniGameScene = "MiniGame";

class MainMenuManager : public engine::Component {
  public:
    // --- scene data ---------------------------------------------------------------------------
    MenuUI mUI;
    /// Backgrounds by the profile's CurrentBgSkin; element 0 is the one used before any choice.
    std::vector<engine::SpritePtr> bgSprites;

    // --- steps --------------------------------------------------------------------------------
    /// Balances, button wiring, background, music and click sounds, "menu_started", the race
    /// button refresh, the league indicator 0.5 s later, and the banner.
    void Start() override;

    // --- operations ---------------------------------------------------------------------------
    /// Writes GoldenScrews, SilverCards and BlueCards into each of the six balance texts there is.
    void UpdateUIEconomy();
    /// The background of the chosen skin (picture 0 for a choice with no picture).
    void UpdateBg();
    /// Restarts the race button refresh.
    void UpdateRaceBtn();
    /// Hides the menu, pauses its music and loads the mini game at once.
    void loadMiniGame();
    /// Leaves for the gameplay scene, or shows the no-connection notice when the ad settings
    /// require a connection and there is none.
    void PlayClick();
    void DisableRaceFinishIndicator();
    /// The league button's attention indicator: shown when the league is open to the player and
    /// not yet joined.
    void SetUpIndicator();

    // --- feature openings ---------------------------------------------------------------------
    void OpenRace();
    void OpenMasterPass();
    void OpenTrophyLeague();

    /// Whether a scene change is under way (a second tap on Play is ignored meanwhile).
    bool IsLoading() const { return m_loading; }

  private:
    /// Hides the race button, then after 0.5 s of game time shows it for the running race.
    engine::Routine RaceButtonRefresh();
    /// The loading screen and bar, then the gameplay scene.
    engine::Routine LoadGameplay();
    void WireButtons();
    void AddClickSounds();

    engine::RoutineId m_raceRefresh = 0;
    bool m_loading = false;
};

/// The text of a button's lock label (its first child's first text, active or not); null when
/// the button has none.
engine::Text* LockLabelText(const engine::Button& button);
/// The lock label object itself, or null.
engine::SceneObject* LockLabel(const engine::Button& button);

}  // namespace game
