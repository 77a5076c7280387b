#pragma once
// Decides, when the gameplay scene loads, which level and which part of it to play; activates that
// part's layout, gives the timer its limit (the designed time plus 10 seconds) and announces the
// loaded level 0.02 s of game time later. Advances the profile's level counter when a level is
// won, switches between the normal and the hard part, and wraps around after the last level.
//
// The position of the player lives in the profile: NormalLevelNumber and IsGameRepeating are
// stored, SubLevelNumber and currentLeveltype last as long as the program.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/scene_object.hpp"
#include "game/flow/extra_info.hpp"
#include "game/flow/level_info.hpp"
#include "game/flow/level_path.hpp"
#include "game/flow/level_type.hpp"

namespace game {

class LevelManager : public engine::Component {
  public:
    /// Raised 0.02 s of game time after the layout is chosen, never in the creation step (the
    /// current engine's event).
    static engine::Event<ExtraInfo>& OnLevelLoaded();

    // Run-time values.
    int levelNo = 0;
    int subLevelNo = 0;
    LevelInfo currentLevel;
    LevelType mainLevelType = LevelType::Normal;
    /// The level number shown: NormalLevelNumber + 1, unwrapped.
    int mainLevelCount = 0;
    /// 1 while the normal part is played, 2 while the hard part is.
    int mainSubLevelCount = 0;

    // Scene data.
    bool isTesting = false;
    int customLevelNumber = 1;
    int customSubLevelNumber = 1;
    bool loadFromScene = false;
    std::vector<LevelInfo> levels;
    bool loadFromResources = false;
    int resourseLevelCount = 0;
    LevelPath path;
    /// Instantiates the resource at a path for the resource-loading scheme; set by whoever builds
    /// the scene when it uses that scheme.
    std::function<engine::SceneObject*(const std::string& url)> instantiateResource;

    /// Subscribes to the hub's completion and failure events, then ActiveLevel().
    void Awake() override;
    /// Clears OnLevelLoaded and drops this manager's hub subscriptions.
    void OnDestroy() override;

    void ActiveLevel();
    void ValidateLevel(int& levelNo);
    void CheckNumberisValid(int& levelNo, int length);
    void CheckSceneLoadMethod();
    void LoadSceneFromCurrentScene(const LevelInfo& level);
    void LoadSceneFromResource(int levelNo);
    void SendLoadedLevel();

    /// Clears isTesting and returns the profile's NormalLevelNumber.
    int GetLevelNumber();
    int GetSubLevelNumber() const;
    /// The time limit of the part being played, in seconds, the 10 extra seconds included.
    int GetLevelTime() const;
    void AddHardLevelTime(int amount);
    bool IsLastSubLevel() const;
    void enableCurrentLevelObj(bool con);
    /// The layout being played, or nullptr.
    engine::SceneObject* CurrentLevelObj() const;

    // Hub listeners. A completion while the part has failed (until time is bought) is ignored.
    void OnLevelComplete();
    void OnSubLevelComplete();
    void OnLevelFail();

  private:
    /// The gameplay screen shows the part as lost.
    static bool PartFailed();
    /// The record of the part being played in `levels`, when there is one.
    const LevelInfo* PlayedRecord() const;

    engine::ListenerId m_completeListener = 0;
    engine::ListenerId m_subCompleteListener = 0;
    engine::ListenerId m_failListener = 0;
};

}  // namespace game
