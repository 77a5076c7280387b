#pragma once
/// The state machine an animator runs: states that each play a clip, bool and trigger
/// parameters, and transitions between states on those parameters or at the end of a clip.
/// Shared between every animator that uses it; the parameter values live in each Animator.
///
///   auto c = std::make_shared<AnimatorController>();
///   c->AddState("Seated", seatedClip);          // the first state added is the default
///   c->AddState("Lifted", liftedClip);
///   c->AddBool("Pull");
///   c->AddTransition({.from = "Seated", .to = "Lifted", .conditions = {{"Pull", If}}});

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/animation_clip.hpp"

namespace engine {

struct AnimatorCondition {
    enum Kind {
        /// The bool parameter is true.
        If,
        /// The bool parameter is false.
        IfNot,
        /// The trigger is set; taking the transition consumes it.
        Trigger,
    };
    std::string parameter;
    Kind kind = If;
};

struct AnimatorTransition {
    /// Source state; empty: any state (except the destination itself).
    std::string from;
    std::string to;
    /// All must hold.
    std::vector<AnimatorCondition> conditions;
    /// Also wait until the source state has played `exitTime` (a fraction of its clip; 1 is
    /// its end). A transition needs a condition or an exit time.
    bool hasExitTime = false;
    float exitTime = 1;
};

struct AnimatorState {
    std::string name;
    /// May be null: the state holds the pose it finds.
    AnimationClipPtr clip;
    /// Playback speed factor.
    float speed = 1;
};

struct AnimatorParameter {
    enum Kind { Bool, Trigger };
    std::string name;
    Kind kind = Bool;
    bool defaultValue = false;
};

class AnimatorController {
  public:
    /// Adds a state; the first one becomes the default state.
    AnimatorController& AddState(std::string name, AnimationClipPtr clip, float speed = 1);
    AnimatorController& SetDefaultState(std::string_view name);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string name);
    /// Transitions are tried in the order added, any-state ones first. A transition with
    /// neither a condition nor an exit time is refused with a warning.
    AnimatorController& AddTransition(AnimatorTransition transition);

    const AnimatorState* FindState(std::string_view name) const;
    const AnimatorParameter* FindParameter(std::string_view name) const;
    const std::string& DefaultState() const { return m_default; }
    const std::vector<AnimatorState>& States() const { return m_states; }
    const std::vector<AnimatorParameter>& Parameters() const { return m_parameters; }
    const std::vector<AnimatorTransition>& Transitions() const { return m_transitions; }

  private:
    std::vector<AnimatorState> m_states;
    std::vector<AnimatorParameter> m_parameters;
    std::vector<AnimatorTransition> m_transitions;
    std::string m_default;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
