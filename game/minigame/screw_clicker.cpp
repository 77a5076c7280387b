/*
 * Turns a press into a move on the board. Update maps the pointer to a world point, TapAt picks
 * one collider there, and OnScrew or OnHole acts on the screw or hole it belongs to. They share
 * currentPulledScrew, which is set while a screw is up and cleared once it is pushed down.
 */
#include "game/minigame/screw_clicker.hpp"

#include "engine/core/engine_local.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/minigame/hole_handler.hpp"
#include "game/minigame/screw_handler.hpp"

namespace game::minigame {

namespace {
struct ScrewPushed {
    engine::Event<> event;
};
}  // namespace

engine::Event<>& ScrewClicker::OnScrewPushed() {
    return engine::EngineLocal<ScrewPushed>().event;
}

void ScrewClicker::Update() {
    if (!InputCheck || !engine::Input::GetMouseButtonDown(0)) return;
    engine::Camera* cam = camera.Get();
    if (!cam) return;
    const engine::Vec3 screen = engine::Input::MousePosition();
    const engine::Vec3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    TapAt(p.xy());
}

void ScrewClicker::TapAt(engine::Vec2 p) {
    const auto hits = engine::PhysicsWorld::Get().RaycastAll(p, {0, 0}, 1e30f, targetLayerMask);
    if (clickParticles) {
        clickParticles->GetTransform().SetPosition({p.x, p.y, 0});
        clickParticles->Play();
    }
    // A screw lies over its hole: whatever else is under the finger, the screw is what is meant,
    // and of two screws the one found last.
    engine::Collider2D* pick = hits.empty() ? nullptr : hits.front().collider;
    // The first hit is already the pick, so the loop starts at 1 and lets only screws replace it:
    // hole, screw A, screw B gives B, while screw A, hole keeps A.
    for (std::size_t i = 1; i < hits.size(); ++i) {
        if (hits[i].collider->Owner()->GetComponentInParent<ScrewHandler>()) pick = hits[i].collider;
    }
    if (!pick) {
        SeatLiftedBack();
        return;
    }
    if (ScrewHandler* screw = pick->Owner()->GetComponentInParent<ScrewHandler>()) {
        engine::Log("screw clicked");
        OnScrew(*screw);
    } else if (HoleHandler* hole = pick->Owner()->GetComponentInParent<HoleHandler>()) {
        engine::Log("hole clicked");
        OnHole(*hole);
    }
}

void ScrewClicker::SeatLiftedBack() {
    if (ScrewHandler* lifted = currentPulledScrew.Get()) lifted->Push(nullptr);
    currentPulledScrew = nullptr;
}

void ScrewClicker::OnScrew(ScrewHandler& screw) {
    if (currentPulledScrew.Get() == &screw) {
        SeatLiftedBack();
        return;
    }
    // Seating the previous screw first keeps at most one lifted and undoes its raised sorting
    // order.
    SeatLiftedBack();
    screw.Pull();
    currentPulledScrew = &screw;
    Play(PullScrew);
}

void ScrewClicker::OnHole(HoleHandler& hole) {
    ScrewHandler* lifted = currentPulledScrew.Get();
    if (!lifted) return;
    if (hole.isEmpty) {
        // The old hole must be freed before Push, which overwrites lifted->hole.
        if (HoleHandler* old = lifted->hole.Get()) {
            old->screw = nullptr;
            old->isEmpty = true;
        }
        // Push raises OnScrewPushed before the target hole's own fields are written below.
        lifted->Push(&hole);
        hole.screw = lifted;
        hole.isEmpty = false;
    } else {
        // Lifting does not free a hole, so tapping the screw's own hole also lands here.
        lifted->Push(nullptr);
    }
    currentPulledScrew = nullptr;
    Play(PushScrew);
}

void ScrewClicker::Play(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (source && clip) source->PlayOneShot(clip);
}

}  // namespace game::minigame
