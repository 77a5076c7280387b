#include "game/profile/reward_type.hpp"

#include "game/profile/game_manager.hpp"

namespace game {

void GrantReward(RewardType type, int amount) {
    switch (type) {
        case RewardType::GoldScrew:
            GameManager::SetGoldenScrews(GameManager::GoldenScrews() + amount);
            break;
        case RewardType::SilverTicket:
            GameManager::SetSilverCards(GameManager::SilverCards() + amount);
            break;
        case RewardType::BlueTicket:
            GameManager::SetBlueCards(GameManager::BlueCards() + amount);
            break;
        case RewardType::BgScreen:
            GameManager::SetBgSkinUnlock(GameManager::BgSkinUnlock() + amount);
            break;
        case RewardType::ScrewSkin:
            GameManager::SetCharacterSkinUnlock(GameManager::CharacterSkinUnlock() + amount);
            break;
        case RewardType::NutSkin:
            GameManager::SetNutSkinUnlock(GameManager::NutSkinUnlock() + amount);
            break;
        case RewardType::BoardSkin:
            GameManager::SetBoardSkinUnlock(GameManager::BoardSkinUnlock() + amount);
            break;
        case RewardType::GiftBox1:
        case RewardType::GiftBox2:
            break;
    }
}

}  // namespace game
