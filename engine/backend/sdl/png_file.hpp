#pragma once
/// PNG files for screenshots and baked art, written (and read back, for checks) through cairo,
/// which librsvg already brings along; a build without them (the web build) uses Debian's stb
/// headers instead.

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class PngFile {
  public:
    /// Writes the surface (any pixel format) as an 8-bit RGBA PNG. False with `error` set when
    /// the file cannot be written.
    static bool Write(const std::string& path, SDL_Surface* surface, std::string& error);
    /// The same for straight-alpha ARGB words, `width` to a row.
    static bool WriteArgb(const std::string& path, int width, int height,
                          const std::vector<std::uint32_t>& argb, std::string& error);
    /// Reads a PNG into a new ARGB8888 surface (straight alpha); null with `error` set on
    /// failure. The caller frees it with SDL_FreeSurface.
    static SDL_Surface* Read(const std::string& path, std::string& error);
};

}  // namespace engine
