#pragma once
/// Settings shared by a whole subtree of widgets: a fading alpha, whether its buttons can be
/// used, and whether it catches the pointer at all.

#include "engine/core/component.hpp"

namespace engine {

class CanvasGroup : public Component {
  public:
    /// Multiplies the alpha of every graphic below, 0..1.
    float alpha = 1;
    /// False makes every button and toggle below non-interactable.
    bool interactable = true;
    /// False lets the pointer pass through every graphic below.
    bool blocksRaycasts = true;
    /// Groups above this one stop counting for the subtree.
    bool ignoreParentGroups = false;

    /// The product of the alphas of the groups at and above `object`, as they apply to it.
    static float AlphaAt(const SceneObject* object);
    static bool InteractableAt(const SceneObject* object);
};

}  // namespace engine
