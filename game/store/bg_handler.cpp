/*
 * Puts the pictures of the chosen board and background on their renderers once, when the component
 * awakes. A later change of skin is not picked up by this code. A renderer that is not set is
 * skipped.
 */
#include "game/store/bg_handler.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/profile/game_manager.hpp"

namespace game {

engine::SpritePtr PictureOfSkin(const std::vector<engine::SpritePtr>& pictures, int index,
                                const char* what) {
    if (pictures.empty()) return nullptr;
    // With 4 pictures, indices 0 to 3 are used as they are, while 4 or -1 falls back to element 0.
    if (index < 0 || index >= static_cast<int>(pictures.size())) {
        engine::LogWarning(std::string(what) + " skin " + std::to_string(index) +
                           " has no picture; showing the first");
        return pictures.front();
    }
    return pictures[static_cast<std::size_t>(index)];
}

void BgHandler::Awake() {
    if (boardSpriteRenderer) {
        boardSpriteRenderer->sprite =
            PictureOfSkin(allBoardSprites, GameManager::CurrentBoardSkin(), "board");
    }
    if (bgSpriteRenderer) {
        bgSpriteRenderer->sprite = PictureOfSkin(allSprites, GameManager::CurrentBgSkin(), "background");
    }
}

}  // namespace game
