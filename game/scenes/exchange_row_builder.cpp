/*
 * Builds one store row that trades golden screws for tickets and wires its button to the exchange.
 * The kind picks the art, the set of reward fields that is filled and the StoreButton method a
 * click calls, so these three must agree.
 */
#include "game/scenes/exchange_row_builder.hpp"

#include "engine/core/ref.hpp"
#include "game/scenes/ui_widgets.hpp"
#include "game/store/store_button.hpp"

namespace game {

using namespace widgets;

namespace {

// Also sets the button's place: its centre lies 300 / 2 + 20 = 170 in from the row's right edge,
// which leaves a margin of 20.
constexpr engine::Vec2 kPriceButton{300, 130};

}  // namespace

Store::StoreButton* BuildExchangeRow(const std::string& name, engine::SceneObject* parent,
                                     engine::Vec2 pos, float width, ExchangeKind kind,
                                     const TicketOffer& offer) {
    const bool blue = kind == ExchangeKind::Blue;
    engine::RectTransform* row = Widget(name.c_str(), parent, pos, {width, kExchangeRowHeight});
    AddImage(row, "panel_inset", false);
    // Offsets count from the row's centre, so a row 900 wide has its tickets at -350 and its
    // amount at -160.
    const float left = -width / 2;
    // The double picture stands for any number above one.
    const char* picture = offer.tickets > 1 ? (blue ? "ticket_blue_double" : "ticket_silver_double")
                                            : (blue ? "ticket_blue" : "ticket_silver");
    AddIcon(Widget("tickets", row->Owner(), {left + 100, 0}, {130, 130}), picture);
    engine::Text* amount = AddLabel(Widget("amount", row->Owner(), {left + 290, 0}, {220, 110}),
                                    66, kInk, engine::TextAnchor::MiddleLeft);

    engine::RectTransform* buy = Pinned("exchangeBtn", row->Owner(), {1, 0.5f},
                                        {-kPriceButton.x / 2 - 20, 2}, kPriceButton);
    engine::Button* button = MakeButton(buy, "button_green");
    AddIcon(Pinned("screw", buy->Owner(), {0, 0.5f}, {62, 4}, {84, 84}), "icon_golden_screw");
    engine::Text* price = AddLabel(Stretched("price", buy->Owner(), {110, 18}, {-18, -12}), 58);

    auto* store = row->Owner()->AddComponent<Store::StoreButton>();
    Store::RewardType& r = store->reward;
    // Only the chosen colour's flag, numbers and labels are set; the other colour's fields keep
    // their defaults.
    if (blue) {
        r.isBlueTicketExchange = true;
        r.blueTicketsToGive = offer.tickets;
        r.goldScrewsRequiredForBlueTicketsExchange = offer.goldenScrews;
        r.blueTicketExchangeText = amount;
        r.goldScrewsForBlueExchangeText = price;
    } else {
        r.isSilverTicketExchange = true;
        r.silverTicketsToGive = offer.tickets;
        r.goldScrewsRequiredForSilverTicketsExchange = offer.goldenScrews;
        r.silverTicketExchangeText = amount;
        r.goldScrewsForSilverExchangeText = price;
    }
    // The colour is captured by value, since the listener outlives this call, and the Ref is
    // tested before use.
    button->onClick.AddSceneListener([ref = engine::Ref<Store::StoreButton>(store), blue] {
        if (!ref) return;
        if (blue) {
            ref->ExchangeBlueTickets();
        } else {
            ref->ExchangeSilverTickets();
        }
    });
    return store;
}

}  // namespace game
