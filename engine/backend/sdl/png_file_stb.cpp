// PNG files for a build without cairo (the web build), through Debian's stb headers.
#ifdef PLANKFALL_BAKED_ART

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <SDL.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/backend/sdl/png_file.hpp"

namespace engine {

// Only reorders the channels before encoding: PNG and the surface both hold straight alpha, so no
// colour is scaled. The caller keeps its surface.
bool PngFile::Write(const std::string& path, SDL_Surface* surface, std::string& error) {
    if (!surface) {
        error = "no picture to write";
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) {
        error = std::string("cannot convert the picture: ") + SDL_GetError();
        return false;
    }
    // ABGR8888 words are R, G, B, A bytes in memory on a little-endian machine (wasm is one).
    const int ok = stbi_write_png(path.c_str(), rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch);
    SDL_FreeSurface(rgba);
    if (!ok) {
        // The encoder returns just zero on failure, so there is no reason to pass on.
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

// Reads the whole file into memory, decodes it there and converts the result to a surface the
// caller owns.
SDL_Surface* PngFile::Read(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds, which the w * 4 pitch below
    // relies on.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        // Reading through the buffer iterators leaves the stream's state alone, so a false stream
        // here means the file did not open.
        error = "cannot read '" + path + "': " + (file ? stbi_failure_reason() : "no such file");
        return nullptr;
    }
    SDL_Surface* view =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    // The view only borrows the decoder's pixels. The conversion makes a surface with its own
    // storage, so it has to come before both are freed.
    SDL_Surface* out = view ? SDL_ConvertSurfaceFormat(view, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (view) SDL_FreeSurface(view);
    stbi_image_free(pixels);
    if (!out) error = std::string("cannot make a surface: ") + SDL_GetError();
    return out;
}

}  // namespace engine

#endif  // PLANKFALL_BAKED_ART
