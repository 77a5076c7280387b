#pragma once

namespace engine {
class ScriptDriver;
/// Adds the pointer and widget commands (`tap`, `tap-screen`, `click`, `click-if`, `toggle`,
/// `key`) and the print prefixes `text:`, `active:`, `interactable:`, `clickable:` (whether
/// `click PATH` would press it now) and `breaks:` (LANG/TEXT: the line breaks of TEXT as byte
/// offsets). Clicks go through the same routing as a player's finger: pointer down in one frame,
/// up in the next.
void RegisterUiScriptCommands(ScriptDriver& driver);
}  // namespace engine
