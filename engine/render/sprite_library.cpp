/*
 * Turns the JSON art manifest into shared sprites that are looked up by name. Load reads the file
 * and hands its text to Parse, which walks the top-level entries and lets ReadEntry check and
 * convert each one. Loading is all or nothing: the first bad entry fills the error text and yields
 * null, so callers never see a half-filled library. One library per engine can be registered as
 * the current one.
 */
#include "engine/render/sprite_library.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/content/json_file.hpp"
#include "engine/core/engine_local.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

/// Each engine's own: the content an engine loaded goes with it.
struct CurrentLibrary {
    // Not owned; null until SetCurrent is called for this engine.
    SpriteLibrary* library = nullptr;
};

// Reads `count` numbers from a JSON array; false when the value is not exactly that.
bool ReadNumbers(const nlohmann::json& value, std::size_t count, float* out) {
    // On failure `out` may already hold some of the numbers, so callers read into a local array
    // and copy it only on success.
    if (!value.is_array() || value.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<float> f = JsonFloat(value[i]);
        if (!f) return false;
        out[i] = *f;
    }
    return true;
}

// Fills `sprite` from one manifest entry; returns the problem, or an empty text.
std::string ReadEntry(const nlohmann::json& e, float pixelsPerUnit, Sprite& sprite) {
    // Each key is tested with contains first, since operator[] on a const JSON object requires the
    // key to exist. The returned text starts with the field's name because Parse puts the sprite's
    // name and a dot before it, as in "screw.size: must be ...".
    if (!e.contains("file") || !e["file"].is_string() || e["file"].get<std::string>().empty()) {
        return "file: must be the art file's name";
    }
    sprite.file = e["file"].get<std::string>();
    float size[2];
    if (!e.contains("size") || !ReadNumbers(e["size"], 2, size) || size[0] <= 0 || size[1] <= 0) {
        return "size: must be [width, height] with both above 0";
    }
    sprite.artSize = {size[0], size[1]};
    sprite.pixelsPerUnit = pixelsPerUnit;
    // Art of 150 x 200 at 100 pixels per unit becomes 1.5 x 2 world units.
    sprite.size = sprite.artSize / pixelsPerUnit;
    // Without this key the sprite keeps its default pivot, the centre. Values outside 0..1 are
    // accepted, which puts the pivot outside the picture. A y of 0.25 from the top is stored as
    // 0.75 from the bottom.
    if (e.contains("pivot")) {
        float pivot[2];
        if (!ReadNumbers(e["pivot"], 2, pivot))
            return "pivot: must be [x, y] fractions of the size";
        // The manifest counts y from the top edge; the world's y axis points up.
        sprite.pivot = {pivot[0], 1.0f - pivot[1]};
    }
    if (e.contains("slice")) {
        float slice[4];
        if (!ReadNumbers(e["slice"], 4, slice) ||
            std::any_of(slice, slice + 4, [](float v) { return v < 0; })) {
            return "slice: must be [left, top, right, bottom] borders of 0 or more";
        }
        // Opposite borders may meet but not overlap: on art 100 wide, left 50 and right 50 pass,
        // 60 and 50 do not.
        if (slice[0] + slice[2] > size[0] || slice[1] + slice[3] > size[1]) {
            return "slice: borders are larger than the art";
        }
        sprite.sliceLeft = slice[0];
        sprite.sliceTop = slice[1];
        sprite.sliceRight = slice[2];
        sprite.sliceBottom = slice[3];
    }
    return {};
}

}  // namespace

std::unique_ptr<SpriteLibrary> SpriteLibrary::Load(const std::string& manifestPath,
                                                   std::string& error, float pixelsPerUnit) {
    const std::optional<std::string> text = ReadContentFile(manifestPath, error);
    if (!text) return nullptr;
    auto library = Parse(*text, manifestPath, error, pixelsPerUnit);
    // Parse knows only the text, so the folder is added here: "art/manifest.json" gives "art", a
    // bare file name gives an empty folder.
    if (library) library->m_folder = std::filesystem::path(manifestPath).parent_path().string();
    return library;
}

std::unique_ptr<SpriteLibrary> SpriteLibrary::Parse(std::string_view text,
                                                    const std::string& fileName, std::string& error,
                                                    float pixelsPerUnit) {
    const std::optional<nlohmann::json> parsed = ParseJsonText(text, fileName, error);
    if (!parsed) return nullptr;
    const nlohmann::json& manifest = *parsed;
    if (!manifest.is_object()) {
        error = fileName + ": must be an object of sprite names";
        return nullptr;
    }
    // Written as a negation so that NaN also falls back to the default, along with zero and
    // negative values; ReadEntry divides by this number.
    if (!(pixelsPerUnit > 0)) pixelsPerUnit = kDefaultPixelsPerUnit;
    std::unique_ptr<SpriteLibrary> library(new SpriteLibrary());
    for (auto it = manifest.begin(); it != manifest.end(); ++it) {
        const std::string& name = it.key();
        // Comments: "_comment", or any plain text at the top level.
        if (name.empty() || name[0] == '_' || it.value().is_string()) continue;
        // Plain text was skipped above as a comment, so this rejects numbers, arrays, booleans and
        // null.
        if (!it.value().is_object()) {
            error = fileName + ": " + name + ": must be an object with file, size and pivot";
            return nullptr;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        const std::string problem = ReadEntry(it.value(), pixelsPerUnit, *sprite);
        if (!problem.empty()) {
            error = fileName + ": " + name + "." + problem;
            return nullptr;
        }
        // The library shares ownership with whoever calls Get, so a sprite handed out stays valid
        // after the library is gone.
        library->m_sprites.emplace(name, std::move(sprite));
    }
    return library;
}

SpritePtr SpriteLibrary::Get(std::string_view name) const {
    auto it = m_sprites.find(std::string(name));
    if (it != m_sprites.end()) return it->second;
    // Returning null is the normal answer for a missing name, so callers must check. The warning
    // appears once per name, which keeps a lookup repeated every frame from flooding the log.
    if (m_warned.insert(std::string(name)).second) {
        LogWarning("Sprite '" + std::string(name) + "' is not in the art manifest");
    }
    return nullptr;
}

bool SpriteLibrary::Has(std::string_view name) const {
    return m_sprites.find(std::string(name)) != m_sprites.end();
}

std::vector<std::string> SpriteLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(m_sprites.size());
    for (const auto& [name, sprite] : m_sprites) names.push_back(name);
    // Sorted here so the result does not depend on the container's own order.
    std::sort(names.begin(), names.end());
    return names;
}

SpriteLibrary* SpriteLibrary::Current() {
    return EngineLocal<CurrentLibrary>().library;
}
void SpriteLibrary::SetCurrent(SpriteLibrary* library) {
    // Only the pointer is stored: the caller keeps the library alive while it is current and
    // passes null before destroying it.
    EngineLocal<CurrentLibrary>().library = library;
}

}  // namespace engine
