/*
 * Gives scripts a way to read the level flow and to drive it. Every handler looks its component up
 * when it runs, not when it is registered, so registration needs no loaded scene and a later scene
 * is picked up by itself. Print targets return no value when their component is not found;
 * commands return an empty string on success and otherwise a line saying what was wrong.
 */
#include "game/flow/level_flow_commands.hpp"

#include <charconv>
#include <string>

#include "engine/automation/script_driver.hpp"
#include "engine/core/engine.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/time_handler.hpp"

namespace game {

void RegisterLevelFlowScriptCommands(engine::ScriptDriver& driver) {
    using Json = std::optional<nlohmann::json>;
    driver.AddPrintTarget("state", []() -> Json {
        const auto* hub = engine::FindObjectOfType<GameController>();
        if (!hub) return std::nullopt;
        return std::string(GameStateName(hub->gameState));
    });
    driver.AddPrintTarget("level", []() -> Json {
        const auto* manager = engine::FindObjectOfType<LevelManager>();
        if (!manager) return std::nullopt;
        return manager->mainLevelCount;
    });
    driver.AddPrintTarget("part", []() -> Json {
        const auto* manager = engine::FindObjectOfType<LevelManager>();
        if (!manager) return std::nullopt;
        return manager->mainLevelType == LevelType::Normal ? "normal" : "hard";
    });
    driver.AddPrintTarget("timer", []() -> Json {
        const auto* timer = engine::FindObjectOfType<TimeHandler>();
        if (!timer) return std::nullopt;
        return timer->timer;
    });

    // Raises the shared event rather than calling the hub, so all its listeners hear the change.
    // The name must match exactly: "SubComplete" works, "subcomplete" is refused.
    driver.AddCommand("raise-state", [](const engine::ScriptDriver::Args& a) -> std::string {
        if (a.size() != 1) return "raise-state needs one state name";
        const auto state = GameStateFromName(a[0]);
        if (!state) return "raise-state: no state named '" + a[0] + "'";
        GameController::changeGameState().Raise(*state);
        return {};
    });
    driver.AddCommand("timer", [](const engine::ScriptDriver::Args& a) -> std::string {
        if (a.empty()) return "timer needs start, pause, resume or add N";
        auto* timer = engine::FindObjectOfType<TimeHandler>();
        if (!timer) return "timer: the scene has no level timer";
        const std::string& what = a[0];
        // The argument count is part of each match, so "pause 3" falls through to the usage line
        // instead of ignoring the 3.
        if (what == "start" && a.size() == 1) {
            timer->StartTimmer();
        } else if (what == "pause" && a.size() == 1) {
            timer->PauseTimer();
        } else if (what == "resume" && a.size() == 1) {
            timer->ResumeTimer();
        } else if (what == "add" && a.size() == 2) {
            const std::string& n = a[1];
            int seconds = 0;
            // The text must be a number to its last character. "15" and "-5" pass; "5s" stops at
            // the s, "+5" has a sign from_chars does not accept, and a value too large for int
            // sets ec.
            const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), seconds);
            if (ec != std::errc() || end != n.data() + n.size()) {
                return "timer add: '" + n + "' is not a whole number of seconds";
            }
            timer->AddTime(seconds);
        } else {
            return "timer needs start, pause, resume or add N";
        }
        return {};
    });
}

}  // namespace game
