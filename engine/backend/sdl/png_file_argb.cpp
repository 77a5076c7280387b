/*
 * Wraps the caller's words in a surface and passes it to Write, which does the encoding.
 */
#include <SDL.h>

#include "engine/backend/sdl/png_file.hpp"

namespace engine {

bool PngFile::WriteArgb(const std::string& path, int width, int height,
                        const std::vector<std::uint32_t>& argb, std::string& error) {
    // SDL gets a bare pointer and cannot check its length: a 4 x 3 picture must bring exactly 12
    // words.
    if (width <= 0 || height <= 0 || argb.size() != static_cast<std::size_t>(width) * height) {
        error = "'" + path + "': the picture's size does not match its pixels";
        return false;
    }
    // A view of the words, not a copy; SDL only reads them.
    SDL_Surface* view =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!view) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        return false;
    }
    const bool ok = Write(path, view, error);
    // Frees the surface alone; the words still belong to the caller's vector.
    SDL_FreeSurface(view);
    return ok;
}

}  // namespace engine
