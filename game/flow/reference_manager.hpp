#pragma once
// The gameplay scene's registry: how the puzzle and level-flow components find each other. A scene
// singleton, found (or made empty) on first use after each load of the scene. The scene builder
// sets the references; each reads as none once its target is gone.

#include "engine/core/ref.hpp"
#include "game/flow/singleton_local.hpp"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

class GameController;
class LevelManager;
class TimeHandler;
// Filled by the features that bring them: the gameplay screen, the configuration asset, the
// fallen-plank counter, the level chest and the layout wiring.
class UIManager;
struct GameConfigSheet;
class LevelCompleteTrigger;
class CompleteChest;
class LevelReferencesSetter;

class ReferenceManager : public SingletonLocal<ReferenceManager> {
  public:
    engine::Ref<engine::Camera> _mainCam;
    engine::Ref<game::GameController> _gameController;
    engine::Ref<game::LevelManager> _levelManager;
    engine::Ref<game::UIManager> _uiManager;
    engine::Ref<game::TimeHandler> _timeManager;
    /// An asset, not a scene object: it outlives every scene.
    const game::GameConfigSheet* _configSheet = nullptr;
    engine::Ref<game::LevelCompleteTrigger> _levelCompleteTrigger;
    engine::Ref<game::CompleteChest> _levelChestSystem;
    engine::Ref<game::LevelReferencesSetter> _levelReferencesSetter;

    engine::Camera* Camera() const { return _mainCam.Get(); }
    game::GameController* GameController() const { return _gameController.Get(); }
    game::LevelManager* LevelManager() const { return _levelManager.Get(); }
    game::UIManager* UiManager() const { return _uiManager.Get(); }
    game::TimeHandler* TimeHandler() const { return _timeManager.Get(); }
    const game::GameConfigSheet* GameConfigSheet() const { return _configSheet; }
    game::LevelCompleteTrigger* LevelCompleteTrigger() const { return _levelCompleteTrigger.Get(); }
    game::CompleteChest* CompleteChest() const { return _levelChestSystem.Get(); }
    game::LevelReferencesSetter* levelReferencesSetter() const {
        return _levelReferencesSetter.Get();
    }
};

}  // namespace game
