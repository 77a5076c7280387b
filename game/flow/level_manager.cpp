/*
 * Chooses the level and part to play from the saved progress, loads it and moves that progress on
 * when a part ends. Awake subscribes to the hub's outcome events and then runs ActiveLevel, which
 * picks the part, brings the index into the list, loads by the configured scheme and announces the
 * level shortly after. The outcome handlers change only the profile, not the loaded board, so
 * their effect shows when ActiveLevel next runs. levelNo and subLevelNo index the list and
 * currentLevel is a copy of the chosen record; time limits are read and changed in the list.
 */
#include "game/flow/level_manager.hpp"

#include <string>

#include "engine/core/engine_local.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/flow/ui_manager.hpp"
#include "game/live/complete_chest.hpp"
#include "game/profile/game_manager.hpp"
#include "game/profile/saturating.hpp"

namespace game {

namespace {
struct LevelLoaded {
    engine::Event<ExtraInfo> event;
};
}  // namespace

engine::Event<ExtraInfo>& LevelManager::OnLevelLoaded() {
    return engine::EngineLocal<LevelLoaded>().event;
}

namespace {

bool InRange(int index, std::size_t size) {
    // The sign is tested first because a negative index cast to size_t becomes a huge number.
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

}  // namespace

void LevelManager::Awake() {
    const engine::Ref<LevelManager> self(this);
    // The returned handles are kept so that OnDestroy can remove exactly these listeners and leave
    // those of other objects on the hub's events.
    m_completeListener = GameController::OnLevelComplete().Subscribe(
        engine::WhileAlive(self, [](LevelManager* self) { self->OnLevelComplete(); }));
    m_subCompleteListener = GameController::OnSubLevelComplete().Subscribe(
        engine::WhileAlive(self, [](LevelManager* self) { self->OnSubLevelComplete(); }));
    m_failListener = GameController::OnLevelFail().Subscribe(
        engine::WhileAlive(self, [](LevelManager* self) { self->OnLevelFail(); }));
    ActiveLevel();
}

void LevelManager::OnDestroy() {
    OnLevelLoaded().Clear();
    // The hub clears its events when it goes; a manager that goes on its own must not leave its
    // listeners behind.
    GameController::OnLevelComplete().Unsubscribe(m_completeListener);
    GameController::OnSubLevelComplete().Unsubscribe(m_subCompleteListener);
    GameController::OnLevelFail().Unsubscribe(m_failListener);
}

void LevelManager::ActiveLevel() {
    levelNo = GetLevelNumber();
    // Taken before ValidateLevel wraps the index, so the shown number keeps growing while levels
    // repeat: a saved index of 12 in a list of 10 shows level 13 and plays index 2.
    mainLevelCount = SaturatingAdd(levelNo, 1);
    if (GameManager::Instance().currentLeveltype == LevelType::Normal) {
        mainLevelType = LevelType::Normal;
        subLevelNo = 0;
        mainSubLevelCount = 1;
    } else {
        mainLevelType = LevelType::HardChallange;
        subLevelNo = 1;
        mainSubLevelCount = 2;
    }
    ValidateLevel(levelNo);
    CheckSceneLoadMethod();
    // Every part is played with its designed time plus 10 seconds. The list is rebuilt with each
    // load of the scene, so the seconds are added once per part played.
    if (InRange(levelNo, levels.size()) && InRange(subLevelNo, levels[levelNo].leveltime.size())) {
        // Goes to the list entry, which GetLevelTime reads, and not to the copy in currentLevel. A
        // part designed with 60 seconds is played with 70.
        levels[levelNo].leveltime[subLevelNo] += 10;
    }
}

// The parameter is a reference and hides the member of the same name; ActiveLevel passes the
// member, so wrapping here changes the index that the rest of the load uses.
void LevelManager::ValidateLevel(int& levelNo) {
    int length = 0;
    if (loadFromResources) {
        length = resourseLevelCount;
        if (length <= 0) engine::LogError("Please define levels COunt!!");
    } else {
        length = static_cast<int>(levels.size());
    }
    CheckNumberisValid(levelNo, length);
}

// Leaves an index inside the list alone and wraps any other. With 10 levels, 12 becomes 2 and -3
// becomes 7. Only running past the end marks the game as repeating; a negative index does not.
void LevelManager::CheckNumberisValid(int& levelNo, int length) {
    if (levelNo >= 0 && levelNo <= length - 1) return;
    // With no levels there is nothing to wrap into (and no division by zero); the loading step
    // reports the missing list.
    if (length <= 0) return;
    if (levelNo > length - 1 && !GameManager::IsGameRepeating()) {
        GameManager::SetIsGameRepeating(true);
        engine::Log("Repeating Levels");
    }
    // A damaged save may hold a negative index: take the remainder that lies in the list.
    levelNo = ((levelNo % length) + length) % length;
}

void LevelManager::CheckSceneLoadMethod() {
    if (loadFromScene) {
        if (mainLevelType == LevelType::Normal || mainLevelType == LevelType::HardChallange) {
            // Checked here because with loadFromResources also set, the index was wrapped to
            // resourseLevelCount, which can differ from the length of this list.
            if (InRange(levelNo, levels.size())) {
                LoadSceneFromCurrentScene(levels[levelNo]);
            } else {
                engine::LogError("LevelManager: the scene's level list has no level at index " +
                                 std::to_string(levelNo));
            }
        }
    } else if (loadFromResources) {
        if (path.URL.empty()) {
            engine::LogError("Path not Defined Or Wrong !!");
        } else {
            LoadSceneFromResource(levelNo);
        }
    } else if (levels.empty()) {
        engine::LogError("Please Chose one Loading Scheme !!!");
    } else {
        // Needs no range check: on this branch ValidateLevel has wrapped the index to
        // levels.size(), and the list is not empty.
        LoadSceneFromCurrentScene(levels[levelNo]);
    }
}

void LevelManager::LoadSceneFromCurrentScene(const LevelInfo& level) {
    // Must come first, since enableCurrentLevelObj finds the layout through currentLevel. The copy
    // refers to the same scene objects, so activating through it shows the real board, while the
    // level number written next stays out of the list.
    currentLevel = level;
    enableCurrentLevelObj(true);
    currentLevel.ExtraInfo.levelNumber = mainLevelCount;
    // Awake leads here, when other objects of the scene may not have subscribed yet. The short
    // delay lets them do so before the event is raised.
    Invoke([this] { SendLoadedLevel(); }, 0.02f);
}

void LevelManager::LoadSceneFromResource(int levelNo) {
    if (!InRange(levelNo, path.levels.size())) {
        engine::LogError("LevelManager: the resource path '" + path.URL +
                         "' has no level record at index " + std::to_string(levelNo));
        return;
    }
    currentLevel = path.levels[levelNo];
    if (instantiateResource) {
        instantiateResource(path.URL);
    } else {
        engine::LogError("LevelManager: nothing can instantiate the resource '" + path.URL + "'");
    }
    Invoke([this] { SendLoadedLevel(); }, 0.02f);
}

void LevelManager::SendLoadedLevel() {
    OnLevelLoaded().Raise(currentLevel.ExtraInfo);
}

// Reading the number also turns isTesting off, so once ActiveLevel has run, GetSubLevelNumber and
// OnLevelComplete work on the saved progress.
int LevelManager::GetLevelNumber() {
    isTesting = false;
    return GameManager::NormalLevelNumber();
}

int LevelManager::GetSubLevelNumber() const {
    return isTesting ? customSubLevelNumber - 1 : GameManager::SubLevelNumber;
}

// Null when either index lies outside its list. The level is checked first, because the second
// check already reads levels[levelNo].
const LevelInfo* LevelManager::PlayedRecord() const {
    if (!InRange(levelNo, levels.size())) return nullptr;
    if (!InRange(subLevelNo, levels[levelNo].leveltime.size())) return nullptr;
    return &levels[levelNo];
}

int LevelManager::GetLevelTime() const {
    if (const LevelInfo* record = PlayedRecord()) return record->leveltime[subLevelNo];
    engine::LogError("LevelManager: no time limit for level index " + std::to_string(levelNo) +
                     ", part " + std::to_string(subLevelNo));
    return 0;
}

// Applies to the part being played, normal or hard, and does nothing when there is no such record.
// The change goes through the list because PlayedRecord returns a const pointer.
void LevelManager::AddHardLevelTime(int amount) {
    if (PlayedRecord()) levels[levelNo].leveltime[subLevelNo] += amount;
}

bool LevelManager::IsLastSubLevel() const {
    const std::size_t layouts = InRange(levelNo, levels.size()) ? levels[levelNo].levelObject.size()
                                                                : currentLevel.levelObject.size();
    // With two layouts, part 0 is not the last (0 < 1) and part 1 is. A level with no layouts
    // counts as being on its last part.
    return GameManager::SubLevelNumber >= static_cast<int>(layouts) - 1;
}

void LevelManager::enableCurrentLevelObj(bool con) {
    if (engine::SceneObject* layout = CurrentLevelObj()) layout->SetActive(con);
}

// Null when the record has no layout for this part; enableCurrentLevelObj then does nothing.
engine::SceneObject* LevelManager::CurrentLevelObj() const {
    if (!InRange(subLevelNo, currentLevel.levelObject.size())) return nullptr;
    return currentLevel.levelObject[subLevelNo].Get();
}

bool LevelManager::PartFailed() {
    // The screen owns the part's outcome: it sets the failure and clears it when time is bought.
    ReferenceManager* registry = ReferenceManager::Instance();
    // Without a registry or a screen the part counts as not failed, so progress still moves on in
    // a scene that has neither.
    UIManager* screen = registry ? registry->UiManager() : nullptr;
    return screen && screen->failed;
}

void LevelManager::OnLevelComplete() {
    // A plank that lands after the time ran out must not move the player on behind the failure
    // panel: retry would then load the wrong level.
    if (PartFailed()) return;
    if (!isTesting) {
        // Read from the profile again, since levelNo may have been wrapped. In a list of 10, index
        // 4 leads to 5 and index 9 back to 0.
        const int index = GameManager::NormalLevelNumber();
        const bool wasLast = index == static_cast<int>(levels.size()) - 1;
        const int next = wasLast ? 0 : SaturatingAdd(index, 1);
        GameManager::SetNormalLevelNumber(next);
        GameManager::SubLevelNumber = 0;
        CompleteChest::LevelReached(next);
    }
    engine::Log("INNNGameManager.NormalLevelNumber" +
                std::to_string(GameManager::NormalLevelNumber()) + "GameManager.SubLevelNumber" +
                std::to_string(GameManager::SubLevelNumber));
}

void LevelManager::OnSubLevelComplete() {
    if (PartFailed()) return;
    const std::size_t layouts = InRange(levelNo, levels.size()) ? levels[levelNo].levelObject.size()
                                                                : currentLevel.levelObject.size();
    GameManager& profile = GameManager::Instance();
    if (GameManager::SubLevelNumber < static_cast<int>(layouts)) {
        GameManager::SubLevelNumber += 1;
        // The type matters more than the counter for the next load: ActiveLevel picks the part by
        // currentLeveltype and does not look at SubLevelNumber.
        profile.currentLeveltype = LevelType::HardChallange;
    } else {
        GameManager::SubLevelNumber = 0;
        profile.currentLeveltype = LevelType::Normal;
    }
    engine::Log("GameManager.NormalLevelNumber" + std::to_string(GameManager::NormalLevelNumber()) +
                "GameManager.SubLevelNumber" + std::to_string(GameManager::SubLevelNumber) +
                "type" + std::string(LevelTypeName(profile.currentLeveltype)));
}

// Resets only the counter. currentLeveltype stays as it was, so this handler does not change which
// part ActiveLevel would choose next.
void LevelManager::OnLevelFail() {
    GameManager::SubLevelNumber = 0;
}

}  // namespace game
