#pragma once
// Hides its object a fixed time after each time the object is shown: for hints and labels that
// should not stay on screen.

#include "engine/core/component.hpp"

namespace game {

class DisableObjectAfterTime : public engine::Component {
  public:
    /// Seconds of game time the object stays shown.
    float TimeToDisable = 2;

    /// Schedules the hiding.
    void OnEnable() override;
    /// Drops a pending hiding, so that an object hidden early and shown again gets its full time.
    void OnDisable() override;

  private:
    engine::InvokeId m_pending = 0;
};

}  // namespace game
