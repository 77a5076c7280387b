#include "engine/tween/tween_core.hpp"

#include <cmath>

namespace engine {

void TweenCore::SetTarget(Object* target, SceneObject* targetObject) {
    m_target = target;
    m_targetObject = targetObject;
    m_hasTarget = target != nullptr;
    m_hasTargetObject = targetObject != nullptr;
}

void TweenCore::SetWeakTarget(std::weak_ptr<const void> target) {
    m_weak = std::move(target);
    m_hasWeak = true;
}

bool TweenCore::TargetAlive() const {
    if (m_hasWeak && m_weak.expired()) return false;
    if (m_hasTarget && !Alive(m_target)) return false;
    if (m_hasTargetObject && !Alive(m_targetObject)) return false;
    // Destruction is deferred to the end of the frame; a doomed target counts as gone already.
    if (SceneObject* o = m_targetObject.Get(); o && o->IsDestroyPending()) return false;
    return true;
}

bool TweenCore::IsBoundTo(const Object* o) const {
    if (!o) return false;
    return m_target.Get() == o || static_cast<const Object*>(m_targetObject.Get()) == o;
}

void TweenCore::ApplyAt(int cycle, float local) {
    const bool backwards = loopType == LoopType::Yoyo && cycle % 2 == 1;
    Apply(EaseValue(ease, backwards ? 1 - local : local));
}

void TweenCore::Finish() {
    m_finished = true;
    // Moved out first: the callback may start tweens, kill this one or kill everything.
    auto callback = std::move(onComplete);
    onComplete = nullptr;
    if (callback) callback();
}

void TweenCore::Advance(float dt) {
    if (m_finished || paused) return;
    if (!TargetAlive()) {
        m_finished = true;
        return;
    }
    if (m_delayElapsed < delay) {
        m_delayElapsed += dt;
        if (m_delayElapsed < delay) return;
        // The part of this frame after the delay counts towards the tween.
        dt = m_delayElapsed - delay;
    }
    if (!m_started) {
        m_started = true;
        Capture();
    }
    m_elapsed += dt;
    if (duration <= 0) {
        ApplyAt(loops < 0 ? 0 : loops - 1, 1);
        if (loops >= 0) Finish();
        return;
    }
    const float total = loops < 0 ? std::numeric_limits<float>::infinity() : duration * loops;
    if (m_elapsed + 1e-6f >= total) {
        ApplyAt(loops - 1, 1);
        Finish();
        return;
    }
    const float cycles = std::floor(m_elapsed / duration);
    ApplyAt(static_cast<int>(std::fmod(cycles, 2.0f)), (m_elapsed - cycles * duration) / duration);
}

void TweenCore::Complete() {
    if (m_finished) return;
    if (!TargetAlive()) {
        m_finished = true;
        return;
    }
    if (!m_started) {
        m_started = true;
        Capture();
    }
    // A tween without end finishes where its current cycle would end.
    const int lastCycle =
        loops < 0 ? static_cast<int>(std::floor(m_elapsed / std::max(duration, 1e-6f))) : loops - 1;
    ApplyAt(lastCycle, 1);
    Finish();
}

}  // namespace engine
