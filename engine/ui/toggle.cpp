#include "engine/ui/toggle.hpp"

#include "engine/ui/graphic.hpp"
#include "engine/ui/toggle_group.hpp"

namespace engine {

Toggle::~Toggle() {
    if (ToggleGroup* g = m_group.Get()) g->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.Get()) old->Unregister(this);
    m_group = group;
    if (group && IsActiveAndEnabled()) group->Register(this);
    // Joining a group with another toggle already on turns this one off.
    if (group && m_isOn && IsActiveAndEnabled()) group->NotifyToggleOn(this, true);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = m_group.Get()) g->Register(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = m_group.Get()) g->Unregister(this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = m_group.Get()) g->Unregister(this);
}

void Toggle::Set(bool on, bool notify) {
    if (on == m_isOn) return;
    ToggleGroup* g = m_group.Get();
    const bool grouped = g && g->IsActiveAndEnabled() && IsActiveAndEnabled();
    if (grouped && !on && !g->allowSwitchOff) {
        // The group would be left with none on.
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles()) otherOn = otherOn || t != this;
        if (!otherOn) return;
    }
    m_isOn = on;
    ShowGraphic();
    // The others go off (and say so) before this one reports that it is on.
    if (grouped && on) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(m_isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* gr = graphic.Get()) gr->SetShownAlpha(m_isOn ? 1.0f : 0.0f);
}

}  // namespace engine
