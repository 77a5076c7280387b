#pragma once
/// The first level's tutorial inside a layout: "TutorialHandler" under the layout's root, with
/// the markers "firstPos" (over the hole whose screw the stored solution moves first) and
/// "secoundPos" (over the hole it goes into), and the hand "handObj", hidden until the tutorial
/// shows it. The markers sit in the root's frame where the layout's own tilt puts the holes, so
/// they turn with the view as the holes do.

#include "engine/core/scene_object.hpp"
#include "game/puzzle/layout_data.hpp"

namespace game {

class TutorialHandler;

/// The hand's height on the board, world units.
inline constexpr float kTutorialHandSize = 1.7f;

/// Adds the tutorial under `layoutRoot`. A layout without a stored solution gets none (returns
/// null): there is no move to point at.
TutorialHandler* BuildTutorial(const LayoutData& layout, engine::SceneObject* layoutRoot);

}  // namespace game
