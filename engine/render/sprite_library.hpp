#pragma once
/// The game's sprites by name, read from the art manifest `sprites.json`:
///
///   { "_comment": "...",
///     "screw_silver": { "file": "screw_silver.svg", "size": [96, 96], "pivot": [0.5, 0.5],
///                       "slice": [0, 0, 0, 0], "note": "..." }, ... }
///
/// "size" is in reference pixels; "pivot" is a fraction of the size with y counted from the top
/// edge; "slice" (optional) gives nine-slice borders in the art's units. Top-level string values
/// and keys starting with '_' are comments; unknown fields of an entry are ignored, so the artist
/// can add notes. A bad entry stops the load with one message naming the file and the entry.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/sprite.hpp"

namespace engine {

class SpriteLibrary {
  public:
    static constexpr float kDefaultPixelsPerUnit = 100;

    /// Reads the manifest at `manifestPath`. Null with `error` set ("FILE: ENTRY: what") when the
    /// file cannot be read or any entry is bad.
    static std::unique_ptr<SpriteLibrary> Load(const std::string& manifestPath, std::string& error,
                                               float pixelsPerUnit = kDefaultPixelsPerUnit);
    /// The same from manifest text; `fileName` only names the source in messages.
    static std::unique_ptr<SpriteLibrary> Parse(std::string_view text, const std::string& fileName,
                                                std::string& error,
                                                float pixelsPerUnit = kDefaultPixelsPerUnit);

    /// The sprite, or nullptr with one warning per unknown name.
    SpritePtr Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    std::size_t Count() const { return m_sprites.size(); }
    /// Every name, sorted.
    std::vector<std::string> Names() const;
    /// The folder the manifest was read from; sprite files are relative to it.
    const std::string& Folder() const { return m_folder; }

    /// The library the game loaded at start (may be null, e.g. in tests that build objects by
    /// hand), one per engine. Not owned.
    static SpriteLibrary* Current();
    static void SetCurrent(SpriteLibrary* library);

  private:
    SpriteLibrary() = default;

    std::unordered_map<std::string, SpritePtr> m_sprites;
    std::string m_folder;
    mutable std::set<std::string, std::less<>> m_warned;
};

}  // namespace engine
