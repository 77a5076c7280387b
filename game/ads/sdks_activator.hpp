#pragma once
// Switches the splash's service objects on one at a time, in list order: each is moved to the
// top of the scene (so that it can survive scene loads on its own) and activated, and the next
// follows a moment later. When the last one is on, the activator removes its own scene object.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace game {

class SDKsActivator : public engine::Component {
  public:
    /// Scene data: the objects to switch on, in order (inactive until then).
    std::vector<engine::Ref<engine::SceneObject>> Objects;
    /// Real seconds between two objects.
    static constexpr float wait = 0.005f;

    void Awake() override;

  private:
    engine::Routine Activate();
};

}  // namespace game
