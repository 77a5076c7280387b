#pragma once
/// The ad settings object "AdsConfigManager": the ad settings component and the two ad managers
/// on one object (in that order, so the settings reach the managers before they start), with a
/// canvas of its own under the ads and over every scene for what it shows: the banner backdrop
/// "bannerBg", the no-internet panel "noInternetPanel" and the foreground cover
/// "appOpenForegroundLoadingScreen". The countdown panels come from the test ad overlay.

#include "engine/core/math.hpp"

namespace engine {
class Engine;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace game {

struct AdSettings;
class TestAdOverlay;

/// The game's name on its wooden sign, as the menu shows it, `width` wide at `pos`.
engine::RectTransform* GameLogo(engine::SceneObject* parent, engine::Vec2 pos, float width);

/// Makes the object with `settings` (inactive when `active` is false: the splash switches it
/// on). `overlay` may be null.
engine::SceneObject* BuildAdsConfigObject(engine::Engine& engine, const AdSettings& settings,
                                          TestAdOverlay* overlay, bool active);

}  // namespace game
