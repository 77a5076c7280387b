#pragma once
/// A push button: a click (press and release over it) while interactable raises onClick.
/// Scene builders wire the designer's listeners with onClick.AddSceneListener; game code adds
/// and clears its own with AddListener / RemoveAllListeners, which leaves the scene's alone.

#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class Button : public Selectable {
  public:
    SceneEvent<> onClick;

  protected:
    void Clicked() override { onClick.Invoke(); }
};

}  // namespace engine
