/*
 * Lets a script read and drive the gameplay screen. The callbacks that need the UIManager look it
 * up when they run, not at registration, so they follow whichever scene is loaded. Without a
 * screen a print target answers nullopt, while a command returns an error text; an empty string
 * means success.
 */
#include "game/flow/gameplay_screen_commands.hpp"

#include <string>

#include "engine/automation/script_driver.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "game/flow/ui_manager.hpp"

namespace game {

void RegisterGameplayScreenScriptCommands(engine::ScriptDriver& driver) {
    using Json = std::optional<nlohmann::json>;
    driver.AddPrintTarget("panel", []() -> Json {
        const auto* ui = engine::FindObjectOfType<UIManager>();
        if (!ui) return std::nullopt;
        return std::string(ShortPanelStateName(ui->currentShortPanelState));
    });
    driver.AddPrintTarget("time-scale", []() -> Json { return engine::Time::TimeScale(); });
    driver.AddCommand("open-panel", [](const engine::ScriptDriver::Args& a) -> std::string {
        if (a.size() != 1) return "open-panel needs a panel state name";
        auto* ui = engine::FindObjectOfType<UIManager>();
        if (!ui) return "open-panel: the scene has no gameplay screen";
        // Tries the values from 0 up to AddHoleClick, so the enum must stay contiguous with
        // AddHoleClick last. A state added after it could not be opened by name.
        for (int i = 0; i <= static_cast<int>(ShortPanelState::AddHoleClick); ++i) {
            const auto state = static_cast<ShortPanelState>(i);
            if (ShortPanelStateName(state) == a[0]) {
                ui->OnPowerUpClicked(state);
                return {};
            }
        }
        return "open-panel: no panel state named '" + a[0] + "'";
    });
    driver.AddCommand("add-tickets", [](const engine::ScriptDriver::Args& a) -> std::string {
        if (!a.empty()) return "add-tickets takes no arguments";
        auto* ui = engine::FindObjectOfType<UIManager>();
        if (!ui) return "add-tickets: the scene has no gameplay screen";
        ui->AddExtraTickets();
        return {};
    });
}

}  // namespace game
