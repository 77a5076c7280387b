#pragma once
/// Turns a designer's layout into the scene objects of one level part: holes, screws, planks
/// with their plank holes, keys, and the locked hole's cover.

#include <memory>

#include "engine/core/scene_object.hpp"
#include "engine/render/animator_controller.hpp"
#include "game/puzzle/layout_data.hpp"

namespace game {

/// Physics layers and sorting layers the puzzle uses; set once at start.
void ConfigurePuzzleLayers();
inline constexpr int kHoleLayer = 7;
inline constexpr int kWoodLayer = 8;
inline constexpr int kScrewLayer = 9;

/// Sizes of the board pieces, world units.
inline constexpr float kHoleTriggerRadius = 0.2f;
inline constexpr float kScrewRadius = 0.3f;
inline constexpr float kScrewDrawSize = 0.72f;
inline constexpr float kHoleDrawSize = 0.74f;
inline constexpr float kPlankHoleDrawSize = 0.5f;

/// The screw's lifted and seated looks, driven by its "Pull" parameter (shared by all screws).
std::shared_ptr<const engine::AnimatorController> ScrewAnimator();

/// Where a layout point `p` lies once the layout's tilt of `tiltDeg` turns it about the board's
/// centre.
engine::Vec2 TurnAboutBoardCentre(engine::Vec2 p, float tiltDeg);

/// Builds the layout under `parent`, named `name`, inactive. Returns its root.
engine::SceneObject* BuildLayout(const LayoutData& layout, const std::string& name,
                                 engine::SceneObject* parent);

}  // namespace game
