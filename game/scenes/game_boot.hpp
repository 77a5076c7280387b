#pragma once
/// Start-up and exit of the game on a fresh engine: content, save data, long-lived objects,
/// scenes and script commands.

#include <string>

namespace engine {
class Engine;
class ScriptDriver;
}  // namespace engine

namespace game {

struct BootResult {
    bool ok = false;
    /// The exit code when not ok (2: bad content, save folder in use...).
    int exitCode = 0;
    /// The scene the game starts on.
    std::string firstScene;
};

/// Reads and checks content, opens the save data, registers the scenes and creates the objects
/// that live across scenes. Prints one clear message when something stops the start.
BootResult Boot(engine::Engine& engine);
/// Adds the game's script commands and print targets.
void RegisterScriptCommands(engine::ScriptDriver& driver);
/// Clean exit: save data reaches the disk.
void Exit(engine::Engine& engine);

}  // namespace game
