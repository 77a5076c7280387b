#pragma once

namespace engine {
class ScriptDriver;
/// Adds `clock "yyyy-MM-dd HH:mm:ss"` (set the device clock) and `clock +SECONDS` / `-SECONDS`
/// (move it).
void RegisterDeviceScriptCommands(ScriptDriver& driver);
}  // namespace engine
