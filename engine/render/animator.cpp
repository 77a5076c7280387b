/*
 * Step is the heart of the animator, and each call does at most one of three things: enter the
 * state waiting in m_pending, take one transition, or advance the current state's time. Play,
 * OnEnable and SetController only leave a request in m_pending, so they are fit to call from
 * inside a clip event. Enter and Advance both pose the objects first and then let FireUpTo call
 * the events reached. m_nextEvent marks the first event not yet called in the current cycle, and
 * m_playId lets a running event loop notice that the play beneath it was replaced.
 */
#include "engine/render/animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"

namespace engine {

void Animator::SetController(AnimatorControllerPtr controller) {
    m_controller = std::move(controller);
    m_bools.clear();
    m_triggers.clear();
    m_state.clear();
    m_time = 0;
    m_pending.clear();
    if (!m_controller) return;
    for (const AnimatorParameter& p : m_controller->Parameters()) {
        // Only bools get an entry here, so passing a trigger's name to SetBool or GetBool ends in
        // Warn. Triggers start unset whatever their defaultValue.
        if (p.kind == AnimatorParameter::Bool) m_bools[p.name] = p.defaultValue;
    }
    m_pending = m_controller->DefaultState();
    m_pendingTime = 0;
}

void Animator::Warn(std::string_view name) const {
    // insert reports true only for a name not seen before, which limits the log to one line per
    // name. The set survives SetController.
    if (m_warned.insert(std::string(name)).second) {
        LogWarning("Animator on '" + Name() + "': parameter '" + std::string(name) +
                   "' does not exist");
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    auto it = m_bools.find(name);
    if (it == m_bools.end()) return Warn(name);
    it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
    auto it = m_bools.find(name);
    if (it == m_bools.end()) {
        Warn(name);
        return false;
    }
    return it->second;
}

void Animator::SetTrigger(std::string_view name) {
    const AnimatorParameter* p = m_controller ? m_controller->FindParameter(name) : nullptr;
    if (!p || p->kind != AnimatorParameter::Trigger) return Warn(name);
    m_triggers.insert(std::string(name));
}

// Unlike SetTrigger, a name that is not set or not known is ignored without a warning.
void Animator::ResetTrigger(std::string_view name) {
    auto it = m_triggers.find(name);
    if (it != m_triggers.end()) m_triggers.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return m_triggers.find(name) != m_triggers.end();
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!m_controller || !m_controller->FindState(state)) {
        LogWarning("Animator on '" + Name() + "': state '" + std::string(state) +
                   "' does not exist");
        return;
    }
    // A second Play before the next step replaces the first.
    m_pending = std::string(state);
    m_pendingTime = normalizedTime;
}

const AnimatorState* Animator::CurrentState() const {
    return m_controller ? m_controller->FindState(m_state) : nullptr;
}

float Animator::NormalizedTime() const {
    const AnimatorState* s = CurrentState();
    const float length = s && s->clip ? s->clip->Length() : 0;
    // Without a clip, or with one of zero length, the state counts as finished, so exit times up
    // to 1 hold at once.
    return length > 0 ? m_time / length : 1;
}

void Animator::OnEnable() {
    if (m_controller) {
        m_pending = m_controller->DefaultState();
        m_pendingTime = 0;
    }
}

void Animator::LateUpdate() {
    Step(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime()
                                                        : Time::DeltaTime());
}

void Animator::Step(float dt) {
    if (!m_controller) return;
    if (!m_pending.empty()) {
        // The request is taken out and cleared before Enter, because an event fired in there may
        // call Play again and that new request must survive until the next step.
        const std::string state = std::move(m_pending);
        m_pending.clear();
        Enter(state, m_pendingTime);
        // Entering uses up the step: dt is not spent, so the start pose is shown for this frame.
        return;
    }
    if (m_state.empty() || TryTransitions()) return;
    Advance(dt);
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        switch (c.kind) {
            case AnimatorCondition::If:
            case AnimatorCondition::IfNot: {
                auto it = m_bools.find(c.parameter);
                // A bool missing from the map reads as false, which makes IfNot hold.
                const bool value = it != m_bools.end() && it->second;
                if (value != (c.kind == AnimatorCondition::If)) return false;
                break;
            }
            case AnimatorCondition::Trigger:
                if (!IsTriggerSet(c.parameter)) return false;
                break;
        }
    }
    // The small tolerance keeps float rounding from delaying an exit by a frame.
    if (t.hasExitTime && NormalizedTime() + 1e-6f < t.exitTime) return false;
    return true;
}

bool Animator::TryTransitions() {
    for (const AnimatorTransition& t : m_controller->Transitions()) {
        if (t.from.empty() ? t.to == m_state : t.from != m_state) continue;
        if (!ConditionsHold(t)) continue;
        // Triggers are consumed before Enter, so one set again by an event of the new state is
        // kept.
        for (const AnimatorCondition& c : t.conditions) {
            if (c.kind == AnimatorCondition::Trigger) ResetTrigger(c.parameter);
        }
        Enter(t.to, 0);
        return true;
    }
    return false;
}

void Animator::Enter(const std::string& state, float normalizedTime) {
    const AnimatorState* s = m_controller->FindState(state);
    if (!s) return;
    m_state = state;
    ++m_playId;
    const float length = s->clip ? s->clip->Length() : 0;
    m_time = std::max(normalizedTime, 0.0f) * length;
    m_nextEvent = 0;
    if (!s->clip) return;
    // Starting part-way through skips the events before the start point.
    while (m_nextEvent < s->clip->Events().size() && s->clip->Events()[m_nextEvent].time < m_time) {
        // The comparison is strict: starting a 2 s clip at 0.5 gives m_time 1, which skips an
        // event at 0.4 but still calls one at exactly 1.
        ++m_nextEvent;
    }
    const float local =
        s->clip->Loops() && length > 0 ? std::fmod(m_time, length) : std::min(m_time, length);
    s->clip->Sample(*Owner(), local, m_binding);
    FireUpTo(local);
}

bool Animator::FireUpTo(float t) {
    const AnimatorState* s = CurrentState();
    if (!s || !s->clip) return true;
    const std::uint64_t play = m_playId;
    const auto& events = s->clip->Events();
    while (m_nextEvent < events.size() && events[m_nextEvent].time <= t + 1e-6f) {
        // The index moves on before the call, so a nested step from inside the event cannot call
        // it a second time.
        const AnimationEvent& e = events[m_nextEvent++];
        if (e.function) e.function(*this);
        // The event may have restarted the play, switched the controller or disabled us.
        if (play != m_playId || !m_controller || CurrentState() != s || !IsActiveAndEnabled()) {
            return false;
        }
    }
    return true;
}

void Animator::Advance(float dt) {
    const AnimatorState* s = CurrentState();
    if (!s || !s->clip) {
        m_time += dt * speed * (s ? s->speed : 1);
        return;
    }
    const AnimationClipPtr clip = s->clip;  // keeps the clip while events run
    const float length = clip->Length();
    const float before = m_time;
    // Time never runs backwards while a clip plays; a negative speed freezes it.
    m_time += std::max(0.0f, dt * speed * s->speed);
    if (!clip->Loops() || length <= 0) {
        // Only the sampled time stops at the end. m_time keeps growing, so exit times above 1 can
        // still be reached and the last pose is held meanwhile.
        const float local = std::min(m_time, length);
        clip->Sample(*Owner(), local, m_binding);
        FireUpTo(local);
        return;
    }
    // A looping clip: finish each cycle passed (its remaining events), then start the next.
    float cycleStart = std::floor(before / length) * length;
    int guard = 0;
    // With length 1, going from 0.9 to 1.2 poses and fires up to 1, rewinds the events, then
    // continues at 0.2 of the next cycle. The guard limits one step to 64 cycles.
    while (m_time >= cycleStart + length && guard++ < 64) {
        clip->Sample(*Owner(), length, m_binding);
        // Once an event has changed the play, m_nextEvent and the pose belong to the new one, so
        // nothing more may be written here.
        if (!FireUpTo(length)) return;
        m_nextEvent = 0;
        cycleStart += length;
    }
    const float local = m_time - cycleStart;
    clip->Sample(*Owner(), local, m_binding);
    FireUpTo(local);
}

}  // namespace engine
