#pragma once
/// A screw: seated in a hole, lifted, or removed; moves switch the plank joints at the holes it
/// leaves and enters.

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tween.hpp"

namespace game {

class HoleHandler;

class ScrewHandler : public engine::Component {
public:
    engine::Ref<HoleHandler> hole;
    engine::Ref<engine::SpriteRenderer> upperSpriteRenderer;
    engine::Ref<engine::SpriteRenderer> lowerSpriteRenderer;
    engine::SpritePtr screwUpperSprite;
    engine::SpritePtr screwLowerSprite;
    engine::Ref<engine::Animator> spriteAnimator;
    bool isLocked = false;
    engine::SpritePtr lockedScrewSprite;
    engine::Tween blinkTween;
    bool isBlinking = false;

    void Awake() override;

    void Pull();
    void Push(HoleHandler* targetHole);
    void SetScrewWoodCollision();
    void SetLockedStatus(bool locked);
    /// A short wobble of the head, the screw refusing to turn: a locked screw's answer to a tap.
    /// Seconds of game time it lasts:
    static constexpr float kShakeSeconds = 0.35f;
    void ShakeLocked();
    bool IsShaking() const { return m_shaking; }
    void SetSKin();
    void Blink(bool value);
    void UndoBlink();
    void SetNormalState() {}

    /// The first 2D collider on the screw object.
    engine::Collider2D* ScrewCollider() const;
    bool IsLifted() const;

private:
    /// Collisions back on with every plank that overlaps the screw's hole.
    void RestoreWoodCollisions(HoleHandler& at);
    engine::Routine Shake();
    bool m_shaking = false;
    engine::RoutineId m_shake{};
};

}  // namespace game
