#pragma once
// Shows the player's chosen board and background in the gameplay scene.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

class BgHandler : public engine::Component {
  public:
    // --- scene data ---------------------------------------------------------------------------
    engine::Ref<engine::SpriteRenderer> bgSpriteRenderer;
    engine::Ref<engine::SpriteRenderer> boardSpriteRenderer;
    /// Both indexed by the profile's current skin: element 0 is the picture used before any
    /// choice, element k that of the store page's entry k.
    std::vector<engine::SpritePtr> allSprites;
    std::vector<engine::SpritePtr> allBoardSprites;

    /// Puts allBoardSprites[CurrentBoardSkin] on the board and allSprites[CurrentBgSkin] on the
    /// background.
    void Awake() override;
};

/// `pictures[index]`, or element 0 when the index has no picture (a save from a build with more
/// looks, or a damaged one), with one warning naming `what`; null for an empty list.
engine::SpritePtr PictureOfSkin(const std::vector<engine::SpritePtr>& pictures, int index,
                                const char* what);

}  // namespace game
