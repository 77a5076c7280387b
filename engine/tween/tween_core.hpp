#pragma once
/// The state of one running tween, shared by its handles and the manager. The timing (delay,
/// loops, easing, pause) lives here; what is animated is the subclass's business (ValueTween).
/// Game code uses the Tween handle and the Tweens factory instead.

#include <functional>
#include <limits>
#include <memory>

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/tween/ease.hpp"

namespace engine {

enum class LoopType {
    /// Each cycle starts again from the start value.
    Restart,
    /// Cycles go back and forth: start to end, end to start, ...
    Yoyo,
};

class TweenCore {
  public:
    virtual ~TweenCore() = default;

    /// The object whose lifetime bounds the tween: once it is destroyed (or being destroyed)
    /// the tween ends quietly, without its completion callback. Null: no such object.
    void SetTarget(Object* target, SceneObject* targetObject);
    /// A lifetime for targets that are not scene things (a shared material).
    void SetWeakTarget(std::weak_ptr<const void> target);
    bool TargetAlive() const;
    /// True when the tween is bound to `o` (its target, or the object carrying its target).
    bool IsBoundTo(const Object* o) const;

    float duration = 0;
    float delay = 0;
    /// Cycles to play; -1 plays forever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    /// Real time (ignores the time scale) instead of game time.
    bool realTime = false;
    bool paused = false;
    std::function<void()> onComplete;

    bool IsFinished() const { return m_finished; }
    /// Seconds played after the delay (across loops).
    float Elapsed() const { return m_elapsed; }
    /// Whether the start value was taken (after the delay).
    bool HasStarted() const { return m_started; }

    /// Moves the tween on by `dt` seconds of its clock. Runs the completion callback at the
    /// end; a dead target kills it quietly.
    void Advance(float dt);
    /// Jumps to the end value and runs the completion callback (quietly kills a tween whose
    /// target is gone).
    void Complete();
    /// Stops at the current value without the callback.
    void Kill() { m_finished = true; }

  protected:
    /// Takes the start value from the target (once, when the delay is over).
    virtual void Capture() = 0;
    /// Sets the target to the value at eased fraction `f` (0 start, 1 end; may overshoot).
    virtual void Apply(float f) = 0;

  private:
    void ApplyAt(int cycle, float local);
    void Finish();

    Ref<Object> m_target;
    Ref<SceneObject> m_targetObject;
    std::weak_ptr<const void> m_weak;
    bool m_hasTarget = false;
    bool m_hasTargetObject = false;
    bool m_hasWeak = false;
    float m_delayElapsed = 0;
    float m_elapsed = 0;
    bool m_started = false;
    bool m_finished = false;
};

}  // namespace engine
