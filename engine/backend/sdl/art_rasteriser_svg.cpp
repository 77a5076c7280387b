// The desktop form of ArtRasteriser: librsvg renders the SVG.
#ifndef PLANKFALL_BAKED_ART

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "engine/backend/sdl/art_rasteriser.hpp"
#include "engine/backend/sdl/parallel_rows.hpp"

namespace engine {
namespace {

// librsvg is used by one thread at a time: the art cache may render on worker threads, and
// librsvg does not promise that handles on different threads share nothing. Only reading and
// rasterising are held under it; converting the pixels is not.
std::mutex& LibrsvgMutex() {
    static std::mutex mutex;
    return mutex;
}

RsvgHandle* OpenHandle(const std::string& path, std::string& error) {
    GError* err = nullptr;
    RsvgHandle* handle = nullptr;
    {
        const std::lock_guard lock(LibrsvgMutex());
        handle = rsvg_handle_new_from_file(path.c_str(), &err);
    }
    if (!handle) {
        error = "cannot read '" + path + "': " + (err ? err->message : "unknown error");
    }
    if (err) g_error_free(err);
    return handle;
}

void CloseHandle(RsvgHandle* handle) {
    if (!handle) return;
    const std::lock_guard lock(LibrsvgMutex());
    g_object_unref(handle);
}

bool DrawWith(RsvgHandle* handle, Vec2 artSize, int w, int h, std::vector<std::uint32_t>& argb,
              std::string& error) {
    // Cairo draws straight into the buffer the picture is kept in (ARGB32 rows are exactly
    // width x 4 bytes), so a screen-sized picture is not held twice while it is converted.
    argb.assign(static_cast<std::size_t>(w) * h, 0);
    GError* err = nullptr;
    bool ok = false;
    {
        const std::lock_guard lock(LibrsvgMutex());
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(argb.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, static_cast<double>(w) / artSize.x, static_cast<double>(h) / artSize.y);
        const RsvgRectangle viewport{0, 0, artSize.x, artSize.y};
        ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    }
    if (!ok) {
        error = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        return false;
    }
    // Cairo's premultiplied pixels to SDL's straight alpha, in place.
    ParallelRows(h, argb.size(), [&](int yBegin, int yEnd) {
        for (int y = yBegin; y < yEnd; ++y) {
            std::uint32_t* row = argb.data() + static_cast<std::size_t>(y) * w;
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = row[x];
                const std::uint32_t a = p >> 24;
                if (a == 255 || a == 0) {
                    row[x] = a ? p : 0;
                    continue;
                }
                auto un = [a](std::uint32_t c) {
                    return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
                };
                row[x] = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) |
                         un(p & 255);
            }
        }
    });
    return true;
}

}  // namespace

struct ArtRasteriser::Files {
    std::unordered_map<std::string, RsvgHandle*> handles;
    std::unordered_map<std::string, std::string> errors;
};

ArtRasteriser::ArtRasteriser() : m_files(std::make_unique<Files>()) {}

ArtRasteriser::~ArtRasteriser() {
    for (auto& [path, handle] : m_files->handles) CloseHandle(handle);
}

bool ArtRasteriser::Draw(const std::string& path, Vec2 artSize, int w, int h,
                         std::vector<std::uint32_t>& argb, std::string& error) {
    auto it = m_files->handles.find(path);
    if (it == m_files->handles.end()) {
        std::string openError;
        it = m_files->handles.emplace(path, OpenHandle(path, openError)).first;
        if (!it->second) m_files->errors[path] = openError;
    }
    if (!it->second) {
        error = m_files->errors[path];
        return false;
    }
    if (DrawWith(it->second, artSize, w, h, argb, error)) return true;
    error = "cannot render '" + path + "': " + error;
    return false;
}

bool ArtRasteriser::DrawOnce(const std::string& path, Vec2 artSize, int w, int h,
                             std::vector<std::uint32_t>& argb, std::string& error) {
    RsvgHandle* handle = OpenHandle(path, error);
    if (!handle) return false;
    const bool ok = DrawWith(handle, artSize, w, h, argb, error);
    CloseHandle(handle);
    if (!ok) error = "cannot render '" + path + "': " + error;
    return ok;
}

}  // namespace engine

#endif  // PLANKFALL_BAKED_ART
