/*
 * Forwards each handle call to the shared tween state, after Live() has turned the weak reference
 * into a temporary owner. Setters only store fields, which the tween reads when it next advances,
 * and return the same handle for chaining.
 */
#include "engine/tween/tween.hpp"

namespace engine {

// A finished tween counts as gone even while the manager still holds it, until its sweep at the
// end of the step.
std::shared_ptr<TweenCore> Tween::Live() const {
    auto core = m_core.lock();
    return core && !core->IsFinished() ? core : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto core = Live()) core->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto core = Live()) core->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto core = Live()) {
        // Any negative count becomes -1 (endless) and 0 becomes 1, so the core never sees zero
        // cycles.
        core->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (auto core = Live()) core->realTime = ignoreTimeScale;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto core = Live()) core->onComplete = std::move(callback);
    return *this;
}

void Tween::Pause() {
    if (auto core = Live()) core->paused = true;
}

void Tween::Play() {
    if (auto core = Live()) core->paused = false;
}

void Tween::Complete() {
    if (auto core = Live()) core->Complete();
}

void Tween::Kill(bool complete) {
    // This local owner keeps the tween alive while its completion callback runs.
    auto core = Live();
    if (!core) return;
    if (complete)
        core->Complete();
    else
        core->Kill();
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

bool Tween::IsPlaying() const {
    auto core = Live();
    return core && !core->paused;
}

float Tween::Elapsed() const {
    auto core = Live();
    return core ? core->Elapsed() : 0;
}

}  // namespace engine
