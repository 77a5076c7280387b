#pragma once

namespace engine {
class ScriptDriver;
}

namespace game {
/// The print targets `completed` and `failed` (the gameplay screen's flags) and `chest` (the
/// chest's "done/needed" as shown, or null while the chest screen is hidden).
void RegisterLevelEndScriptCommands(engine::ScriptDriver& driver);
}  // namespace game
