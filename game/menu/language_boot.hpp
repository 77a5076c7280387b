#pragma once
// The word tables and the stored language at the start of the game.

#include <filesystem>
#include <string>

namespace game {

/// The highest language position of the settings' list (positions run 0 to 10).
inline constexpr int kLastLanguagePosition = 10;

/// Loads the word tables of `contentDir`/text into the game's instance and makes it
/// engine::Texts(). Returns the one-line message naming the bad file and entry (engine::Texts()
/// is then left as it was), or empty.
std::string LoadWordTables(const std::filesystem::path& contentDir);
/// Makes the profile's CurrentLanguage the language of every later lookup, when it is a position
/// of the list (0 to 10); any other stored value leaves the language as it is.
void ApplyStoredLanguage();
/// Both; returns LoadWordTables' message (and applies no language) on a bad table.
std::string LoadWordTablesAndLanguage(const std::filesystem::path& contentDir);

}  // namespace game
