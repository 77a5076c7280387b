/*
 * Forwards booleans, integers and strings to the shared preference store, each setter flushing
 * straight after its write.
 */
#include "game/profile/extended_prefs.hpp"

namespace game {

// The comparison is with exactly 1, so a stored 2 reads as false even when the default is true.
bool ExtendedPrefs::GetBool(std::string_view key, bool defaultValue) {
    return engine::Prefs().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void ExtendedPrefs::SetBool(std::string_view key, bool value) {
    engine::Prefs().SetInt(key, value ? 1 : 0);
    engine::Prefs().Flush();
}

std::string ExtendedPrefs::GetString(std::string_view key) {
    return engine::Prefs().GetString(key, std::string());
}

void ExtendedPrefs::SetString(std::string_view key, std::string_view value) {
    engine::Prefs().SetString(key, value);
    engine::Prefs().Flush();
}

int ExtendedPrefs::GetInt(std::string_view key) {
    return engine::Prefs().GetInt(key, 0);
}

void ExtendedPrefs::SetInt(std::string_view key, int value) {
    engine::Prefs().SetInt(key, value);
    engine::Prefs().Flush();
}

// Only logs; the template reader that calls it returns the default itself.
void ExtendedPrefs::ReportUnreadable(std::string_view key, std::string_view why) {
    engine::LogError("ExtendedPrefs: the value under '" + std::string(key) +
                     "' cannot be read, using the default (" + std::string(why) + ")");
}

}  // namespace game
