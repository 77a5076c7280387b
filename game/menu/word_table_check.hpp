#pragma once
// The content check of the word tables against the game's word ids and language positions.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/localization.hpp"

namespace game {

/// The language codes by position of the settings' language list. The profile stores the
/// position, so the word tables must list their languages in exactly this order.
inline constexpr std::array<std::string_view, 11> kLanguageCodes = {
    "en", "es", "zh", "ja", "pt", "fr", "ko", "ru", "hi", "vi", "nl"};

/// Every problem of the loaded word tables, one line each (empty when there is none): languages
/// out of their positions, a word id without text in some language, an entry whose name is no
/// word id, and a text that is empty or only spaces.
std::vector<std::string> CheckWordTables(const engine::Localization& texts);

}  // namespace game
