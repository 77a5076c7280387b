#include "game/scenes/layout_builder.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/prefab.hpp"
#include "engine/physics/capsule_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/sorting_group.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/holes_references_setter.hpp"
#include "game/puzzle/key_handler.hpp"
#include "game/puzzle/layout_solution.hpp"
#include "game/puzzle/screw_handler.hpp"
#include "game/puzzle/sorting_order_collision.hpp"
#include "game/scenes/puzzle_scene.hpp"

namespace game {
namespace {

engine::SpritePtr Art(std::string_view name) {
    engine::SpriteLibrary* lib = engine::SpriteLibrary::Current();
    return lib ? lib->Get(name) : nullptr;
}

/// A sprite renderer drawing `sprite` at `worldSize` (its larger side), on a sorting layer.
engine::SpriteRenderer* AddSprite(engine::SceneObject* o, std::string_view sprite, float worldSize,
                                  std::string_view layer, int order) {
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = Art(sprite);
    r->SetSortingLayerName(layer);
    r->sortingOrder = order;
    if (r->sprite) {
        const float larger = std::max(r->sprite->size.x, r->sprite->size.y);
        const float s = larger > 0 ? worldSize / larger : 1.0f;
        o->GetTransform().SetLocalScale({s, s, 1});
    }
    return r;
}

engine::SceneObject* Child(engine::SceneObject* parent, std::string name, engine::Vec2 at = {}) {
    engine::SceneObject* o = engine::CreateObject(std::move(name), parent);
    o->GetTransform().SetLocalPosition({at.x, at.y, 0});
    return o;
}

engine::Prefab HoleMarker() {
    return {[](engine::SceneObject* parent) {
        engine::SceneObject* o = engine::CreateObject("DummyHole", parent);
        AddSprite(o, "hole", kHoleDrawSize, "Board", 1);
        return o;
    }};
}

engine::Prefab HoleCover() {
    return {[](engine::SceneObject* parent) {
        engine::SceneObject* o = engine::CreateObject("ExtraHoleCover", parent);
        AddSprite(o, "hole_cover", 0.95f, "Screw", 5);
        return o;
    }};
}

void BuildHoles(const LayoutData& L, engine::SceneObject* holes) {
    for (std::size_t i = 0; i < L.holes.size(); ++i) {
        const HoleData& hd = L.holes[i];
        engine::SceneObject* o = Child(holes, "Hole", hd.at);
        o->SetLayer(kHoleLayer);
        o->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{
            .radius = kHoleTriggerRadius, .collider = {.isTrigger = true}});
        // Taps reach the hole anywhere on its drawn ring. The trigger above stays small: it is
        // what decides which planks lie over the hole, and layouts are designed around it.
        engine::SceneObject* tapArea = Child(o, "TapArea");
        tapArea->SetLayer(kHoleLayer);
        tapArea->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{
            .radius = kHoleDrawSize / 2, .collider = {.isTrigger = true}});
        auto* h = o->AddComponent<HoleHandler>();
        h->isLocked = hd.locked;
        if (hd.locked) {
            h->extraHole = HoleCover();
            // The cover goes where the hole's untilted place plus this offset is, so on a tilted
            // board the offset also carries the hole's turn.
            const engine::Vec2 off =
                hd.coverOffset + TurnAboutBoardCentre(hd.at, L.tiltDeg) - hd.at;
            h->posOffset = {off.x, off.y, 0};
        }
    }
}

void BuildScrews(const LayoutData& L, engine::SceneObject* screws,
                 std::vector<ScrewHandler*>& made) {
    const auto controller = ScrewAnimator();
    for (const ScrewData& sd : L.screws) {
        engine::SceneObject* o =
            Child(screws, "Screw", L.holes[static_cast<std::size_t>(sd.hole)].at);
        o->SetLayer(kScrewLayer);
        o->AddComponent<engine::CircleCollider2D>(
            engine::CircleCollider2DDef{.radius = kScrewRadius});
        engine::SceneObject* shadow = Child(o, "Shadow", {0.06f, -0.08f});
        auto* shadowRenderer = AddSprite(shadow, "screw_shadow", kScrewDrawSize * 1.1f, "Screw", 0);
        shadowRenderer->color = {1, 1, 1, 0};
        engine::SceneObject* thread = Child(o, "Thread");
        auto* lower = AddSprite(thread, "screw_thread_silver", kScrewDrawSize, "Screw", 1);
        lower->color = {1, 1, 1, 0};
        // The animator keys the head's own scale (1 seated, 1.12 lifted), which would undo a
        // drawn size set on the head itself; the picture under it carries that size.
        engine::SceneObject* head = Child(o, "Head");
        auto* upper = AddSprite(Child(head, "Picture"), "screw_silver", kScrewDrawSize, "Screw", 2);
        auto* animator = o->AddComponent<engine::Animator>();
        animator->SetController(controller);
        auto* s = o->AddComponent<ScrewHandler>();
        s->upperSpriteRenderer = upper;
        s->lowerSpriteRenderer = lower;
        s->screwUpperSprite = upper->sprite;
        s->screwLowerSprite = lower->sprite;
        s->lockedScrewSprite = Art("screw_locked");
        s->spriteAnimator = animator;
        s->isLocked = sd.locked;
        made.push_back(s);
    }
}

void BuildPlanks(const LayoutData& L, engine::SceneObject* blocks) {
    for (std::size_t i = 0; i < L.planks.size(); ++i) {
        const PlankData& p = L.planks[i];
        engine::SceneObject* o = Child(blocks, "Plank", p.center);
        o->GetTransform().SetLocalEulerAngles({0, 0, p.angleDeg});
        o->SetLayer(kWoodLayer);
        // A plank left on one pin swings mostly by turning, so turning is what is damped: strong
        // enough that the swing dies out in about three seconds. Moving is left undamped, so a
        // plank let go falls as fast as anything falls.
        o->AddComponent<engine::RigidBody2D>(engine::RigidBody2DDef{.angularDamping = 10.0f});
        o->AddComponent<engine::CapsuleCollider2D>(engine::CapsuleCollider2DDef{
            .size = {p.length, p.width}, .direction = engine::CapsuleDirection2D::Horizontal});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = Art("plank");
        r->drawMode = engine::SpriteDrawMode::Sliced;
        r->size = {p.length, p.width};
        r->color = p.color;
        r->SetSortingLayerName("Wood");
        auto* group = o->AddComponent<engine::SortingGroup>();
        group->SetSortingLayerName("Wood");
        group->sortingOrder = p.order;
        // Child 0 groups the plank holes, at the plank's origin.
        engine::SceneObject* holes = Child(o, "PlankHoles");
        for (const engine::Vec2& at : p.localHoles) {
            AddSprite(Child(holes, "PlankHole", at), "plank_hole", kPlankHoleDrawSize, "Wood", 1);
        }
        o->AddComponent<BlockHandler>();
    }
}

/// An object under `root` turned by `deg` about the board's centre, so that what it holds stays
/// on the board.
engine::SceneObject* TiltedBoard(engine::SceneObject* root, float deg) {
    engine::SceneObject* board = engine::CreateObject("Tilt", root);
    // Its own origin goes where the turn takes the layout's origin; then every point it holds
    // lands where the turn about the board's centre takes it.
    const engine::Vec2 origin = TurnAboutBoardCentre({0, 0}, deg);
    board->GetTransform().SetLocalPosition({origin.x, origin.y, 0});
    board->GetTransform().SetLocalEulerAngles({0, 0, deg});
    return board;
}

}  // namespace

void ConfigurePuzzleLayers() {
    engine::LayerMask::SetLayerName(kHoleLayer, "Hole");
    engine::LayerMask::SetLayerName(kWoodLayer, "Wood");
    engine::LayerMask::SetLayerName(kScrewLayer, "Screw");
    engine::SortingLayers::Configure(
        {"Background", "Board", "Default", "Wood", "Screw", "Effects", "Overlay"});
}

std::shared_ptr<const engine::AnimatorController> ScrewAnimator() {
    static const auto controller = [] {
        auto seated = std::make_shared<engine::AnimationClip>("Seated", 0.12f);
        seated->AddPositionKey("Head", 0.12f, {0, 0, 0})
            .AddScaleKey("Head", 0.12f, {1, 1, 1})
            .AddColorKey("Thread", 0.12f, {1, 1, 1, 0})
            .AddColorKey("Shadow", 0.12f, {1, 1, 1, 0});
        auto lifted = std::make_shared<engine::AnimationClip>("Lifted", 0.12f);
        lifted->AddPositionKey("Head", 0.12f, {0, 0.28f, 0})
            .AddScaleKey("Head", 0.12f, {1.12f, 1.12f, 1})
            .AddColorKey("Thread", 0.12f, {1, 1, 1, 1})
            .AddColorKey("Shadow", 0.12f, {1, 1, 1, 0.55f});
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState("Seated", seated).AddState("Lifted", lifted).AddBool("Pull");
        c->AddTransition({.from = "Seated",
                          .to = "Lifted",
                          .conditions = {{"Pull", engine::AnimatorCondition::If}}});
        c->AddTransition({.from = "Lifted",
                          .to = "Seated",
                          .conditions = {{"Pull", engine::AnimatorCondition::IfNot}}});
        return c;
    }();
    return controller;
}

engine::Vec2 TurnAboutBoardCentre(engine::Vec2 p, float tiltDeg) {
    const float a = tiltDeg * 3.14159265f / 180.0f;
    const engine::Vec2 d{p.x, p.y - kBoardCenterY};
    return {d.x * std::cos(a) - d.y * std::sin(a),
            kBoardCenterY + d.x * std::sin(a) + d.y * std::cos(a)};
}

engine::SceneObject* BuildLayout(const LayoutData& L, const std::string& name,
                                 engine::SceneObject* parent) {
    engine::SceneObject* root = engine::CreateObject(name, parent);
    root->SetActive(false);
    root->AddComponent<LayoutSolution>()->solution = L.solution;

    // The start of a part turns the layout's root to the view's tilt, so a layout's own tilt
    // sits on an object of its own under it.
    engine::SceneObject* board = L.tiltDeg != 0 ? TiltedBoard(root, L.tiltDeg) : root;
    engine::SceneObject* holesObj = Child(board, "Holes");
    BuildHoles(L, holesObj);
    engine::SceneObject* screwsObj = Child(holesObj, "Screws");
    std::vector<ScrewHandler*> screws;
    BuildScrews(L, screwsObj, screws);
    auto* holes = holesObj->AddComponent<HolesReferencesSetter>();
    holes->screwsParent = &screwsObj->GetTransform();
    holes->dummyHole = HoleMarker();

    engine::SceneObject* blocksObj = Child(board, "Blocks");
    BuildPlanks(L, blocksObj);
    blocksObj->AddComponent<BlocksReferencesSetter>();
    blocksObj->AddComponent<SortingOrderCollision>();

    engine::SceneObject* keysObj = Child(board, "Keys");
    for (const KeyData& k : L.keys) {
        engine::SceneObject* o = Child(keysObj, "Key", k.at);
        o->AddComponent<engine::CircleCollider2D>(
            engine::CircleCollider2DDef{.radius = 0.35f, .collider = {.isTrigger = true}});
        AddSprite(o, "key", 0.8f, "Screw", 8);
        o->AddComponent<KeyHandler>()->screwHandler = screws[static_cast<std::size_t>(k.screw)];
    }
    return root;
}

}  // namespace game
