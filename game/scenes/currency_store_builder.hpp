#pragma once
// The main menu's currency store: a dimmed layer "currencyStore" holding the sheet with its
// title, the close button, the three balances, the two section buttons ("blueSection",
// "silverSection") and the scroll view whose content lists the blue exchanges
// ("blueTicketExchange0"...) and then the silver ones ("silverTicketExchange0"...). The layer
// starts hidden.

#include "game/scenes/main_menu_content.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class MainMenuManager;

/// Builds the store under `parent` and fills the menu's store fields (the close button and the
/// store's balance texts). Returns the layer.
engine::SceneObject* BuildCurrencyStore(MainMenuManager& menu, engine::SceneObject* parent,
                                        const MainMenuContent& content);

}  // namespace game
