/*
 * Registers print targets that look up the tutorial and the engine inside their callbacks, so a
 * target registered before a scene exists still finds the tutorial loaded later. The hand and
 * marker targets share Point for their output, and a lacking object gives none.
 */
#include "game/menu/tutorial_script_commands.hpp"

#include <cmath>

#include "engine/automation/script_driver.hpp"
#include "engine/core/engine.hpp"
#include "engine/device/address_opener.hpp"
#include "game/menu/tutorial_handler.hpp"

namespace game {
namespace {

// Drops z and rounds in double: 1.23456 becomes 1235 / 1000 = 1.235.
nlohmann::json Point(const engine::SceneObject& o) {
    const engine::Vec3 p = o.GetTransform().Position();
    auto round = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
    return nlohmann::json::array({round(p.x), round(p.y)});
}

// Taking a pointer to member lets one function serve both markers; it is applied only once a
// tutorial is found.
std::optional<nlohmann::json> MarkerOf(engine::Ref<engine::SceneObject> TutorialHandler::*field) {
    TutorialHandler* t = TutorialHandler::Instance.Get();
    engine::SceneObject* marker = t ? (t->*field).Get() : nullptr;
    if (!marker) return std::nullopt;
    return Point(*marker);
}

}  // namespace

void RegisterTutorialScriptCommands(engine::ScriptDriver& driver) {
    driver.AddPrintTarget("tutorial", [] { return nlohmann::json(TutorialHandler::Index()); });
    driver.AddPrintTarget("tutorial-hand", []() -> std::optional<nlohmann::json> {
        TutorialHandler* t = TutorialHandler::Instance.Get();
        engine::SceneObject* hand = t ? t->handObj.Get() : nullptr;
        // A hand that is active itself but sits under an inactive parent also counts as hidden.
        if (!hand || !hand->ActiveInHierarchy()) return std::nullopt;
        return Point(*hand);
    });
    driver.AddPrintTarget("tutorial-first", [] { return MarkerOf(&TutorialHandler::firstPos); });
    driver.AddPrintTarget("tutorial-second", [] { return MarkerOf(&TutorialHandler::secoundPos); });
    driver.AddPrintTarget("addresses-opened", []() -> std::optional<nlohmann::json> {
        if (!engine::Engine::HasCurrent()) return std::nullopt;
        return nlohmann::json(engine::AddressOpener::Of(engine::Engine::Current()).Opened());
    });
}

}  // namespace game
