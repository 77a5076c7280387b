#include "game/menu/language_boot.hpp"

#include "engine/core/engine_local.hpp"
#include "engine/text/localization.hpp"
#include "game/profile/game_manager.hpp"

namespace game {

std::string LoadWordTables(const std::filesystem::path& contentDir) {
    // The game's own instance, one per engine, installed once it holds good tables: the
    // engine's default stays the empty one, and a broken folder leaves whatever was in use.
    struct GameWordTables {
        engine::Localization tables;
    };
    engine::Localization& tables = engine::EngineLocal<GameWordTables>().tables;
    if (std::string error = tables.Load(contentDir / "text"); !error.empty()) return error;
    engine::SetTexts(&tables);
    return {};
}

void ApplyStoredLanguage() {
    const int stored = GameManager::CurrentLanguage();
    if (stored < 0 || stored > kLastLanguagePosition) return;
    engine::Texts().SetLanguage(stored);
}

std::string LoadWordTablesAndLanguage(const std::filesystem::path& contentDir) {
    std::string error = LoadWordTables(contentDir);
    if (error.empty()) ApplyStoredLanguage();
    return error;
}

}  // namespace game
