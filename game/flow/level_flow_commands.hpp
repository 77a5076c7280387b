#pragma once
// Script driver targets and commands of the level flow:
//   print state   the hub's state by name        print level  the level number shown
//   print part    "normal" or "hard"             print timer  whole seconds left
//   raise-state NAME               raise a state change through the hub, as the game does
//   timer start|pause|resume|add N drive the level timer as the gameplay screen does

namespace engine {
class ScriptDriver;
}  // namespace engine

namespace game {

void RegisterLevelFlowScriptCommands(engine::ScriptDriver& driver);

}  // namespace game
