/*
 * Passes a component's requests on to the engine that its owner belongs to, with the component
 * itself as the key under which routines and delayed calls are later found and stopped. Apart from
 * LeaveStep, IsActiveAndEnabled and SetEnabled, these calls need an owner.
 */
#include "engine/core/component.hpp"

#include "engine/core/engine.hpp"

namespace engine {

Transform& Component::GetTransform() const { return m_owner->GetTransform(); }
const std::string& Component::Name() const { return m_owner->Name(); }

void Component::LeaveStep(Step step) {
    if (m_owner && m_owner->m_engine) m_owner->m_engine->LeaveStep(this, step);
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_owner && m_owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // On an inactive object only the flag changes; no hook runs.
    if (!m_owner || !m_owner->ActiveInHierarchy()) return;
    if (enabled) m_owner->m_engine->ComponentActivated(this);
    else if (m_enabledCalled) {
        // Cleared before the hook, so a destruction or another switch made inside OnDisable does
        // not run it twice.
        m_enabledCalled = false;
        OnDisable();
    }
}

RoutineId Component::StartCoroutine(Routine routine) {
    return m_owner->m_engine->StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) { m_owner->m_engine->StopRoutine(this, id); }
void Component::StopAllCoroutines() { m_owner->m_engine->StopRoutines(this); }

InvokeId Component::Invoke(std::function<void()> fn, float delay) {
    // The negative rate marks a call that runs once.
    return m_owner->m_engine->AddInvoke(this, std::move(fn), delay, -1.0f);
}
InvokeId Component::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    return m_owner->m_engine->AddInvoke(this, std::move(fn), delay, rate);
}
void Component::CancelInvoke(InvokeId id) { m_owner->m_engine->CancelInvoke(this, id); }
void Component::CancelInvoke() { m_owner->m_engine->CancelInvokes(this); }
bool Component::IsInvoking() const { return m_owner->m_engine->HasInvokes(this); }

}  // namespace engine
