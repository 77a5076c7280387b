/*
 * Takes a fresh engine to the point where its first scene can be loaded, and adds the game's
 * commands to a script driver. Boot is one straight list of steps: tap routing and puzzle layers,
 * the content folder, then the content loaders and scene registrations, with the sound manager
 * near the end. The first step that fails ends the list, and the caller learns of it through the
 * returned BootResult.
 */
#include "game/scenes/game_boot.hpp"

#include <filesystem>

#include "engine/automation/script_driver.hpp"
#include "engine/content/content_folder.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/ui_routing.hpp"
#include "game/ads/ads_script_commands.hpp"
#include "game/ads/service_objects.hpp"
#include "game/flow/gameplay_screen_commands.hpp"
#include "game/flow/level_end_commands.hpp"
#include "game/flow/level_flow_commands.hpp"
#include "game/flow/run_census.hpp"
#include "game/live/race_manager.hpp"
#include "game/menu/language_boot.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/menu/menu_script_commands.hpp"
#include "game/menu/settings_script_commands.hpp"
#include "game/menu/tutorial_script_commands.hpp"
#include "game/minigame/minigame_script_commands.hpp"
#include "game/puzzle/puzzle_script_commands.hpp"
#include "game/scenes/daily_reward_builder.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/gameplay_screen_content.hpp"
#include "game/scenes/layout_builder.hpp"
#include "game/scenes/level_end_builder.hpp"
#include "game/scenes/lucky_spin_builder.hpp"
#include "game/scenes/main_menu_scene.hpp"
#include "game/scenes/master_pass_builder.hpp"
#include "game/scenes/minigame_scene.hpp"
#include "game/scenes/monthly_challenge_builder.hpp"
#include "game/scenes/race_builder.hpp"
#include "game/scenes/skin_content.hpp"
#include "game/scenes/sound_manager_builder.hpp"
#include "game/scenes/startup_scenes.hpp"
#include "game/scenes/trophy_league_builder.hpp"

namespace game {

// Check ok before using firstScene: a return through stop leaves ok false and firstScene empty.
// Steps that succeeded before the failure are not undone here, so scenes registered by then stay
// registered.
BootResult Boot(engine::Engine& engine) {
    BootResult r;
    // Taps reach widgets first and the board through them.
    engine::UIRouting::Install(engine);
    ConfigurePuzzleLayers();
    // The game does not start on broken designer data: one message names the file and entry.
    auto stop = [&r](const std::string& error) {
        // Logs the message, marks r as failed and returns a copy of it, so a failing step can end
        // Boot with a single return statement.
        engine::LogError(error);
        r.exitCode = 2;
        return r;
    };
    // One string serves every step. FindContentFolder fills it by reference; the loaders return a
    // new message that replaces it, and an empty one means success.
    std::string error;
    const std::filesystem::path content = engine::FindContentFolder(error);
    if (content.empty()) return stop(error);
    // Art and clips go before the other loaders, because GameContent::Sprite and GameContent::Clip
    // give null until this has run.
    if (error = GameContent::Load(content); !error.empty()) return stop(error);
    if (error = RegisterGameplayFromContent(engine, content); !error.empty()) return stop(error);
    if (error = LoadGameplayScreenSettings(content); !error.empty()) return stop(error);
    if (error = LoadLevelEndSettings(content); !error.empty()) return stop(error);
    if (error = LoadSkinSettings(content); !error.empty()) return stop(error);
    if (error = LoadMasterPassSettings(content); !error.empty()) return stop(error);
    if (error = LoadRaceSettings(content); !error.empty()) return stop(error);
    InstallRaceManagerLookup();
    if (error = LoadDailyRewardSettings(content); !error.empty()) return stop(error);
    if (error = LoadLuckySpinSettings(content); !error.empty()) return stop(error);
    if (error = RegisterMainMenuFromContent(engine, content); !error.empty()) return stop(error);
    if (error = RegisterMiniGameFromContent(engine, content); !error.empty()) return stop(error);
    if (error = LoadTrophyLeagueSettings(content); !error.empty()) return stop(error);
    if (error = LoadMonthlyChallengeSettings(content); !error.empty()) return stop(error);
    // The service objects themselves are made by the splash (or at once, for a start elsewhere).
    if (error = LoadServiceContent(content); !error.empty()) return stop(error);
    if (error = RegisterStartupScenesFromContent(engine, content); !error.empty()) return stop(error);
    if (error = LoadWordTablesAndLanguage(content); !error.empty()) return stop(error);
    // Unlike the loaders, this step receives r itself and returns a bool, so on failure r goes
    // back as the step left it, without passing through stop.
    if (!CreateSoundManager(engine, r)) return r;
    // The game's scenes register themselves here as they are built.
    engine.RegisterScene("Empty", [] {});
    // Runs after the last scene registration above; placed earlier, it would meet an engine that
    // still lacks some of the scenes.
    if (error = CheckStartupRoad(engine); !error.empty()) return stop(error);
    r.ok = true;
    r.firstScene = kConsentScene;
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
    RegisterTutorialScriptCommands(driver);
    // After the puzzle's: the mini game's taps and solve stand in for them while it is played.
    RegisterMiniGameScriptCommands(driver);
    RegisterCensusScriptCommands(driver);
}

// Leaves all the work to the engine's Shutdown; GameContent::Unload is not called from here.
void Exit(engine::Engine& engine) { engine.Shutdown(); }

}  // namespace game
