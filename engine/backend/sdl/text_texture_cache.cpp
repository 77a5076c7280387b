#include "engine/backend/sdl/text_texture_cache.hpp"

#include <SDL.h>

#include <cstring>

#include "engine/backend/sdl/font_chain.hpp"

namespace engine {

TextTextureCache::TextTextureCache(SDL_Renderer* renderer, std::size_t byteCap)
    : m_renderer(renderer), m_byteCap(byteCap) {}

TextTextureCache::~TextTextureCache() {
    Clear();
}

void TextTextureCache::Clear() {
    for (Node& n : m_lru) {
        if (n.entry.texture) SDL_DestroyTexture(n.entry.texture);
    }
    m_lru.clear();
    m_index.clear();
    m_bytes = 0;
}

const TextTextureCache::Entry* TextTextureCache::Get(std::string_view line, bool bold, int px) {
    if (line.empty() || px <= 0) return nullptr;
    std::string key = std::to_string(px);
    key += bold ? "b|" : "r|";
    key += line;
    if (auto it = m_index.find(key); it != m_index.end()) {
        m_lru.splice(m_lru.begin(), m_lru, it->second);
        it->second->lastFrame = m_frame;
        const Entry& e = it->second->entry;
        return e.texture || e.pixels ? &e : nullptr;
    }
    Node node;
    node.key = key;
    node.lastFrame = m_frame;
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
            node.entry = {nullptr, s->w, s->h, baseline, std::move(buffer)};
            node.bytes = static_cast<std::size_t>(s->w) * s->h * 4;
        } else if (SDL_Texture* tex = SDL_CreateTextureFromSurface(m_renderer, s)) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            node.entry = {tex, s->w, s->h, baseline, nullptr};
            node.bytes = static_cast<std::size_t>(s->w) * s->h * 4;
        }
        SDL_FreeSurface(s);
    }
    m_bytes += node.bytes;
    m_lru.push_front(std::move(node));
    m_index[key] = m_lru.begin();
    Evict();
    const Entry& e = m_lru.front().entry;
    return e.texture || e.pixels ? &e : nullptr;
}

void TextTextureCache::Evict() {
    while (m_bytes > m_byteCap && !m_lru.empty() && m_lru.back().lastFrame != m_frame) {
        Node& n = m_lru.back();
        if (n.entry.texture) SDL_DestroyTexture(n.entry.texture);
        m_bytes -= n.bytes;
        m_index.erase(n.key);
        m_lru.pop_back();
    }
}

}  // namespace engine
