/*
 * Turns a press into one move on the board. The press becomes a world point, the nearest hole
 * under it is picked, and that hole's state together with the lifted screw decides what happens.
 * At most one screw is tracked as lifted, in currentPulledScrew, and each move updates it along
 * with the links between hole and screw.
 */
#include "game/puzzle/screw_clicker.hpp"

#include "engine/input/input.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/screw_handler.hpp"
#include "game/puzzle/tap_hooks.hpp"

namespace game {

void ScrewClicker::Play(const engine::Ref<engine::AudioSource>& source) {
    if (source) source->Play();
}

void ScrewClicker::Update() {
    if (!inputCheck || !engine::Input::GetMouseButtonDown(0)) return;
    engine::Camera* cam = camera.Get();
    if (!cam) return;
    const engine::Vec3 screen = engine::Input::MousePosition();
    const engine::Vec3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    TapAt(p.xy());
}

void ScrewClicker::TapAt(engine::Vec2 p) {
    // Tested here rather than in Update, so a direct call is held back too; inputCheck stops only
    // the pointer.
    if (TapsHeld()) return;
    const auto hits = engine::PhysicsWorld::Get().RaycastAll(p, {0, 0}, 1e30f, targetLayerMask);
    // Tap areas of neighbouring holes may overlap: the hole nearest the tap is the one meant.
    HoleHandler* h = nullptr;
    float best = 0;
    for (const auto& hit : hits) {
        HoleHandler* candidate = hit.collider->Owner()->GetComponentInParent<HoleHandler>();
        if (!candidate) continue;
        const float d = engine::Vec2::Distance(candidate->GetTransform().Position().xy(), p);
        // With hits at 0.3 and then 0.2, the second replaces the first; on a tie the earlier hit
        // stays.
        if (!h || d < best) {
            h = candidate;
            best = d;
        }
    }
    // A locked screw answers with its own shake; every other tap gets the puff.
    const ScrewHandler* s = h ? h->screw.Get() : nullptr;
    if (clickParticles && !(s && s->isLocked)) {
        clickParticles->GetTransform().SetPosition({p.x, p.y, 0});
        clickParticles->Play();
    }
    if (!h) return;
    HandleHole(*h);
}

void ScrewClicker::HandleHole(HoleHandler& h) {
    ScrewHandler* lifted = currentPulledScrew.Get();
    ScrewHandler* s = h.screw.Get();
    // Comes before the empty test, so a tap here leaves a lifted screw lifted.
    if (h.isLocked) {
        TapHooks::OpenAddHolePanel();
        return;
    }
    if (h.isEmpty && lifted) {
        lifted->Push(&h);
        h.screw = lifted;
        currentPulledScrew = nullptr;
        Play(PushScrew);
        TapHooks::TutorialStep(2);
        return;
    }
    if (h.isEmpty) {
        Play(wrongClick);
        return;
    }
    if (s && !s->isLocked && !lifted) {
        // Read before Pull, so the choice rests on the state at the tap. A blinking screw is being
        // removed and must not become the lifted one.
        const bool removing = s->isBlinking;
        s->Pull();
        currentPulledScrew = removing ? nullptr : s;
        Play(pullScrew);
        TapHooks::TutorialStep(1);
        return;
    }
    if (s && !s->isLocked && lifted) {
        // The lifted screw goes back to the hole it still names before the tapped one replaces it.
        lifted->Push(nullptr);
        if (HoleHandler* home = lifted->hole.Get()) {
            home->screw = lifted;
            home->isEmpty = false;
        }
        const bool removing = s->isBlinking;
        s->Pull();
        h.isEmpty = true;
        currentPulledScrew = removing ? nullptr : s;
        h.screw = nullptr;
        Play(pullScrew);
        return;
    }
    if (s && s->isLocked) {
        s->ShakeLocked();
        Play(lockedClick);
        return;
    }
    // Reached when the hole is not marked empty yet has no screw.
    Play(wrongClick);
}

}  // namespace game
