#pragma once
// Balloon and screw races against computer racers. The first racer to complete L levels wins;
// the player wins ties. A race lasts three hours from joining. The player's count grows with every
// completed level; each completed sub-level or level gives one random draw among all racers, and
// a computer racer hit by it gains one level, at most once per level the player completes. A win
// pays the next reward of the designer's cycle and doubles L for the next race (3, 6, 9, 9, ...);
// a loss or an expired race pays nothing. Either way the next race is of the other kind.
//
// One long-lived object: the first RaceManager survives scene loads and a later one destroys its
// own object. Its panels are its children, so the clock and the fail panel go on in every scene
// and the level end can show the status panel over the gameplay screen.
//
// Persisted: "IsRaceStarted", "isRaceFailed", "isBallonRace", "RaceWinByPlayer", "raceEndTime"
// (the fixed stored date form), "playerStartLevel", "LevelsToWinRace", "RewardIndex", and each
// racer's keys (race_character.hpp).
//
// Sections of race_manager.cpp: properties; creation; menu operations; joining; progress; status
// panel; clock; end; claim and fail close; looks and ranks.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite.hpp"
#include "game/flow/singleton_persistent.hpp"
#include "game/live/chest_reward.hpp"
#include "game/live/race_character.hpp"
#include "game/menu/menu_features.hpp"
#include "game/profile/stored_time.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class MainMenuManager;

/// One row of the status panel.
struct RaceStatsCard {
    engine::Ref<engine::Image> skin;
    engine::Ref<engine::Image> fillBar;
    engine::Ref<engine::SceneObject> pointer;
    engine::Ref<engine::Text> levelCompleted;
};

class RaceManager : public SingletonPersistent<RaceManager>, public RaceManagerApi {
  public:
    /// The shared instance: the registered one, else the first RaceManager of the loaded scenes;
    /// none when there is no race manager at all (nothing is made on demand).
    static RaceManager* Instance();

    static constexpr const char* kRaceEndTimeKey = "raceEndTime";
    /// A race lasts this long from joining.
    static constexpr int kRaceMinutes = 180;
    /// The player's stored name; shown in the current language.
    static constexpr const char* kPlayerName = "You";

    // --- scene data ---------------------------------------------------------------------------
    /// The reward cycle; a win pays Rewards[RewardIndex].
    std::vector<ChestReward> Rewards;
    /// The next reward's preview on the join panels.
    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::Text> rewardAmountText;
    /// The same preview on the screw kind's join panel.
    engine::Ref<engine::Image> screwJoinRewardIcon;
    engine::Ref<engine::Text> screwJoinRewardAmount;
    /// The level end's panel of every racer's progress.
    engine::Ref<engine::SceneObject> statusPanel;
    std::vector<RaceStatsCard> raceStatsCard;
    std::vector<engine::Ref<RaceCharacter>> ballonRaceCharacters;
    std::vector<engine::Ref<RaceCharacter>> screwRaceCharacters;
    /// Their local y bounds the racers' climb (start at or below finish).
    engine::Ref<engine::SceneObject> ballonStartPoint, ballonFinishPoint;
    engine::Ref<engine::SceneObject> screwStartPoint, screwFinishPoint;
    engine::Ref<engine::Image> ballonRewardIcon, screwRewardIcon;
    engine::Ref<engine::Text> ballonRewardAmount, screwRewardAmount;
    engine::Ref<engine::SceneObject> ballonJoinPanel, ballonRacePanel, screwJoinPanel,
        screwRacePanel, ballonFinishPanel, screwFinishPanel, failPanel;
    engine::Ref<engine::Button> failBtn;
    /// "Win L games in a row ..." on the join panels.
    std::vector<engine::Ref<engine::Text>> winRaceIntoTexts;
    /// One per balloon racer.
    std::vector<engine::Ref<engine::Text>> nameText;
    /// Computer racers' display names.
    std::vector<std::string> aiNames;
    /// One per balloon racer, and the place pictures, first place first.
    std::vector<engine::Ref<engine::Image>> rankImages;
    std::vector<engine::SpritePtr> rankSprites;
    /// The looks, by look index.
    std::vector<engine::SpritePtr> skins;
    /// "2H59m".
    std::vector<engine::Ref<engine::Text>> timeLeftText;
    /// The screw race's podium, laid out like a racer's skinParent.
    engine::Ref<engine::SceneObject> screw1stPos, screw2ndPos, screw3rdPos;
    /// Looked up in the scene when missing.
    engine::Ref<MainMenuManager> mainMenu;
    /// The NormalLevelNumber from which races open.
    int unlockAfterLevelSetting = 5;

    // --- run time -----------------------------------------------------------------------------
    int playerSelectedSkin = 0;
    std::vector<engine::Ref<RaceCharacter>> rankedList;
    int unlockedLevels = 0;
    RaceType raceType = RaceType::Balloon;

    // --- persisted properties -----------------------------------------------------------------
    static bool isRaceStarted();
    static void SetIsRaceStarted(bool value);
    static void SetIsRaceFailed(bool value);
    static bool isBallonRace();
    static void SetIsBallonRace(bool value);
    static bool RaceWinByPlayer();
    static void SetRaceWinByPlayer(bool value);
    static int playerStartLevel();
    static void SetPlayerStartLevel(int value);
    /// L, within 3 to 9.
    static int LevelsToWinRace();
    static void SetLevelsToWinRace(int value);
    static int RewardIndex();
    static void SetRewardIndex(int value);

    // --- steps --------------------------------------------------------------------------------
    /// Claims or refuses the single instance; names, looks and places; the fail button; the clock
    /// of a running race (which ends an expired one at once); the next reward's preview.
    void Awake() override;

    // --- RaceManagerApi (the main menu) -------------------------------------------------------
    int unlockAfterLevel() const override { return unlockAfterLevelSetting; }
    /// Opens (true) or closes (false) the panels of the current kind.
    void EnableRacePanels(bool con) override;
    RaceType GetRaceType() override;
    /// Some racer of the current kind has reached L.
    bool IsRaceFinished() override;
    bool isRaceFailed() override;

    // --- scene-bound operations ---------------------------------------------------------------
    /// The join panels' start button.
    void StartRace();
    /// The finish panels' claim button.
    void ClaimReward();
    /// The fail panel's button.
    void OnFailPanelClose();

    // --- the level end ------------------------------------------------------------------------
    /// After a completed level (true: settles the race and shows the status panel) or
    /// sub-level (false).
    void UpdateCharacterLevel(bool showStatusBar);
    /// Lets every computer racer advance again during the next level.
    void resetRankAssigning();
    void EnableRaceStatusOPnCompletePanel(bool con);

    /// The racers of the current kind.
    const std::vector<engine::Ref<RaceCharacter>>& Racers() const;
    /// The remaining time as the clock shows it ("2H59m"), from the stored end time.
    std::string TimeLeftText() const;

  private:
    void MyEnable();
    void SetUpRacePanels(bool con);
    void AssignRanks();
    void MoveRacer(RaceCharacter& racer, float duration);
    void SetNameAndSkin();
    void ShowNames();
    void ShowWinPanel(bool showStatusBar);
    void StartClock();
    void StopClock();
    void UpdateTime();
    void EndRace();
    void ShowReward(const engine::Ref<engine::Image>& icon, const engine::Ref<engine::Text>& amount);
    void ShowNextReward();
    bool PlayerFinished();
    const ChestReward* CurrentReward() const;
    void ResetCounts();
    void RefreshPlayerSkin();
    MainMenuManager* Menu();

    engine::InvokeId m_clock = 0;
    std::optional<StoredTimePoint> m_endTime;
};

/// Points the main menu's race lookup at RaceManager::Instance(). The game's start calls it.
void InstallRaceManagerLookup();

}  // namespace game
