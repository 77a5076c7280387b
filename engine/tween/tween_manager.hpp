#pragma once
/// Runs every tween of an engine in the engine's tween step (after routines and delayed calls,
/// before LateUpdate). Added to the current engine on first use, so game code only deals with
/// the Tweens factory and Tween handles.
///
/// Each step advances game-time tweens by the frame's game time and real-time tweens by its
/// real time. A tween made during the step (say, by another tween's completion callback) first
/// moves in the next frame's step.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/tween/tween_core.hpp"

namespace engine {

class TweenManager : public EngineModule {
  public:
    /// The current engine's manager, added on first use.
    static TweenManager& Get();
    /// `engine`'s manager, added on first use.
    static TweenManager& Of(Engine& engine);

    /// Takes a new tween; it runs from this frame's tween step (or the next one, when added
    /// during the step).
    void Add(std::shared_ptr<TweenCore> tween);

    /// Ends every tween bound to `target` (or to the scene object carrying it). With
    /// `complete`, they jump to their end and run their callbacks; otherwise they stop quietly.
    /// Returns how many were ended.
    int KillTweensOf(const Object* target, bool complete = false);
    void KillAll(bool complete = false);
    /// Tweens not yet ended.
    std::size_t ActiveCount() const;
    bool IsTweening(const Object* target) const;

    void OnTweens() override;
    void OnShutdown() override;

  private:
    std::vector<std::shared_ptr<TweenCore>> m_tweens;
    std::vector<std::shared_ptr<TweenCore>> m_added;
    bool m_updating = false;
};

}  // namespace engine
