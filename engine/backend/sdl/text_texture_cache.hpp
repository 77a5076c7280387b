#pragma once
/// Lines of text as textures of one renderer, drawn white (tinted when drawn) through the font
/// chain and cached by (text, weight, pixel size, rim) with a least-recently-used cap on memory:
/// a label that did not change is one lookup and one copy. A line with a rim has the rim baked
/// in around the white letters, in a dark colour that the tint barely changes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/backend/sdl/pixel_buffer.hpp"
#include "engine/backend/sdl/texture_lru.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TextTextureCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        /// Baseline's distance from the texture's top, pixels.
        int baseline = 0;
        /// The rim's width added on every side of the letters, pixels.
        int pad = 0;
        /// The pixels in memory, for a cache without a renderer.
        std::shared_ptr<const PixelBuffer> pixels;
    };

    /// Without a renderer the cache keeps lines in memory only (Entry::pixels).
    TextTextureCache(SDL_Renderer* renderer, std::size_t byteCap);
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;

    /// The line at `px` pixels, with a rim `rim` pixels wide (0: none) of colour `rimColor`
    /// (0xRRGGBB); null for empty or undrawable text.
    const Entry* Get(std::string_view line, bool bold, int px, int rim = 0,
                     std::uint32_t rimColor = 0);
    void BeginFrame() { m_lines.BeginFrame(); }

    std::size_t Bytes() const { return m_lines.Bytes(); }
    std::size_t RenderCount() const { return m_renders; }
    void Clear() { m_lines.Clear(); }

  private:
    SDL_Renderer* m_renderer;
    std::size_t m_renders = 0;
    TextureLru<Entry> m_lines;
};

}  // namespace engine
