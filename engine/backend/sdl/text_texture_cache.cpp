/*
 * Draws a line of text once and hands back the stored picture on later calls with the same
 * settings. Get builds a key from everything that changes the pixels and asks the LRU; on a miss
 * the font chain renders a surface, WithRim replaces it when a rim is wanted, and the result
 * becomes a texture or, without a renderer, a pixel buffer. Surfaces live only inside that call.
 */
#include "engine/backend/sdl/text_texture_cache.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/backend/sdl/font_chain.hpp"

namespace engine {

namespace {

/// A copy of the white line `s` grown by `rim` pixels on every side, its letters over a rim:
/// the letters' coverage spread by a disc of radius `rim` (soft at its edge), in `rimColor`.
SDL_Surface* WithRim(SDL_Surface* s, int rim, std::uint32_t rimColor) {
    const int w = s->w + 2 * rim, h = s->h + 2 * rim;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Coverage is kept at the output's size with the letters already shifted by `rim`, so both
    // loops below share one set of coordinates and the border starts at zero.
    std::vector<float> cover(static_cast<std::size_t>(w) * h, 0.0f);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            cover[static_cast<std::size_t>(y + rim) * w + x + rim] =
                static_cast<float>(row[x] >> 24) / 255.0f;
        }
    }
    // The disc's offsets with their weights: full inside the radius, fading over its last pixel.
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> disc;
    for (int dy = -rim; dy <= rim; ++dy) {
        for (int dx = -rim; dx <= rim; ++dx) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            // With rim 2, offset (1,1) is 1.41 away and weighs 1, (2,0) weighs 0.5, (2,1) about
            // 0.26, and (2,2) at 2.83 falls to 0 and is left out.
            const float weight = std::clamp(static_cast<float>(rim) + 0.5f - d, 0.0f, 1.0f);
            if (weight > 0) disc.push_back({dx, dy, weight});
        }
    }
    const float rr = static_cast<float>((rimColor >> 16) & 255);
    const float rg = static_cast<float>((rimColor >> 8) & 255);
    const float rb = static_cast<float>(rimColor & 255);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                     y * out->pitch);
        for (int x = 0; x < w; ++x) {
            float ring = 0;
            for (const Tap& t : disc) {
                const int sx = x + t.dx, sy = y + t.dy;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                // The strongest tap wins instead of a sum, so neighbouring strokes do not add up;
                // the value cannot pass 1, which is why the loop may stop there.
                ring = std::max(ring, cover[static_cast<std::size_t>(sy) * w + sx] * t.weight);
                if (ring >= 1) break;
            }
            // With fill 0.5 and ring 1, alpha is 1 and a black rim gives a channel of 127.5,
            // stored as 128.
            const float fill = cover[static_cast<std::size_t>(y) * w + x];
            // The white letters over the rim, straight alpha.
            const float a = fill + ring * (1 - fill);
            // The channels divide by `a`, so clear pixels have to be settled first.
            if (a <= 0) {
                row[x] = 0;
                continue;
            }
            auto channel = [&](float rimValue) {
                return static_cast<std::uint32_t>(
                    std::lround((255.0f * fill + rimValue * ring * (1 - fill)) / a));
            };
            row[x] = (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) |
                     (channel(rr) << 16) | (channel(rg) << 8) | channel(rb);
        }
    }
    return out;
}

}  // namespace

TextTextureCache::TextTextureCache(SDL_Renderer* renderer, std::size_t byteCap)
    : m_renderer(renderer), m_lines(byteCap) {}

const TextTextureCache::Entry* TextTextureCache::Get(std::string_view line, bool bold, int px,
                                                     int rim, std::uint32_t rimColor) {
    if (line.empty() || px <= 0) return nullptr;
    rim = std::max(0, rim);
    // Bold "Hi" at 24 pixels with a black rim of 2 gets the key "24bo2:0|Hi". The text comes last,
    // so a '|' inside it cannot be mistaken for a field.
    std::string key = std::to_string(px);
    key += bold ? "b" : "r";
    if (rim > 0) key += "o" + std::to_string(rim) + ":" + std::to_string(rimColor);
    key += "|";
    key += line;
    if (const Entry* cached = m_lines.Use(key)) return TextureLru<Entry>::Drawable(cached);
    Entry entry;
    std::size_t bytes = 0;
    int baseline = 0;
    SDL_Surface* s = FontChain::Shared().RenderLine(line, bold, px, baseline);
    if (s && rim > 0) {
        SDL_Surface* rimmed = WithRim(s, rim, rimColor);
        // WithRim makes a new surface and leaves the old one to us; if it returned null, the line
        // is cached as undrawable.
        SDL_FreeSurface(s);
        s = rimmed;
        baseline += rim;
    }
    if (s) {
        ++m_renders;
        if (!m_renderer) {
            auto buffer = std::make_shared<PixelBuffer>();
            buffer->width = s->w;
            buffer->height = s->h;
            buffer->pixels.resize(static_cast<std::size_t>(s->w) * s->h);
            // The buffer has no padding between rows while the surface may have, hence one copy
            // per row.
            for (int y = 0; y < s->h; ++y) {
                std::memcpy(buffer->pixels.data() + static_cast<std::size_t>(y) * s->w,
                            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch,
                            static_cast<std::size_t>(s->w) * 4);
            }
            entry = {nullptr, s->w, s->h, baseline, rim, std::move(buffer)};
            bytes = static_cast<std::size_t>(s->w) * s->h * 4;
        } else if (SDL_Texture* tex = SDL_CreateTextureFromSurface(m_renderer, s)) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            entry = {tex, s->w, s->h, baseline, rim, nullptr};
            bytes = static_cast<std::size_t>(s->w) * s->h * 4;
        }
        SDL_FreeSurface(s);
    }
    // A failed line goes in with 0 bytes. The new entry belongs to the current frame, so the
    // eviction inside Insert cannot take it before it is returned.
    return TextureLru<Entry>::Drawable(&m_lines.Insert(std::move(key), std::move(entry), bytes));
}

}  // namespace engine
