/*
 * Collects states, parameters and transitions through chainable Add calls and finds states and
 * parameters by name for the animator. The lookups return pointers into the vectors, so adding
 * another state or parameter can invalidate them.
 */
#include "engine/render/animator_controller.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace engine {

AnimatorController& AnimatorController::AddState(std::string name, AnimationClipPtr clip,
                                                 float speed) {
    // Copies the name before the next line moves it away; in the other order the default could end
    // up empty.
    if (m_states.empty()) m_default = name;
    m_states.push_back({std::move(name), std::move(clip), speed});
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string_view name) {
    // The state must have been added already; otherwise the earlier default stays.
    if (FindState(name))
        m_default = std::string(name);
    else
        LogWarning("Animator state '" + std::string(name) + "' does not exist");
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    m_parameters.push_back({std::move(name), AnimatorParameter::Bool, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    m_parameters.push_back({std::move(name), AnimatorParameter::Trigger, false});
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    if (transition.conditions.empty() && !transition.hasExitTime) {
        // It would fire on every step and the state would never play.
        LogWarning("Animator transition to '" + transition.to +
                   "' has no condition and no exit time; ignored");
        return *this;
    }
    // Any-state transitions are tried first; keep the order of each kind.
    if (transition.from.empty()) {
        // Adding any-state C to [any A, specific B] gives [A, C, B]. With no specific transition,
        // find_if returns end() and the insert appends.
        auto firstSpecific =
            std::find_if(m_transitions.begin(), m_transitions.end(),
                         [](const AnimatorTransition& t) { return !t.from.empty(); });
        m_transitions.insert(firstSpecific, std::move(transition));
    } else {
        m_transitions.push_back(std::move(transition));
    }
    return *this;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    // With duplicate names the state added first wins, and later ones cannot be reached by name.
    for (const AnimatorState& s : m_states) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const AnimatorParameter& p : m_parameters) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

}  // namespace engine
