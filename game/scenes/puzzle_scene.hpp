#pragma once
/// The puzzle's part of the "Gameplay" scene: camera, background and board, the configuration
/// sheet, the level-complete trigger below the board, the layout wiring, the tap input and the
/// power-up components. The gameplay builder calls these; tests build scenes from them too.

#include <string>

#include "engine/core/scene_object.hpp"
#include "game/puzzle/layout_data.hpp"

namespace game {

class ReferenceManager;
class LevelManager;
class UIManager;

/// The world pieces every level part shares, registered in `registry`.
void BuildPuzzleParts(ReferenceManager& registry, LevelManager& levelManager);

/// Connects the gameplay screen's hammer and electric-strike events to the board's power-ups.
void WirePuzzlePowerUps(UIManager& ui);

/// World placement of the board and the trigger, world units.
inline constexpr float kCameraSize = 9.6f;
inline constexpr float kBoardCenterY = 0.4f;
/// The board's frame, world units.
inline constexpr float kBoardWidth = 9.8f;
inline constexpr float kBoardHeight = 12.6f;
/// Canvas units per world unit: the camera shows 2 x kCameraSize of the canvas's 1920 height.
inline constexpr float kCanvasPerWorld = 1920 / (2 * kCameraSize);
/// Where a panel that hides the board goes, canvas units: over the frame whole and a little
/// past every edge. A panel only slightly smaller or off leaves the board's frame and corner
/// screws showing around it as a second border.
inline constexpr float kBoardCoverX = 0;
inline constexpr float kBoardCoverY = kBoardCenterY * kCanvasPerWorld;
inline constexpr float kBoardCoverWidth = kBoardWidth * kCanvasPerWorld + 24;
inline constexpr float kBoardCoverHeight = kBoardHeight * kCanvasPerWorld + 24;
inline constexpr float kTriggerY = -14.0f;

}  // namespace game
