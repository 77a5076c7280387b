/*
 * Holds the registered toggles in order of registration and switches the others off when one goes
 * on. Toggle sets its own value first and then calls in here, while the bulk switch-off goes back
 * through Toggle::Set.
 */
#include "engine/ui/toggle_group.hpp"

#include <algorithm>

#include "engine/ui/toggle.hpp"

namespace engine {

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : m_toggles) {
        if (t->IsOn()) on.push_back(t);
    }
    return on;
}

void ToggleGroup::Register(Toggle* t) {
    // SetGroup() and OnEnable() can both register the same toggle, so a repeat is ignored.
    if (std::find(m_toggles.begin(), m_toggles.end(), t) == m_toggles.end()) m_toggles.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    m_toggles.erase(std::remove(m_toggles.begin(), m_toggles.end(), t), m_toggles.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    // Copy: a handler may move toggles between groups.
    const std::vector<Toggle*> toggles = m_toggles;
    for (Toggle* t : toggles) {
        if (t == on || !t->IsOn()) continue;
        // Written directly, so Set() and its switch-off check do not run.
        t->m_isOn = false;
        t->ShowGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    // Set() refuses only while group and toggle are active; this also covers an inactive group.
    if (!allowSwitchOff) return;
    const std::vector<Toggle*> toggles = m_toggles;
    for (Toggle* t : toggles) t->Set(false, sendCallback);
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn() || m_toggles.empty()) return;
    m_toggles.front()->SetIsOn(true);
}

}  // namespace engine
