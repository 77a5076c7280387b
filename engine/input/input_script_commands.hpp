#pragma once

namespace engine {
class ScriptDriver;
/// Adds `key NAME`: the key goes down in one frame and up in the next.
void RegisterInputScriptCommands(ScriptDriver& driver);
}  // namespace engine
