#pragma once
// The "MainMenu" scene: one canvas object "MainMenuManager" carrying the menu, with every object
// the menu refers to under it, named after its field ("MainMenuManager/play",
// "MainMenuManager/goldScrew"); the settings piece, whose open button is the menu's "Setting";
// the currency store ("currencyStore", driven by "CurrencyStoreController"); the no-connection
// notice and the loading screen. The long-lived objects (sound router, services) are not part
// of it.

#include <filesystem>
#include <memory>
#include <string>

#include "game/scenes/main_menu_content.hpp"
#include "game/scenes/menu_extras_content.hpp"

namespace engine {
class Engine;
}

namespace game {

class MainMenuManager;

/// Builds the scene's objects in the current engine (call inside a scene load). Art comes from
/// the current sprite library and texts from the word tables.
MainMenuManager* BuildMainMenuScene(const MainMenuContent& content);

/// Registers "MainMenu" with `content` as its designer data. With `extras` the menu also gets
/// its update notice and level picker, and "DemoLevels" (the menu with the picker open) is
/// registered too.
void RegisterMainMenuScene(engine::Engine& engine, std::shared_ptr<const MainMenuContent> content,
                           std::shared_ptr<const MenuExtrasContent> extras = nullptr);

/// Reads `contentDir`/screens/main_menu.json, the notice's and the picker's files and the level
/// folder, and registers "MainMenu" and "DemoLevels". Returns the one-line message naming the
/// bad file and entry (nothing is registered then), or an empty string.
std::string RegisterMainMenuFromContent(engine::Engine& engine,
                                        const std::filesystem::path& contentDir);

}  // namespace game
