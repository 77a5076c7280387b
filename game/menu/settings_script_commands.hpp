#pragma once
// Script driver targets of the settings: `print language`, the language position in use.

namespace engine {
class ScriptDriver;
}

namespace game {

/// Adds `language`: the position (0 to 10) of the language new lookups use; null before the word
/// tables are loaded.
void RegisterSettingsScriptCommands(engine::ScriptDriver& driver);

}  // namespace game
