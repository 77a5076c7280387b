#pragma once
/// Pictures made once and kept by key under a cap on their bytes, the least recently used going
/// first. What the current frame has used stays even over the cap, or that frame would flicker.
/// With `idleFrames`, a picture not used for that many frames goes whatever room is left.
///
/// `Entry` holds `SDL_Texture* texture` (destroyed with the entry) and `pixels` (the picture in
/// memory, for a cache without a renderer); an entry with neither is a picture that could not be
/// made, kept so that it is not tried again every frame.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

namespace engine {

template <typename Entry>
class TextureLru {
  public:
    explicit TextureLru(std::size_t byteCap, std::uint64_t idleFrames = 0)
        : m_byteCap(byteCap), m_idleFrames(idleFrames) {}
    ~TextureLru() { Clear(); }
    TextureLru(const TextureLru&) = delete;
    TextureLru& operator=(const TextureLru&) = delete;

    /// The entry under `key`, now the most recently used and marked as this frame's; null when
    /// nothing is kept under it.
    const Entry* Use(const std::string& key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return nullptr;
        m_lru.splice(m_lru.begin(), m_lru, it->second);
        it->second->lastFrame = m_frame;
        return &it->second->entry;
    }

    /// Marks the entry under `key` as this frame's without moving it; false when there is none.
    bool Keep(const std::string& key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return false;
        it->second->lastFrame = m_frame;
        return true;
    }

    /// Keeps `entry` (of `bytes`) under `key` as this frame's, then evicts down to the cap.
    const Entry& Insert(std::string key, Entry entry, std::size_t bytes) {
        m_bytes += bytes;
        m_lru.push_front(Node{key, std::move(entry), bytes, m_frame});
        m_index[std::move(key)] = m_lru.begin();
        Evict();
        return m_lru.front().entry;
    }

    void BeginFrame() {
        ++m_frame;
        if (m_idleFrames == 0) return;
        // Keep() marks without moving, so the idle ones are not only at the back.
        for (auto it = m_lru.begin(); it != m_lru.end();) {
            if (it->lastFrame + m_idleFrames >= m_frame) {
                ++it;
                continue;
            }
            if (it->entry.texture) SDL_DestroyTexture(it->entry.texture);
            m_bytes -= it->bytes;
            m_index.erase(it->key);
            it = m_lru.erase(it);
        }
    }
    std::size_t Bytes() const { return m_bytes; }
    std::size_t Count() const { return m_lru.size(); }

    void Clear() {
        for (Node& n : m_lru) {
            if (n.entry.texture) SDL_DestroyTexture(n.entry.texture);
        }
        m_lru.clear();
        m_index.clear();
        m_bytes = 0;
    }

    /// The entry if it has a picture to draw, else null.
    static const Entry* Drawable(const Entry* e) {
        return e && (e->texture || e->pixels) ? e : nullptr;
    }

  private:
    struct Node {
        std::string key;
        Entry entry;
        std::size_t bytes = 0;
        std::uint64_t lastFrame = 0;
    };

    void Evict() {
        while (m_bytes > m_byteCap && !m_lru.empty() && m_lru.back().lastFrame != m_frame) {
            Node& n = m_lru.back();
            if (n.entry.texture) SDL_DestroyTexture(n.entry.texture);
            m_bytes -= n.bytes;
            m_index.erase(n.key);
            m_lru.pop_back();
        }
    }

    std::size_t m_byteCap;
    std::uint64_t m_idleFrames;
    std::size_t m_bytes = 0;
    std::uint64_t m_frame = 0;
    std::list<Node> m_lru;  // front: most recently used
    std::unordered_map<std::string, typename std::list<Node>::iterator> m_index;
};

}  // namespace engine
