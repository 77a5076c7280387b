/*
 * Builds a getter and setter pair for each kind of target, wraps it in a ValueTween and hands it
 * to Start, which sets the duration, binds the target and queues the tween with the current
 * engine's manager. Creating a tween reads and writes nothing on the target: the getter first runs
 * when the delay is over. The kill and query calls go straight to the same manager.
 */
#include "engine/tween/tweens.hpp"

#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
namespace {

// Returns an end that is the same angle as the one asked for but at most half a turn from the
// start. It may lie outside 0..360: from 350 to 10 the delta is -340, which becomes 20, so the
// tween runs to 370. An exact half turn always goes the positive way, because -180 is raised to
// 180.
float ShortestEnd(float start, float end) {
    float delta = std::fmod(end - start, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta <= -180.0f) delta += 360.0f;
    return start + delta;
}

}  // namespace

void Tweens::WarnNull(const char* what) {
    LogWarning(std::string(what) + ": no target; nothing animated");
}

Tween Tweens::Move(Transform& t, Vec3 to, float duration) {
    // The lambdas hold the transform by reference, so they depend on its owner being bound as the
    // target: the core checks that the owner lives before it calls either one.
    return Start(std::make_shared<ValueTween<Vec3>>([&t] { return t.Position(); },
                                                    [&t](const Vec3& v) { t.SetPosition(v); }, to),
                 duration, t.Owner(), t.Owner());
}

Tween Tweens::Move(Transform* t, Vec3 to, float duration) {
    // The comma operator logs first, then yields an empty handle on which every later chained call
    // does nothing.
    if (!t) return WarnNull("Tweens::Move"), Tween{};
    return Move(*t, to, duration);
}

Tween Tweens::LocalMove(Transform& t, Vec3 to, float duration) {
    return Start(
        std::make_shared<ValueTween<Vec3>>([&t] { return t.LocalPosition(); },
                                           [&t](const Vec3& v) { t.SetLocalPosition(v); }, to),
        duration, t.Owner(), t.Owner());
}

Tween Tweens::LocalMove(Transform* t, Vec3 to, float duration) {
    if (!t) return WarnNull("Tweens::LocalMove"), Tween{};
    return LocalMove(*t, to, duration);
}

Tween Tweens::Scale(Transform& t, Vec3 to, float duration) {
    return Start(
        std::make_shared<ValueTween<Vec3>>([&t] { return t.LocalScale(); },
                                           [&t](const Vec3& v) { t.SetLocalScale(v); }, to),
        duration, t.Owner(), t.Owner());
}

Tween Tweens::Scale(Transform* t, Vec3 to, float duration) {
    if (!t) return WarnNull("Tweens::Scale"), Tween{};
    return Scale(*t, to, duration);
}

Tween Tweens::Scale(Transform* t, float to, float duration) {
    // The null check is left to the Vec3 pointer overload.
    return Scale(t, Vec3{to, to, to}, duration);
}

Tween Tweens::Rotate(Transform* t, float toDegrees, float duration, RotateMode mode) {
    if (!t) return WarnNull("Tweens::Rotate"), Tween{};
    // Animates a plain angle rather than a rotation, so that a FastBeyond360 tween can pass
    // through more than one full turn.
    auto tween = std::make_shared<ValueTween<float>>(
        [t] { return t->Rotation().AngleZDeg(); },
        [t](const float& deg) { t->SetRotation(Quat::AngleZ(deg)); }, toDegrees);
    // Applied when the start is captured, since the shortest way depends on the angle the target
    // has after the delay. Without it the end stays as given.
    if (mode == RotateMode::Fast) tween->resolveEnd = ShortestEnd;
    return Start(std::move(tween), duration, t->Owner(), t->Owner());
}

Tween Tweens::LocalRotate(Transform* t, float toDegrees, float duration, RotateMode mode) {
    if (!t) return WarnNull("Tweens::LocalRotate"), Tween{};
    auto tween = std::make_shared<ValueTween<float>>(
        [t] { return t->LocalRotation().AngleZDeg(); },
        [t](const float& deg) { t->SetLocalRotation(Quat::AngleZ(deg)); }, toDegrees);
    // As in Rotate, but measured in local space: from 90 to -180 the delta of -270 becomes 90, so
    // the tween ends at 180.
    if (mode == RotateMode::Fast) tween->resolveEnd = ShortestEnd;
    return Start(std::move(tween), duration, t->Owner(), t->Owner());
}

Tween Tweens::Color(SpriteRenderer* r, engine::Color to, float duration) {
    if (!r) return WarnNull("Tweens::Color"), Tween{};
    // Bound to both the renderer and its owner, so killing by either one finds this tween.
    return Start(std::make_shared<ValueTween<engine::Color>>(
                     [r] { return r->color; }, [r](const engine::Color& c) { r->color = c; }, to),
                 duration, r, r->Owner());
}

Tween Tweens::Fade(SpriteRenderer* r, float toAlpha, float duration) {
    if (!r) return WarnNull("Tweens::Fade"), Tween{};
    // Writes alpha alone, leaving red, green and blue free to change meanwhile. A Color tween on
    // the same renderer also writes alpha, and the one advanced later in the step wins.
    return Start(std::make_shared<ValueTween<float>>(
                     [r] { return r->color.a; }, [r](const float& a) { r->color.a = a; }, toAlpha),
                 duration, r, r->Owner());
}

Tween Tweens::MaterialFloat(SpriteRenderer* r, std::string property, float to, float duration) {
    if (!r) return WarnNull("Tweens::MaterialFloat"), Tween{};
    // Each lambda keeps its own copy of the property name, as both run long after this call
    // returns. The material is fetched anew on every read and write.
    return Start(std::make_shared<ValueTween<float>>(
                     [r, property] { return r->GetMaterial().GetFloat(property); },
                     [r, property](const float& v) { r->GetMaterial().SetFloat(property, v); }, to),
                 duration, r, r->Owner());
}

Tween Tweens::MaterialFloat(const MaterialPtr& material, std::string property, float to,
                            float duration) {
    if (!material) return WarnNull("Tweens::MaterialFloat"), Tween{};
    // Weak: the tween must not keep the material alive, and must stop once it is gone.
    std::weak_ptr<Material> weak = material;
    auto tween = std::make_shared<ValueTween<float>>(
        [weak, property] {
            auto m = weak.lock();
            // The fallback only gives the getter something to return; the core tests the weak
            // target before capturing.
            return m ? m->GetFloat(property) : 0.0f;
        },
        [weak, property](const float& v) {
            if (auto m = weak.lock()) m->SetFloat(property, v);
        },
        to);
    // Ends the tween once the last owner drops the material, in place of the object checks.
    tween->SetWeakTarget(weak);
    // With no object bound, KillTweensOf and IsTweening cannot match this tween; stop it through
    // its handle or KillAll.
    return Start(std::move(tween), duration, nullptr, nullptr);
}

int Tweens::KillTweensOf(const Object* target, bool complete) {
    return TweenManager::Get().KillTweensOf(target, complete);
}

int Tweens::KillTweensOf(const Transform& transform, bool complete) {
    // Transform tweens are bound to the owner, so this also ends tweens on the owner's other
    // components.
    return KillTweensOf(transform.Owner(), complete);
}

void Tweens::KillAll(bool complete) {
    TweenManager::Get().KillAll(complete);
}

bool Tweens::IsTweening(const Object* target) {
    return TweenManager::Get().IsTweening(target);
}

}  // namespace engine
