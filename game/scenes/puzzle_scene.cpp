#include "game/scenes/puzzle_scene.hpp"

#include <memory>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/profile/game_manager.hpp"
#include "game/puzzle/game_config_sheet.hpp"
#include "game/puzzle/level_complete_trigger.hpp"
#include "game/puzzle/level_references_setter.hpp"
#include "game/puzzle/screw_clicker.hpp"
#include "game/puzzle/screw_destroyer.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/layout_builder.hpp"

namespace game {
namespace {

const GameConfigSheet& ConfigSheet() {
    static const GameConfigSheet sheet = [] {
        GameConfigSheet s;
        s._holeMatchingTolerance = 0.12f;
        s._gameTiltOffset = 0.0f;
        for (const char* skin : {"silver", "gold", "copper", "blue", "black", "rose"}) {
            s._upperSprite.push_back(GameContent::Sprite(std::string("screw_") + skin));
            s._lowerSprite.push_back(GameContent::Sprite(std::string("screw_thread_") + skin));
        }
        return s;
    }();
    return sheet;
}

engine::AudioSource* Sound(engine::SceneObject* parent, const char* name, const char* clip) {
    engine::SceneObject* o = engine::CreateObject(name, parent);
    auto* s = o->AddComponent<engine::AudioSource>();
    s->clip = GameContent::Clip(clip);
    s->group = "Sfxs";
    return s;
}

const char* BackgroundName(int skin) {
    static const char* kNames[] = {"bg_sunrise", "bg_mint", "bg_lavender", "bg_sky"};
    return kNames[(skin % 4 + 4) % 4];
}

const char* BoardName(int skin) {
    static const char* kNames[] = {"board_oak", "board_walnut", "board_cherry", "board_ash"};
    return kNames[(skin % 4 + 4) % 4];
}

}  // namespace

void BuildPuzzleParts(ReferenceManager& registry, LevelManager& levelManager) {
    engine::SceneObject* camObj = engine::CreateObject("Camera");
    camObj->GetTransform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographicSize = kCameraSize;
    cam->backgroundColor = {0.98f, 0.86f, 0.70f, 1};

    // Background and board turn with the camera, so they are its children.
    engine::SceneObject* bg = engine::CreateObject("Background", camObj);
    bg->GetTransform().SetLocalPosition({0, 0, 10});
    auto* bgRenderer = bg->AddComponent<engine::SpriteRenderer>();
    bgRenderer->sprite = GameContent::Sprite(BackgroundName(GameManager::CurrentBgSkin()));
    bgRenderer->SetSortingLayerName("Background");
    if (bgRenderer->sprite) {
        // Cover any window shape: scale the portrait art past the widest view.
        const float s = 2.4f * kCameraSize / bgRenderer->sprite->size.y;
        bg->GetTransform().SetLocalScale({s, s, 1});
    }
    engine::SceneObject* board = engine::CreateObject("Board");
    board->GetTransform().SetPosition({0, kBoardCenterY, 0});
    auto* boardRenderer = board->AddComponent<engine::SpriteRenderer>();
    boardRenderer->sprite = GameContent::Sprite(BoardName(GameManager::CurrentBoardSkin()));
    boardRenderer->drawMode = engine::SpriteDrawMode::Sliced;
    boardRenderer->size = {9.8f, 12.6f};
    boardRenderer->SetSortingLayerName("Board");

    engine::SceneObject* triggerObj = engine::CreateObject("LevelCompleteTrigger");
    triggerObj->GetTransform().SetPosition({0, kTriggerY, 0});
    triggerObj->AddComponent<engine::BoxCollider2D>(
        engine::BoxCollider2DDef{.size = {60, 2}, .isTrigger = true});
    auto* trigger = triggerObj->AddComponent<LevelCompleteTrigger>();

    auto* wiring = engine::CreateObject("LevelReferencesSetter")->AddComponent<LevelReferencesSetter>();

    engine::SceneObject* clickerObj = engine::CreateObject("ScrewClicker");
    auto* clicker = clickerObj->AddComponent<ScrewClicker>();
    clicker->camera = cam;
    clicker->targetLayerMask = engine::LayerMask::Of(kHoleLayer);
    clicker->pullScrew = Sound(clickerObj, "pullScrew", "Sfx/ScrewPull");
    clicker->PushScrew = Sound(clickerObj, "PushScrew", "Sfx/ScrewPush");
    clicker->wrongClick = Sound(clickerObj, "wrongClick", "Sfx/WrongClick");
    engine::SceneObject* particlesObj = engine::CreateObject("clickParticles", clickerObj);
    auto* particles = particlesObj->AddComponent<engine::ParticleSystem>();
    particles->burstCount = 10;
    particles->startLifetime = {0.25f, 0.45f};
    particles->startSpeed = {1.5f, 3.0f};
    particles->startSize = {0.08f, 0.16f};
    particles->endSizeFactor = 0.3f;
    particles->colorOverLifetime = {{0, {1, 0.95f, 0.7f, 1}}, {1, {1, 0.8f, 0.4f, 0}}};
    particles->SetSortingLayerName("Effects");
    clicker->clickParticles = particles;

    auto* destroyer = engine::CreateObject("ScrewDestroyer")->AddComponent<ScrewDestroyer>();
    destroyer->levelManger = &levelManager;

    registry._mainCam = cam;
    registry._configSheet = &ConfigSheet();
    registry._levelCompleteTrigger = trigger;
    registry._levelReferencesSetter = wiring;
}

}  // namespace game
