#pragma once
// Script driver commands of the main menu.
//
// `feature-stand-in race|pass|league LEVEL [balloon|screw]` puts a tester's stand-in in place of
// a feature manager the game does not have yet, so that the menu's lock labels, race button and
// league mark can be tried before the feature itself exists. The stand-in only has the level
// requirement (and a race's kind); opening it writes "stand-in-NAME-opened" to the log.
// `feature-stand-in off` removes every stand-in again.

namespace engine {
class ScriptDriver;
}

namespace game {

void RegisterMenuScriptCommands(engine::ScriptDriver& driver);

}  // namespace game
