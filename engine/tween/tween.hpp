#pragma once
/// A handle to a running tween, with a fluent set-up:
///
///   Tweens::Move(transform, to, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(fn);
///
/// Handles are cheap to copy and never keep a tween alive: once the tween has ended (finished,
/// completed, killed, or its target destroyed) every call on the handle does nothing and
/// IsActive() is false. Settings take effect at the tween's next step; set them in the frame the
/// tween is made.

#include <functional>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/tween/value_tween.hpp"

namespace engine {

class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : m_core(core) {}

    /// The easing curve (default OutQuad).
    Tween& SetEase(Ease ease);
    /// Seconds to wait before starting (once, not per loop), on the tween's clock.
    Tween& SetDelay(float seconds);
    /// `count` cycles in all (1 plays once; -1 forever), each from the start (Restart) or
    /// alternating direction (Yoyo).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// true: real time, which keeps running while the time scale is 0; false: game time.
    Tween& SetUpdate(bool ignoreTimeScale);
    /// Called once when the tween reaches its end (or Complete() is called); not when it is
    /// killed or its target dies.
    Tween& OnComplete(std::function<void()> callback);
    /// Start from `value` instead of the target's value. The type must match the tween's
    /// (float, Vec2, Vec3 or Color).
    template <typename T>
    Tween& From(T value);

    void Pause();
    void Play();
    /// Jumps to the end value and runs the completion callback.
    void Complete();
    /// Stops where it is, without the callback; with `complete`, as Complete().
    void Kill(bool complete = false);

    /// Not yet ended.
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;
    /// Seconds played after the delay; 0 for an ended tween.
    float Elapsed() const;
    explicit operator bool() const { return IsActive(); }

  private:
    std::shared_ptr<TweenCore> Live() const;
    std::weak_ptr<TweenCore> m_core;
};

template <typename T>
Tween& Tween::From(T value) {
    auto core = Live();
    if (!core) return *this;
    if (auto* typed = dynamic_cast<ValueTween<T>*>(core.get())) {
        typed->from = value;
    } else {
        LogWarning("Tween::From: the value's type does not match the tween's");
    }
    return *this;
}

}  // namespace engine
