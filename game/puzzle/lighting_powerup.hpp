#pragma once
/// The electric strike: lightning dissolves one plank, which counts as fallen.

#include "engine/core/component.hpp"
#include "engine/core/prefab.hpp"
#include "engine/render/material.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

class LightingPowerup : public engine::Component {
public:
    /// The lightning effect's template object, and how to copy it.
    engine::Ref<engine::SceneObject> lighting;
    engine::Prefab lightingCopy;
    /// A dissolve material with the float property "_DissolvePower" (1 whole, 0 gone).
    engine::MaterialPtr material;
    engine::Ref<engine::SpriteRenderer> selectedSprite;

    void Update() override;
    void StartElectricShok();
    engine::Routine Strike();
};

/// Opens the layout's locked extra hole (the add-hole power-up's effect on the board).
void OpenExtraHole();

/// Marks the locked extra hole's tap target; its callback is scene wiring.
class ExtraHole : public engine::Component {
public:
    engine::SceneEvent<> OnHoleClick;
};

}  // namespace game
