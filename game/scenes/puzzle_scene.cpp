#include "game/scenes/puzzle_scene.hpp"

#include <memory>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/ui_manager.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/puzzle/game_config_sheet.hpp"
#include "game/puzzle/hammer_object.hpp"
#include "game/puzzle/lighting_powerup.hpp"
#include "game/puzzle/level_complete_trigger.hpp"
#include "game/puzzle/level_references_setter.hpp"
#include "game/puzzle/screw_clicker.hpp"
#include "game/puzzle/screw_destroyer.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/layout_builder.hpp"
#include "game/scenes/skin_content.hpp"
#include "game/store/bg_handler.hpp"

namespace game {
namespace {

// Built on the first call and kept in a function-level static until the program ends, so the plain
// pointer that BuildPuzzleParts puts in the registry outlives the scene. Skin settings and sprites
// are therefore read once; nuts changed after the first call do not reach the sheet.
const GameConfigSheet& ConfigSheet() {
    static const GameConfigSheet sheet = [] {
        GameConfigSheet s;
        s._holeMatchingTolerance = 0.12f;
        s._gameTiltOffset = 0.0f;
        // Indexed by the nut skin: one picture more than the store's nut page has entries.
        const std::vector<SkinEntryContent>& nuts = SkinSettings().nuts;
        // Upper and lower pictures come from the same nut entries, the look filling one list and
        // the thread the other. Keep both loops on the same source, since a nut skin's number
        // indexes them.
        for (const std::string& head : SkinNamesByNumber(nuts, &SkinEntryContent::look)) {
            s._upperSprite.push_back(GameContent::Sprite(head));
        }
        for (const std::string& thread : SkinNamesByNumber(nuts, &SkinEntryContent::thread)) {
            s._lowerSprite.push_back(GameContent::Sprite(thread));
        }
        return s;
    }();
    return sheet;
}

// Gives the clip a child object of its own, so that several sounds under one parent each keep a
// separate source.
engine::AudioSource* Sound(engine::SceneObject* parent, const char* name, const char* clip) {
    engine::SceneObject* o = engine::CreateObject(name, parent);
    auto* s = o->AddComponent<engine::AudioSource>();
    s->clip = GameContent::Clip(clip);
    s->group = "Sfxs";
    return s;
}

std::vector<engine::SpritePtr> Pictures(const std::vector<SkinEntryContent>& page) {
    std::vector<engine::SpritePtr> out;
    for (const std::string& name : SkinNamesByNumber(page, &SkinEntryContent::look)) {
        out.push_back(GameContent::Sprite(name));
    }
    return out;
}

// Scales the object so that the sprite's longer side measures worldSize and its proportions stay.
// A 2 x 4 sprite with worldSize 3.2 gets the factor 3.2 / 4 = 0.8 and shows as 1.6 x 3.2. Without
// a sprite the scale is left alone.
engine::SpriteRenderer* Picture(engine::SceneObject* o, const char* sprite, float worldSize,
                                const char* layer, int order = 0) {
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = GameContent::Sprite(sprite);
    r->SetSortingLayerName(layer);
    r->sortingOrder = order;
    if (r->sprite) {
        const float s = worldSize / std::max(r->sprite->size.x, r->sprite->size.y);
        o->GetTransform().SetLocalScale({s, s, 1});
    }
    return r;
}

// The offsets shrink from key to key and end at zero, so the camera finishes where it began. The
// keys hold whole positions, not additions, which is why each repeats the camera's depth of -10;
// another depth in BuildPuzzleParts needs the same change here.
std::shared_ptr<const engine::AnimatorController> CameraShake() {
    auto shake = std::make_shared<engine::AnimationClip>("Shake", 0.4f);
    const float xs[] = {0.18f, -0.16f, 0.12f, -0.08f, 0.04f, 0.0f};
    const float ys[] = {-0.12f, 0.10f, -0.06f, 0.05f, -0.02f, 0.0f};
    shake->AddPositionKey("", 0.0f, {0, 0, -10});
    // The keys fall at 0.06, 0.12 and so on up to 0.36 seconds, which leaves the last 0.04 of the
    // 0.4 second clip at rest.
    for (int i = 0; i < 6; ++i) shake->AddPositionKey("", 0.06f * (i + 1), {xs[i], ys[i], -10});
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Idle", nullptr).AddState("Shake", shake);
    // The empty condition list means that only the exit time ends the shake: the controller falls
    // back to Idle once the clip has played through.
    c->AddTransition({.from = "Shake", .to = "Idle", .conditions = {}, .hasExitTime = true, .exitTime = 1});
    return c;
}

// Draws back to 35 degrees, strikes down to -70 at 0.4 seconds, rests there until 0.6 and returns
// to 0 at 0.9. OnHit shares its time with the strike key and OnComplete with the clip's end, so a
// retimed key needs its event moved too.
std::shared_ptr<const engine::AnimatorController> HammerSwing() {
    auto swing = std::make_shared<engine::AnimationClip>("Swing", 0.9f);
    swing->AddRotationKey("", 0.0f, 0).AddRotationKey("", 0.25f, 35).AddRotationKey("", 0.4f, -70)
        .AddRotationKey("", 0.6f, -70).AddRotationKey("", 0.9f, 0);
    // The component is looked up when an event fires, not when the clip is built, because
    // BuildHammer adds hammerEventHandler after it has set this controller. If the component is
    // absent, the event does nothing.
    auto handler = [](engine::Animator& a) { return a.Owner()->GetComponent<hammerEventHandler>(); };
    swing->AddEvent(0.4f, "OnHit", [handler](engine::Animator& a) {
        if (auto* h = handler(a)) h->OnHit();
    });
    swing->AddEvent(0.9f, "OnComplete", [handler](engine::Animator& a) {
        if (auto* h = handler(a)) h->OnComplete();
    });
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Swing", swing);
    return c;
}

// The hammer has two parts: a root that stays active and carries HammerObject, and the visible
// hammerObj below it. WirePuzzlePowerUps looks for the component on the root, so the root must not
// be the part that is hidden.
HammerObject* BuildHammer(engine::Camera& cam) {
    engine::SceneObject* root = engine::CreateObject("HammerObject");
    auto* hammer = root->AddComponent<HammerObject>();
    hammer->sfxSource = root->AddComponent<engine::AudioSource>();
    hammer->sfxSource->clip = GameContent::Clip("Sfx/HammerHit");
    engine::SceneObject* strike = engine::CreateObject("pos", root);
    strike->GetTransform().SetPosition({0.6f, kBoardCenterY + 0.5f, 0});
    hammer->pos = &strike->GetTransform();
    engine::SceneObject* particlesObj = engine::CreateObject("hitparticle", root);
    auto* particles = particlesObj->AddComponent<engine::ParticleSystem>();
    particles->burstCount = 24;
    particles->startLifetime = {0.4f, 0.8f};
    particles->startSpeed = {2.0f, 5.0f};
    particles->startSize = {0.12f, 0.24f};
    particles->gravity = {0, -6};
    particles->colorOverLifetime = {{0, {1, 0.9f, 0.6f, 1}}, {1, {0.8f, 0.55f, 0.3f, 0}}};
    particles->SetSortingLayerName("Effects");
    hammer->hitparticle = particles;
    // The shake animator sits on the camera's own object, since its keys move the object that
    // carries the animator.
    auto* shake = cam.Owner()->AddComponent<engine::Animator>();
    shake->SetController(CameraShake());
    hammer->cameraObj = shake;

    engine::SceneObject* obj = engine::CreateObject("hammerObj", root);
    obj->GetTransform().SetPosition({6.5f, 7.0f, 0});
    Picture(obj, "hammer", 3.2f, "Effects", 10);
    auto* swing = obj->AddComponent<engine::Animator>();
    swing->SetController(HammerSwing());
    // The swing animator starts disabled and its object inactive, so no swing runs while the scene
    // is being built. The event handler keeps a link back to the hammer, through which the clip's
    // events can reach it.
    swing->SetEnabled(false);
    obj->AddComponent<hammerEventHandler>()->hammerObject = hammer;
    obj->SetActive(false);
    hammer->hammerObj = obj;
    return hammer;
}

void BuildLightning() {
    engine::SceneObject* root = engine::CreateObject("LightingPowerup");
    auto* power = root->AddComponent<LightingPowerup>();
    // One recipe serves both the stored copy function and the template below. It captures nothing,
    // so it can be kept and called long after BuildLightning has returned.
    auto build = [](engine::SceneObject* parent) {
        engine::SceneObject* o = engine::CreateObject("lighting", parent);
        engine::SceneObject* bolt = engine::CreateObject("Bolt", o);
        bolt->GetTransform().SetLocalPosition({0, 2.2f, 0});
        Picture(bolt, "lightning", 4.5f, "Effects", 20);
        auto* sparks = o->AddComponent<engine::ParticleSystem>();
        sparks->burstCount = 30;
        sparks->playOnAwake = true;
        sparks->startLifetime = {0.3f, 0.7f};
        sparks->startSpeed = {2.0f, 6.0f};
        sparks->colorOverLifetime = {{0, {0.85f, 0.95f, 1, 1}}, {1, {0.5f, 0.7f, 1, 0}}};
        sparks->SetSortingLayerName("Effects");
        auto* zap = o->AddComponent<engine::AudioSource>();
        zap->clip = GameContent::Clip("Sfx/ElectricStrike");
        zap->playOnAwake = true;
        return o;
    };
    power->lightingCopy = {build};
    // The template hangs under the power-up's root and is switched off, which keeps its bolt out
    // of the picture.
    engine::SceneObject* templ = build(root);
    templ->SetActive(false);
    power->lighting = templ;
    auto material = std::make_shared<engine::Material>("Dissolve", "Dissolve");
    material->SetFloat("_DissolvePower", 1.0f);
    power->material = material;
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
    bgRenderer->SetSortingLayerName("Background");
    engine::SceneObject* board = engine::CreateObject("Board");
    board->GetTransform().SetPosition({0, kBoardCenterY, 0});
    auto* boardRenderer = board->AddComponent<engine::SpriteRenderer>();
    boardRenderer->drawMode = engine::SpriteDrawMode::Sliced;
    boardRenderer->size = {kBoardWidth, kBoardHeight};
    boardRenderer->SetSortingLayerName("Board");

    // The chosen board and background; the handler puts them on when the scene is created.
    auto* looks = engine::CreateObject("BgHandler")->AddComponent<BgHandler>();
    looks->bgSpriteRenderer = bgRenderer;
    looks->boardSpriteRenderer = boardRenderer;
    looks->allSprites = Pictures(SkinSettings().backgrounds);
    looks->allBoardSprites = Pictures(SkinSettings().boards);
    // Every background shares one size: cover any window shape by scaling the portrait art
    // past the widest view.
    if (!looks->allSprites.empty() && looks->allSprites.front()) {
        const float s = 2.4f * kCameraSize / looks->allSprites.front()->size.y;
        bg->GetTransform().SetLocalScale({s, s, 1});
    }

    engine::SceneObject* triggerObj = engine::CreateObject("LevelCompleteTrigger");
    triggerObj->GetTransform().SetPosition({0, kTriggerY, 0});
    triggerObj->AddComponent<engine::BoxCollider2D>(
        engine::BoxCollider2DDef{.size = {60, 2}, .collider = {.isTrigger = true}});
    auto* trigger = triggerObj->AddComponent<LevelCompleteTrigger>();

    auto* wiring = engine::CreateObject("LevelReferencesSetter")->AddComponent<LevelReferencesSetter>();

    engine::SceneObject* clickerObj = engine::CreateObject("ScrewClicker");
    auto* clicker = clickerObj->AddComponent<ScrewClicker>();
    clicker->camera = cam;
    clicker->targetLayerMask = engine::LayerMask::Of(kHoleLayer);
    clicker->pullScrew = Sound(clickerObj, "pullScrew", "Sfx/ScrewPull");
    clicker->PushScrew = Sound(clickerObj, "PushScrew", "Sfx/ScrewPush");
    clicker->wrongClick = Sound(clickerObj, "wrongClick", "Sfx/WrongClick");
    // The game's one locked sound, the same a locked skin gives in the store.
    clicker->lockedClick = Sound(clickerObj, "lockedClick", "Menu/SkinLockedEffect");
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
    destroyer->hammerObject = BuildHammer(*cam);
    BuildLightning();

    registry._mainCam = cam;
    registry._configSheet = &ConfigSheet();
    registry._levelCompleteTrigger = trigger;
    registry._levelReferencesSetter = wiring;
}

void WirePuzzlePowerUps(UIManager& ui) {
    if (HammerObject* hammer = engine::FindObjectOfType<HammerObject>()) {
        // The listener holds a Ref and tests it on each event, so an event that arrives after the
        // hammer is destroyed does nothing. A scene without a hammer simply gets no listener; the
        // lightning below follows the same pattern.
        ui.OnHammerPowerUp.AddSceneListener([h = engine::Ref<HammerObject>(hammer)] {
            if (h) h->StartAnimation();
        });
    }
    if (LightingPowerup* strike = engine::FindObjectOfType<LightingPowerup>()) {
        ui.OnElectricPowerUp.AddSceneListener([l = engine::Ref<LightingPowerup>(strike)] {
            if (l) l->StartElectricShok();
        });
    }
}

}  // namespace game
