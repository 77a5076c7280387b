#pragma once
/// Starts tweens: value animations over a duration, run by the current engine's TweenManager.
/// Each returns a handle for the fluent set-up (see Tween). Durations and delays are in
/// seconds of game time unless SetUpdate(true) asks for real time; positions in world units;
/// angles in degrees.
///
/// Every tween is bound to a target object. When the target is destroyed (or is being
/// destroyed) the tween ends quietly, without its callback and without touching the target. A
/// null target logs a warning and gives an inert handle.
///
/// The start value is read from the target when the tween starts (after its delay).

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/material.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine {

class SpriteRenderer;
class Transform;

enum class RotateMode {
    /// The shortest way round (never more than 180 degrees).
    Fast,
    /// Exactly from the current angle to the given one, so 720 spins twice.
    FastBeyond360,
};

class Tweens {
  public:
    /// World position.
    static Tween Move(Transform& transform, Vec3 to, float duration);
    static Tween Move(Transform* transform, Vec3 to, float duration);
    /// Position relative to the parent.
    static Tween LocalMove(Transform& transform, Vec3 to, float duration);
    static Tween LocalMove(Transform* transform, Vec3 to, float duration);
    /// Local scale.
    static Tween Scale(Transform& transform, Vec3 to, float duration);
    static Tween Scale(Transform* transform, Vec3 to, float duration);
    /// Uniform local scale (to, to, to).
    static Tween Scale(Transform* transform, float to, float duration);
    /// World rotation about z, degrees.
    static Tween Rotate(Transform* transform, float toDegrees, float duration,
                        RotateMode mode = RotateMode::Fast);
    /// Local rotation about z, degrees.
    static Tween LocalRotate(Transform* transform, float toDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);

    /// The renderer's colour.
    static Tween Color(SpriteRenderer* renderer, engine::Color to, float duration);
    /// The renderer's alpha only.
    static Tween Fade(SpriteRenderer* renderer, float toAlpha, float duration);
    /// A float property of the renderer's own material (GetMaterial(), so other renderers
    /// sharing the material are not touched).
    static Tween MaterialFloat(SpriteRenderer* renderer, std::string property, float to,
                               float duration);
    /// A float property of a material itself (every renderer sharing it changes); ends when the
    /// last owner drops the material.
    static Tween MaterialFloat(const MaterialPtr& material, std::string property, float to,
                               float duration);

    /// Any value through a getter and a setter, bound to `target` (a component or scene
    /// object): widgets' colours, fill amounts and anchored positions go through here. The
    /// getter and setter are only called while the target lives. T: float, Vec2, Vec3 or Color.
    template <typename T>
    static Tween To(Object* target, std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(const T&)>> setter, T to,
                    float duration);
    /// A public field of a component, e.g. Tweens::Field(image, &Image::fillAmount, 1.0f, 1).
    template <typename C, typename T>
    static Tween Field(C* component, T C::*field, std::type_identity_t<T> to, float duration);

    /// Ends the tweens bound to `target` (a component or scene object; a scene object also
    /// ends those of its components). See TweenManager::KillTweensOf.
    static int KillTweensOf(const Object* target, bool complete = false);
    static int KillTweensOf(const Transform& transform, bool complete = false);
    static void KillAll(bool complete = false);
    static bool IsTweening(const Object* target);

  private:
    template <typename T>
    static Tween Start(std::shared_ptr<ValueTween<T>> tween, float duration, Object* target,
                       SceneObject* targetObject);
    static void WarnNull(const char* what);
};

template <typename T>
Tween Tweens::Start(std::shared_ptr<ValueTween<T>> tween, float duration, Object* target,
                    SceneObject* targetObject) {
    tween->duration = duration > 0 ? duration : 0;
    tween->SetTarget(target, targetObject);
    Tween handle(tween);
    TweenManager::Get().Add(std::move(tween));
    return handle;
}

template <typename T>
Tween Tweens::To(Object* target, std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(const T&)>> setter, T to, float duration) {
    if (!target) {
        WarnNull("Tweens::To");
        return {};
    }
    auto* component = dynamic_cast<Component*>(target);
    SceneObject* owner = component ? component->Owner() : dynamic_cast<SceneObject*>(target);
    return Start(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), to),
                 duration, target, owner);
}

template <typename C, typename T>
Tween Tweens::Field(C* component, T C::*field, std::type_identity_t<T> to, float duration) {
    if (!component) {
        WarnNull("Tweens::Field");
        return {};
    }
    return To<T>(
        component, [component, field] { return component->*field; },
        [component, field](const T& v) { component->*field = v; }, to, duration);
}

}  // namespace engine
