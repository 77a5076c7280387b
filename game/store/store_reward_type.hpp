#pragma once
// One entry of the currency store: what it gives for how many golden screws, and the texts that
// show those numbers. All of it is scene data.

#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"

namespace game::Store {

struct RewardType {
    bool isBlueTicketExchange = false;
    int blueTicketsToGive = 0;
    int goldScrewsRequiredForBlueTicketsExchange = 0;
    /// "x5" and the price.
    engine::Ref<engine::Text> blueTicketExchangeText;
    engine::Ref<engine::Text> goldScrewsForBlueExchangeText;

    bool isSilverTicketExchange = false;
    int silverTicketsToGive = 0;
    int goldScrewsRequiredForSilverTicketsExchange = 0;
    engine::Ref<engine::Text> silverTicketExchangeText;
    engine::Ref<engine::Text> goldScrewsForSilverExchangeText;
};

}  // namespace game::Store
