#pragma once
/// An on/off switch: a click while interactable flips it, shows its graphic when on and raises
/// onValueChanged with the new value. In a ToggleGroup, turning one on turns the others off.

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
  public:
    ~Toggle() override;

    /// Drawn while on (its shown alpha is 1 on, 0 off).
    Ref<Graphic> graphic;
    SceneEvent<bool> onValueChanged;

    bool IsOn() const { return m_isOn; }
    /// Changes the value and raises onValueChanged when it changed. In a group that forbids
    /// switching off, the last toggle on stays on.
    void SetIsOn(bool on) { Set(on, true); }
    /// The same without raising onValueChanged (the group's other toggles are not told either).
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* Group() const { return m_group.Get(); }
    void SetGroup(ToggleGroup* group);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// The graphic may be wired after the toggle woke; it follows the value every frame.
    void LateUpdate() override {
        Selectable::LateUpdate();
        ShowGraphic();
    }

  protected:
    void Clicked() override { SetIsOn(!m_isOn); }

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool m_isOn = false;
    Ref<ToggleGroup> m_group;
};

}  // namespace engine
