#include "engine/backend/sdl/message_box.hpp"

#include <SDL.h>

namespace engine {

bool ShowErrorBox(const std::string& text) {
    // SDL shows a message box without a window and before SDL_Init.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Plankfall", text.c_str(), nullptr) == 0;
}

}  // namespace engine
