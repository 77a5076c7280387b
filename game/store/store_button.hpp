#pragma once
// One exchange of golden screws for tickets. Its button calls the exchange of its kind: with
// enough golden screws (an equal balance is enough) the tickets are added, the price taken and
// the success event raised; otherwise the fail event is raised and nothing changes. The
// exchange writes the profile only: whoever shows balances listens to the success events.

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "game/store/store_reward_type.hpp"

namespace game::Store {

class StoreButton : public engine::Component {
  public:
    /// Scene data.
    RewardType reward;
    engine::SceneEvent<> onExchangeBlueTicketsSuccessEvent;
    engine::SceneEvent<> onExchangeBlueTicketsFailEvent;
    engine::SceneEvent<> onExchangeSilverTicketsSuccessEvent;
    engine::SceneEvent<> onExchangeSilverTicketsFailEvent;

    void ExchangeBlueTickets();
    void ExchangeSilverTickets();

    /// Writes the amount ("x5") and the price into the entry's texts.
    void OnEnable() override;
};

}  // namespace game::Store
