#include "game/puzzle/screw_handler.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/tween/tweens.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/screw_destroyer.hpp"
#include "game/puzzle/state_recoder.hpp"

namespace game {
namespace {

// Flips each joint instead of setting a given state, so a second run over the same list undoes the
// first. Null entries are skipped.
void InvertJoints(const std::vector<engine::Ref<engine::HingeJoint2D>>& joints) {
    // Copy first: re-enabling a joint changes nothing in the list, but keep the walk safe anyway.
    const auto copy = joints;
    for (auto& j : copy) {
        if (j) j->SetEnabled(!j->Enabled());
    }
}

}  // namespace

void ScrewHandler::Awake() {
    StateRecoder* rec = GetComponent<StateRecoder>();
    if (!rec) rec = Owner()->AddComponent<StateRecoder>();
    // A new recorder defaults to Block; left so, Record would look for a BlockHandler instead of
    // this screw.
    rec->objectType = ObjectType::Screw;
    SetLockedStatus(isLocked);
}

engine::Collider2D* ScrewHandler::ScrewCollider() const {
    return GetComponent<engine::Collider2D>();
}

bool ScrewHandler::IsLifted() const { return spriteAnimator && spriteAnimator->GetBool("Pull"); }

void ScrewHandler::SetLockedStatus(bool locked) {
    isLocked = locked;
    engine::Collider2D* c = ScrewCollider();
    if (locked) {
        if (upperSpriteRenderer && lockedScrewSprite) upperSpriteRenderer->sprite = lockedScrewSprite;
        if (c) c->SetEnabled(false);
    } else {
        if (upperSpriteRenderer && screwUpperSprite) upperSpriteRenderer->sprite = screwUpperSprite;
        if (lowerSpriteRenderer && screwLowerSprite) lowerSpriteRenderer->sprite = screwLowerSprite;
        if (c) c->SetEnabled(true);
        SetSKin();
    }
}

void ScrewHandler::ShakeLocked() {
    if (!upperSpriteRenderer) return;
    // A tap during a shake starts it over rather than adding a second one on top.
    if (m_shaking) StopCoroutine(m_shake);
    m_shake = StartCoroutine(Shake());
}

engine::Routine ScrewHandler::Shake() {
    m_shaking = true;
    engine::Transform& picture = upperSpriteRenderer->GetTransform();
    // Four swings of the head, each smaller than the one before, about its seat: it does not
    // move off the hole, so nothing reads as a lift.
    constexpr float kSwings = 4;
    constexpr float kDegrees = 16;
    float t = 0;
    while (t < kShakeSeconds) {
        const float u = t / kShakeSeconds;
        const float angle = kDegrees * (1 - u) * std::sin(u * kSwings * 2 * 3.14159265f);
        picture.SetLocalEulerAngles({0, 0, angle});
        co_await engine::NextFrame{};
        t += engine::Time::DeltaTime();
    }
    picture.SetLocalEulerAngles({0, 0, 0});
    m_shaking = false;
}

void ScrewHandler::SetSKin() {
    if (isLocked) return;
    if (upperSpriteRenderer && screwUpperSprite) upperSpriteRenderer->sprite = screwUpperSprite;
    if (lowerSpriteRenderer && screwLowerSprite) lowerSpriteRenderer->sprite = screwLowerSprite;
}

// Reads hole, so Push calls it after hole points at the target. It takes the planks from the
// hole's hingeJoints, whereas RestoreWoodCollisions walks blocksCollided.
void ScrewHandler::SetScrewWoodCollision() {
    HoleHandler* h = hole.Get();
    if (!h || h->hingeJoints.empty()) return;
    engine::Collider2D* mine = ScrewCollider();
    if (!mine) return;
    for (auto& j : h->hingeJoints) {
        if (!j) continue;
        if (auto* wood = j->GetComponent<engine::Collider2D>()) {
            engine::PhysicsWorld::Get().IgnoreCollision(*mine, *wood, true);
        }
    }
}

void ScrewHandler::RestoreWoodCollisions(HoleHandler& at) {
    engine::Collider2D* mine = ScrewCollider();
    if (!mine) return;
    for (auto& b : at.blocksCollided) {
        if (!b) continue;
        if (auto* wood = b->GetComponent<engine::Collider2D>()) {
            engine::PhysicsWorld::Get().IgnoreCollision(*mine, *wood, false);
        }
    }
}

void ScrewHandler::Pull() {
    if (isBlinking) {
        // The screw-removal power-up is armed: this pull takes the screw out of the board.
        StateRecoder::RecordAll();
        if (HoleHandler* a = hole.Get()) {
            // Restore first, ignore second: in the other order a plank found in both lists would
            // end up colliding with the screw.
            RestoreWoodCollisions(*a);
            SetScrewWoodCollision();
            InvertJoints(a->hingeJoints);
        }
        if (ScrewDestroyer* destroyer = engine::FindObjectOfType<ScrewDestroyer>()) {
            destroyer->StopBlink();
        }
        if (HoleHandler* a = hole.Get()) {
            a->screw = nullptr;
            a->isEmpty = true;
        }
        // Shrunk to nothing instead of destroyed, so its recorder lives on and an undo can bring
        // back the recorded scale and collider state.
        GetTransform().SetLocalScale(engine::Vec3::Zero());
        if (engine::Collider2D* c = ScrewCollider()) c->SetEnabled(false);
    }
    if (spriteAnimator) spriteAnimator->SetBool("Pull", true);
}

void ScrewHandler::Push(HoleHandler* target) {
    if (!target) {
        if (spriteAnimator) spriteAnimator->SetBool("Pull", false);
        return;
    }
    HoleHandler* a = hole.Get();
    if (a && !a->screw) {
        // Lifting this screw by tapping another screw's hole, or its own, marks its hole free
        // so that a second tap there drives it back; but it still sits there. The snapshot must
        // see the hole holding it, or an undo hands back a hole that reads free under a screw.
        a->screw = this;
        a->isEmpty = false;
    }
    StateRecoder::RecordAll();
    if (a) RestoreWoodCollisions(*a);
    // Has to come before SetScrewWoodCollision, which reads the new hole. Running that call after
    // the restore keeps a plank shared by both holes ignored.
    hole = target;
    SetScrewWoodCollision();
    if (spriteAnimator) spriteAnimator->SetBool("Pull", false);
    GetTransform().SetPosition(target->GetTransform().Position());
    // When target is the hole the screw already belongs to, the list is flipped twice and each
    // joint ends as it began.
    if (a) InvertJoints(a->hingeJoints);
    InvertJoints(target->hingeJoints);
    if (a) {
        a->screw = nullptr;
        a->isEmpty = true;
    }
}

// A locked screw ignores both values. isBlinking is set even without a head sprite, so Pull still
// removes a screw that has nothing to colour.
void ScrewHandler::Blink(bool value) {
    if (isLocked) return;
    isBlinking = value;
    engine::SpriteRenderer* head = upperSpriteRenderer.Get();
    if (value) {
        if (!head) return;
        // Fades to red in 0.25 s and back in 0.25 s, one pulse every half second, until
        // Blink(false) kills the tween.
        blinkTween = engine::Tweens::Color(head, engine::Color::Red(), 0.25f)
                         .SetLoops(-1, engine::LoopType::Yoyo)
                         .SetEase(engine::Ease::InOutQuad);
    } else {
        blinkTween.Pause();
        blinkTween.Kill();
        // The tween can stop halfway between two colours, so the tint is put back by hand.
        if (head) head->color = engine::Color::White();
    }
}

void ScrewHandler::UndoBlink() {
    engine::SpriteRenderer* head = upperSpriteRenderer.Get();
    if (!head) return;
    // Starts at green and settles over 2 seconds on the colour the head had when this was called.
    engine::Tweens::Color(head, head->color, 2.0f)
        .From(engine::Color::Green())
        .SetEase(engine::Ease::OutBack);
}

}  // namespace game
