#include "game/scenes/game_boot.hpp"

#include <filesystem>

#include "engine/automation/script_driver.hpp"
#include "engine/core/build_info.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/ui_routing.hpp"
#include "game/ads/ads_script_commands.hpp"
#include "game/ads/service_objects.hpp"
#include "game/flow/gameplay_screen_commands.hpp"
#include "game/flow/level_end_commands.hpp"
#include "game/flow/level_flow_commands.hpp"
#include "game/menu/language_boot.hpp"
#include "game/menu/menu_script_commands.hpp"
#include "game/menu/settings_script_commands.hpp"
#include "game/puzzle/puzzle_script_commands.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/layout_builder.hpp"
#include "game/scenes/main_menu_scene.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/scenes/sound_manager_builder.hpp"

namespace game {

BootResult Boot(engine::Engine& engine) {
    BootResult r;
    // Taps reach widgets first and the board through them.
    engine::UIRouting::Install(engine);
    ConfigurePuzzleLayers();
    if (const std::string error = GameContent::Load(GameContent::Folder()); !error.empty()) {
        engine::LogError(error);
        r.exitCode = 2;
        return r;
    }
    // The game does not start on broken designer data: one message names the file and entry.
    if (const std::string error = RegisterGameplayFromContent(
            engine, GameContent::Folder());
        !error.empty()) {
        engine::LogError(error);
        r.exitCode = 2;
        return r;
    }
    if (const std::string error = RegisterMainMenuFromContent(engine, GameContent::Folder());
        !error.empty()) {
        engine::LogError(error);
        r.exitCode = 2;
        return r;
    }
    if (!CreateServiceObjects(engine, r)) return r;
    if (!LoadWordTablesAndLanguage(r)) return r;
    if (!CreateSoundManager(engine, r)) return r;
    // The game's scenes register themselves here as they are built.
    engine.RegisterScene("Empty", [] {});
    r.ok = true;
    r.firstScene = kMainMenuScene;
    return r;
}

void RegisterScriptCommands(engine::ScriptDriver& driver) {
    RegisterLevelFlowScriptCommands(driver);
    RegisterGameplayScreenScriptCommands(driver);
    RegisterLevelEndScriptCommands(driver);
    RegisterPuzzleScriptCommands(driver);
    RegisterAdsScriptCommands(driver);
    RegisterSettingsScriptCommands(driver);
    RegisterMenuScriptCommands(driver);
}

void Exit(engine::Engine& engine) { engine.Shutdown(); }

}  // namespace game
