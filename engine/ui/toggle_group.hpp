#pragma once
/// Keeps at most one of its toggles on, and (unless allowSwitchOff) exactly one once any is on:
/// turning a toggle on turns the others off, and the last one on cannot be turned off.

#include <vector>

#include "engine/core/component.hpp"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    /// The group's toggles that are on right now.
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    /// Turns every toggle off (only when allowSwitchOff).
    void SetAllTogglesOff(bool sendCallback = true);
    /// With switching off forbidden and none on, turns the first toggle on.
    void EnsureValidState();

    void Start() override { EnsureValidState(); }

  private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    /// `t` was turned on: every other toggle of the group goes off.
    void NotifyToggleOn(Toggle* t, bool sendCallback);

    std::vector<Toggle*> m_toggles;
};

}  // namespace engine
