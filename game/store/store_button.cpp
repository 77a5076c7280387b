#include "game/store/store_button.hpp"

#include <string>

#include "engine/prefs/prefs_store.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/profile/game_manager.hpp"

namespace game::Store {
namespace {

void PlayMenu(MenuAudioClips clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuBtn(clip);
}

void ShowNumbers(const engine::Ref<engine::Text>& amount, const engine::Ref<engine::Text>& price,
                 int tickets, int goldenScrews) {
    if (!amount || !price) return;
    amount->text = "x" + std::to_string(tickets);
    price->text = std::to_string(goldenScrews);
}

/// Pays `price` golden screws for `tickets` more of the balance behind get/set. The balance is
/// read once and written back at once, so two taps in one frame cannot both pass the check. Both
/// balances reach the save at once, in one write, before the player sees the result: a kill at any
/// moment neither gives tickets for free, takes screws for nothing, nor undoes a bought exchange.
template <typename Get, typename Set>
bool Exchange(int price, int tickets, Get get, Set set) {
    const int golden = GameManager::GoldenScrews();
    if (golden < price) return false;
    const engine::PrefsStore::Transaction grant(engine::Prefs());
    set(get() + tickets);
    GameManager::SetGoldenScrews(golden - price);
    engine::Prefs().Flush();
    return true;
}

}  // namespace

void StoreButton::OnEnable() {
    if (reward.isBlueTicketExchange) {
        ShowNumbers(reward.blueTicketExchangeText, reward.goldScrewsForBlueExchangeText,
                    reward.blueTicketsToGive, reward.goldScrewsRequiredForBlueTicketsExchange);
    }
    if (reward.isSilverTicketExchange) {
        ShowNumbers(reward.silverTicketExchangeText, reward.goldScrewsForSilverExchangeText,
                    reward.silverTicketsToGive, reward.goldScrewsRequiredForSilverTicketsExchange);
    }
}

void StoreButton::ExchangeBlueTickets() {
    if (!Exchange(reward.goldScrewsRequiredForBlueTicketsExchange, reward.blueTicketsToGive,
                  GameManager::BlueCards, GameManager::SetBlueCards)) {
        onExchangeBlueTicketsFailEvent.Invoke();
        PlayMenu(MenuAudioClips::SkinLockedEffect);
        return;
    }
    onExchangeBlueTicketsSuccessEvent.Invoke();
    PlayMenu(MenuAudioClips::SkinClaimEffect);
}

void StoreButton::ExchangeSilverTickets() {
    if (!Exchange(reward.goldScrewsRequiredForSilverTicketsExchange, reward.silverTicketsToGive,
                  GameManager::SilverCards, GameManager::SetSilverCards)) {
        onExchangeSilverTicketsFailEvent.Invoke();
        PlayMenu(MenuAudioClips::SkinLockedEffect);
        return;
    }
    onExchangeSilverTicketsSuccessEvent.Invoke();
    PlayMenu(MenuAudioClips::SkinClaimEffect);
}

}  // namespace game::Store
