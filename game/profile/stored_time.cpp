/*
 * Converts between time points and the local text form kept in the string entries of the store.
 */
#include "game/profile/stored_time.hpp"

#include <string>

#include "engine/core/local_time.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/profile/extended_prefs.hpp"

namespace game {

std::optional<StoredTimePoint> LoadStoredTime(std::string_view key) {
    // Asked first because GetString returns empty text for an absent key, and that would go on to
    // the parser instead of quietly meaning no date.
    if (!engine::Prefs().HasKey(key)) return std::nullopt;
    const std::string text = ExtendedPrefs::GetString(key);
    std::string why;
    std::optional<StoredTimePoint> t = engine::ParseLocalTime(text, &why);
    if (!t) {
        engine::LogWarning("Stored date \"" + std::string(key) + "\" is unreadable (" + why +
                           "); treating it as absent");
    }
    return t;
}

void SaveStoredTime(std::string_view key, StoredTimePoint t) {
    ExtendedPrefs::SetString(key, engine::FormatLocalTime(t));
}

}  // namespace game
