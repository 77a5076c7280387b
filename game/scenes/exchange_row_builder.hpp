#pragma once
// One exchange of golden screws for tickets as a row of a store: the tickets and their number on
// the left, and on the right the green button with the price in golden screws that makes the
// exchange. The main menu's currency store and the gameplay screen's ticket stores share it.
//
// Objects: the row (named by the caller, carrying the Store::StoreButton), and under it
// "exchangeBtn" with "price", and "amount".

#include <string>

#include "engine/core/math.hpp"
#include "game/scenes/gameplay_screen_content.hpp"

namespace engine {
class SceneObject;
}

namespace game {
namespace Store {
class StoreButton;
}

/// Tickets of which colour the row gives.
enum class ExchangeKind { Blue, Silver };

/// Builds the row centred at `pos` in `parent`, `width` wide. Art comes from GameContent.
Store::StoreButton* BuildExchangeRow(const std::string& name, engine::SceneObject* parent,
                                     engine::Vec2 pos, float width, ExchangeKind kind,
                                     const TicketOffer& offer);

/// Height of one row, canvas units.
inline constexpr float kExchangeRowHeight = 170;

}  // namespace game
