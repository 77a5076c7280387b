/*
 * Builds the pointing hand of the tutorial from the first move of a layout's stored solution. The
 * two hole indices are checked first, then both positions are turned by the layout's tilt and
 * become markers under a new root. The hand starts on the first marker with a looping tap, and the
 * component is added last and handed the three objects. Callers must be ready for null, which
 * comes back before anything has been created.
 */
#include "game/scenes/tutorial_builder.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/menu/tutorial_handler.hpp"
#include "game/scenes/layout_builder.hpp"

namespace game {
namespace {

/// The hand taps: the fingertip dips onto the point and lifts off again, once a second.
std::shared_ptr<const engine::AnimatorController> HandTap() {
    // Built on the first call and then shared by later ones, so a second tutorial does not make
    // the clip again.
    static const auto controller = [] {
        auto tap = std::make_shared<engine::AnimationClip>("Tap", 1.0f, true);
        const engine::Vec3 lifted{0.14f, -0.2f, 0};
        // The keys move the child called "hand", not the animated object itself, so the tap plays
        // as an offset from wherever that object stands. Renaming the picture object means
        // changing this path too. The first and last keys are equal, so the loop restarts without
        // a jump.
        tap->AddPositionKey("hand", 0.0f, lifted)
            .AddPositionKey("hand", 0.45f, {0, 0, 0})
            .AddPositionKey("hand", 0.6f, {0, 0, 0})
            .AddPositionKey("hand", 1.0f, lifted);
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState("Tap", tap);
        return c;
    }();
    return controller;
}

engine::SceneObject* Marker(const char* name, engine::SceneObject* parent, engine::Vec2 at) {
    engine::SceneObject* o = engine::CreateObject(name, parent);
    o->GetTransform().SetLocalPosition({at.x, at.y, 0});
    return o;
}

}  // namespace

TutorialHandler* BuildTutorial(const LayoutData& layout, engine::SceneObject* layoutRoot) {
    if (layout.solution.empty()) return nullptr;
    const MoveData& move = layout.solution.front();
    const auto holeCount = static_cast<int>(layout.holes.size());
    // The indices come from layout data and are used unchecked below. With 5 holes, 0 to 4 pass
    // and 5 is refused.
    if (move.from < 0 || move.from >= holeCount || move.to < 0 || move.to >= holeCount) {
        return nullptr;
    }
    const engine::Vec2 from = TurnAboutBoardCentre(layout.holes[move.from].at, layout.tiltDeg);
    const engine::Vec2 to = TurnAboutBoardCentre(layout.holes[move.to].at, layout.tiltDeg);

    engine::SceneObject* root = engine::CreateObject("TutorialHandler", layoutRoot);
    // Built before its component, so the tutorial finds everything in its creation step.
    engine::SceneObject* first = Marker("firstPos", root, from);
    engine::SceneObject* second = Marker("secoundPos", root, to);

    engine::SceneObject* hand = Marker("handObj", root, from);
    hand->AddComponent<engine::Animator>()->SetController(HandTap());
    engine::SceneObject* picture = engine::CreateObject("hand", hand);
    auto* renderer = picture->AddComponent<engine::SpriteRenderer>();
    engine::SpriteLibrary* art = engine::SpriteLibrary::Current();
    renderer->sprite = art ? art->Get("tutorial_hand") : nullptr;
    // Over the screws and the lifted screw's shank.
    renderer->SetSortingLayerName("Effects");
    renderer->sortingOrder = 50;
    if (renderer->sprite) {
        // The longer side is scaled to kTutorialHandSize and the proportions stay: a sprite of 2
        // by 3.4 units gets 1.7 / 3.4 = 0.5 and shows as 1 by 1.7. Without a sprite there is
        // nothing to measure and the scale is left alone.
        const float larger = std::max(renderer->sprite->size.x, renderer->sprite->size.y);
        const float s = kTutorialHandSize / larger;
        picture->GetTransform().SetLocalScale({s, s, 1});
    }
    hand->SetActive(false);

    auto* tutorial = root->AddComponent<TutorialHandler>();
    tutorial->firstPos = first;
    tutorial->secoundPos = second;
    tutorial->handObj = hand;
    return tutorial;
}

}  // namespace game
