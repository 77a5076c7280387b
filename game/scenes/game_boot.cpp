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
#include "game/menu/settings_script_commands.hpp"
#include "game/puzzle/puzzle_script_commands.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/layout_builder.hpp"
#include "game/scenes/sound_manager_builder.hpp"

namespace game {
namespace {

/// A step of the start that failed stops it with its one message and exit code 2.
bool Proceed(BootResult& r, const std::string& error) {
    if (error.empty()) return true;
    engine::LogError(error);
    r.ok = false;
    r.exitCode = 2;
    return false;
}

}  // namespace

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
    if (!Proceed(r, CreateServiceObjects(engine, engine::build::kContentDir))) return r;
    if (!Proceed(r, LoadWordTablesAndLanguage(GameContent::Folder()))) return r;
    if (!CreateSoundManager(engine, r)) return r;
    // The game's scenes register themselves here as they are built.
    engine.RegisterScene("Empty", [] {});
    r.ok = true;
    r.firstScene = kGameplayScene;
    return r;
}

void RegisterScriptCommands(engine::ScriptDriver& driver) {
    RegisterLevelFlowScriptCommands(driver);
    RegisterGameplayScreenScriptCommands(driver);
    RegisterLevelEndScriptCommands(driver);
    RegisterPuzzleScriptCommands(driver);
    RegisterAdsScriptCommands(driver);
    RegisterSettingsScriptCommands(driver);
}

void Exit(engine::Engine& engine) { engine.Shutdown(); }

}  // namespace game
