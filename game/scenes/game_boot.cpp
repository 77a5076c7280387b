#include "game/scenes/game_boot.hpp"

#include "engine/automation/script_driver.hpp"
#include "engine/core/engine.hpp"
#include "game/ads/ads_script_commands.hpp"
#include "game/ads/service_objects.hpp"

namespace game {

BootResult Boot(engine::Engine& engine) {
    // The game's scenes register themselves here as they are built. Until then the program runs
    // one empty scene.
    engine.RegisterScene("Empty", [] {});
    BootResult r;
    if (!CreateServiceObjects(engine, r)) return r;
    r.ok = true;
    r.firstScene = "Empty";
    return r;
}

void RegisterScriptCommands(engine::ScriptDriver& driver) {
    RegisterAdsScriptCommands(driver);
}

void Exit(engine::Engine& engine) { engine.Shutdown(); }

}  // namespace game
