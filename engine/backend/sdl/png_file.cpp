// PNG files through cairo (the desktop build, which has it through librsvg).
#ifndef PLANKFALL_BAKED_ART

#include "engine/backend/sdl/png_file.hpp"

#include <SDL.h>
#include <cairo.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine {

// Converts to a known word layout, premultiplies into a cairo image, then lets cairo encode it.
// The caller's surface is neither changed nor freed; the converted copy belongs to this method and
// is released once its pixels are in the image.
bool PngFile::Write(const std::string& path, SDL_Surface* surface, std::string& error) {
    if (!surface) {
        error = "no picture to write";
        return false;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        error = std::string("cannot convert the picture: ") + SDL_GetError();
        return false;
    }
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h);
    // Cairo wants a flush before its pixels are touched directly, and a mark_dirty after, so that
    // it does not work from stale content.
    cairo_surface_flush(image);
    auto* dst = cairo_image_surface_get_data(image);
    const int dstPitch = cairo_image_surface_get_stride(image);
    // Cairo keeps premultiplied alpha in native-endian 32-bit words, the same layout as SDL's
    // ARGB8888 apart from the premultiplication.
    for (int y = 0; y < argb->h; ++y) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        auto* d = reinterpret_cast<std::uint32_t*>(dst + y * dstPitch);
        for (int x = 0; x < argb->w; ++x) {
            const std::uint32_t p = s[x];
            const std::uint32_t a = p >> 24;
            // Opaque pixels are the same in both forms.
            if (a == 255) {
                d[x] = p;
                continue;
            }
            // Adding 127 rounds to nearest: colour 200 at alpha 128 is (25600 + 127) / 255 = 100.
            // At alpha 0 each channel comes out 0.
            auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            d[x] =
                (a << 24) | (pm((p >> 16) & 255) << 16) | (pm((p >> 8) & 255) << 8) | pm(p & 255);
        }
    }
    cairo_surface_mark_dirty(image);
    SDL_FreeSurface(argb);
    // Cairo says only "error while writing to output stream" for a missing folder or a
    // read-only one; opening the file first gives the system's reason.
    if (std::FILE* probe = std::fopen(path.c_str(), "ab")) {
        // Append mode creates a missing file but leaves the content of an existing one alone.
        std::fclose(probe);
    } else {
        // The message is built before the image is destroyed, as clean-up calls may change errno.
        error = "cannot write '" + path + "': " + std::strerror(errno);
        cairo_surface_destroy(image);
        return false;
    }
    const cairo_status_t status = cairo_surface_write_to_png(image, path.c_str());
    cairo_surface_destroy(image);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write '" + path + "': " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

// The reverse of Write: cairo decodes, and the premultiplied words are turned back to straight
// alpha in a new surface that shares nothing with the cairo image.
SDL_Surface* PngFile::Read(const std::string& path, std::string& error) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports failure through the status of the surface it returns, not by a null, so a
    // failed image is destroyed as well.
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        error =
            "cannot read '" + path + "': " + cairo_status_to_string(cairo_surface_status(image));
        cairo_surface_destroy(image);
        return nullptr;
    }
    const int w = cairo_image_surface_get_width(image);
    const int h = cairo_image_surface_get_height(image);
    // Without an alpha channel the top byte of a word carries no meaning, so such pixels are taken
    // as opaque.
    const bool hasAlpha = cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        cairo_surface_destroy(image);
        return nullptr;
    }
    const auto* src = cairo_image_surface_get_data(image);
    const int srcPitch = cairo_image_surface_get_stride(image);
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(src + y * srcPitch);
        auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                   y * out->pitch);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = s[x];
            const std::uint32_t a = hasAlpha ? p >> 24 : 255;
            // Alpha 0 must not reach the division below, and opaque colours need no change.
            if (a == 255 || a == 0) {
                d[x] = (a << 24) | (p & 0xFFFFFF);
                continue;
            }
            // Half of alpha is added to round to nearest. Colour 100 at alpha 128 gives (25500 +
            // 64) / 128 = 199, so the 200 that Write stored as 100 comes back one lower. The cap
            // keeps a colour larger than its alpha from spilling into the next channel.
            auto un = [a](std::uint32_t c) {
                return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
            };
            d[x] =
                (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
        }
    }
    cairo_surface_destroy(image);
    return out;
}

}  // namespace engine

#endif  // PLANKFALL_BAKED_ART
