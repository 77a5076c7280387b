#pragma once

namespace engine {
class ScriptDriver;
/// Adds the commands and print targets of the engine's own modules (input, prefs, ...).
void RegisterEngineScriptCommands(ScriptDriver& driver);
}  // namespace engine
