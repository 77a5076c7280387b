#include "engine/backend/sdl/text_texture_cache.hpp"

#include <SDL.h>

#include <cstring>

#include "engine/backend/sdl/font_chain.hpp"

namespace engine {

TextTextureCache::TextTextureCache(SDL_Renderer* renderer, std::size_t byteCap,
                                   std::uint64_t idleFrames)
    : m_renderer(renderer), m_lines(byteCap, idleFrames) {}

const TextTextureCache::Entry* TextTextureCache::Get(std::string_view line, bool bold, int px) {
    if (line.empty() || px <= 0) return nullptr;
    std::string key = std::to_string(px);
    key += bold ? "b|" : "r|";
    key += line;
    if (const Entry* cached = m_lines.Use(key)) return TextureLru<Entry>::Drawable(cached);
    Entry entry;
    std::size_t bytes = 0;
    int baseline = 0;
    if (SDL_Surface* s = FontChain::Shared().RenderLine(line, bold, px, baseline)) {
        ++m_renders;
        if (!m_renderer) {
            auto buffer = std::make_shared<PixelBuffer>();
            buffer->width = s->w;
            buffer->height = s->h;
            buffer->pixels.resize(static_cast<std::size_t>(s->w) * s->h);
            for (int y = 0; y < s->h; ++y) {
                std::memcpy(buffer->pixels.data() + static_cast<std::size_t>(y) * s->w,
                            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch,
                            static_cast<std::size_t>(s->w) * 4);
            }
            entry = {nullptr, s->w, s->h, baseline, std::move(buffer)};
            bytes = static_cast<std::size_t>(s->w) * s->h * 4;
        } else if (SDL_Texture* tex = SDL_CreateTextureFromSurface(m_renderer, s)) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            entry = {tex, s->w, s->h, baseline, nullptr};
            bytes = static_cast<std::size_t>(s->w) * s->h * 4;
        }
        SDL_FreeSurface(s);
    }
    return TextureLru<Entry>::Drawable(&m_lines.Insert(std::move(key), std::move(entry), bytes));
}

}  // namespace engine
