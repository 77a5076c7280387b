/*
 * Gives scripts a read-only view of how a level part ended. Each target finds the UIManager at the
 * moment it is asked and answers nullopt without one; the chest target goes on from the screen
 * through its reference manager.
 */
#include "game/flow/level_end_commands.hpp"

#include <optional>

#include "engine/automation/script_driver.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/flow/ui_manager.hpp"
#include "game/live/complete_chest.hpp"

namespace game {

void RegisterLevelEndScriptCommands(engine::ScriptDriver& driver) {
    using Json = std::optional<nlohmann::json>;
    driver.AddPrintTarget("completed", []() -> Json {
        const auto* ui = engine::FindObjectOfType<UIManager>();
        if (!ui) return std::nullopt;
        return ui->completed;
    });
    driver.AddPrintTarget("failed", []() -> Json {
        const auto* ui = engine::FindObjectOfType<UIManager>();
        if (!ui) return std::nullopt;
        return ui->failed;
    });
    driver.AddPrintTarget("chest", []() -> Json {
        // The chest's object is inactive between showings, so look it up through the screen.
        const auto* ui = engine::FindObjectOfType<UIManager>();
        const CompleteChest* chest = nullptr;
        if (ui && ui->referenceManager) chest = ui->referenceManager->CompleteChest();
        // Each link may be unset, so all are tested before the first one is followed.
        if (!chest || !chest->chestFillerScreen || !chest->numberText) return std::nullopt;
        // A hidden chest answers nothing, so a script does not take text left from an earlier
        // showing for a current one.
        if (!chest->chestFillerScreen->ActiveInHierarchy()) return std::nullopt;
        return chest->numberText->text;
    });
}

}  // namespace game
