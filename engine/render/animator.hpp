#pragma once
/// Plays an AnimatorController on its object: keeps the parameter values, runs one state at a
/// time, takes transitions and calls the clips' events.
///
/// Timing: the animator steps in LateUpdate (after Update, routines and tweens), so a parameter
/// set during Update takes effect in the same frame. A state change (a transition or Play())
/// happens at the next step; the new state's pose at its start is applied then. Each step first
/// tries the transitions; when none is taken the state's time advances, the pose is applied and
/// the events passed are called, each once per play of the clip (a looping clip plays again
/// each cycle). Becoming enabled restarts at the default state; parameters keep their values.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/render/animator_controller.hpp"

namespace engine {

enum class AnimatorUpdateMode {
    /// Game time: stops while the time scale is 0.
    Normal,
    /// Real time.
    UnscaledTime,
};

class Animator : public Component {
  public:
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    /// Sets the controller; parameters take their defaults and the default state starts at the
    /// next step.
    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& Controller() const { return m_controller; }

    /// Unknown names log one warning each and are ignored.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    /// Starts `state` from `normalizedTime` (a fraction of its clip) at the next step, even when
    /// it is already playing (restart).
    void Play(std::string_view state, float normalizedTime = 0);

    /// The current state's name (empty before the first step).
    const std::string& CurrentStateName() const { return m_state; }
    bool IsInState(std::string_view state) const { return m_state == state && m_pending.empty(); }
    /// Seconds played in the current state (across loops).
    float StateTime() const { return m_time; }
    /// StateTime over the clip's length (grows past 1 for a looping clip).
    float NormalizedTime() const;
    /// How many times the current state was entered since the animator started (for tools).
    std::uint64_t PlayCount() const { return m_playId; }

    /// Advances by `dt` seconds (LateUpdate does this with the frame's time).
    void Step(float dt);

    void OnEnable() override;
    void LateUpdate() override;

  private:
    const AnimatorState* CurrentState() const;
    bool TryTransitions();
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Enter(const std::string& state, float normalizedTime);
    void Advance(float dt);
    /// Calls events with time up to `t`; false when an event changed the play.
    bool FireUpTo(float t);
    void Warn(std::string_view name) const;

    AnimatorControllerPtr m_controller;
    std::map<std::string, bool, std::less<>> m_bools;
    std::set<std::string, std::less<>> m_triggers;
    std::string m_state;
    std::string m_pending;
    float m_pendingTime = 0;
    float m_time = 0;
    /// Where the current clip's tracks point, kept between frames.
    AnimationClip::Binding m_binding;
    std::size_t m_nextEvent = 0;
    std::uint64_t m_playId = 0;
    mutable std::set<std::string, std::less<>> m_warned;
};

}  // namespace engine
