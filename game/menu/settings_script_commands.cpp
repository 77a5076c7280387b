/*
 * Registers a callback that reads the shared localisation state when it is called.
 */
#include "game/menu/settings_script_commands.hpp"

#include "engine/automation/script_driver.hpp"
#include "engine/text/localization.hpp"

namespace game {

void RegisterSettingsScriptCommands(engine::ScriptDriver& driver) {
    driver.AddPrintTarget("language", []() -> std::optional<nlohmann::json> {
        const engine::Localization& texts = engine::Texts();
        // An empty language list has no valid position, so none is returned.
        if (texts.LanguageCount() == 0) return std::nullopt;
        return texts.CurrentLanguage();
    });
}

}  // namespace game
