/*
 * Maps a reward kind to one profile counter, reads it, adds the amount with saturation and writes
 * it back through the matching setter. A balance of 2147483640 raised by 10 therefore stops at
 * 2147483647 instead of turning negative.
 */
#include "game/profile/reward_type.hpp"

#include "game/profile/game_manager.hpp"
#include "game/profile/saturating.hpp"

namespace game {

void GrantReward(RewardType type, int amount) {
    switch (type) {
        case RewardType::GoldScrew:
            GameManager::SetGoldenScrews(SaturatingAdd(GameManager::GoldenScrews(), amount));
            break;
        case RewardType::SilverTicket:
            GameManager::SetSilverCards(SaturatingAdd(GameManager::SilverCards(), amount));
            break;
        case RewardType::BlueTicket:
            GameManager::SetBlueCards(SaturatingAdd(GameManager::BlueCards(), amount));
            break;
        case RewardType::BgScreen:
            GameManager::SetBgSkinUnlock(SaturatingAdd(GameManager::BgSkinUnlock(), amount));
            break;
        // The screw look is counted under the character skin, so the two names mean the same
        // counter.
        case RewardType::ScrewSkin:
            GameManager::SetCharacterSkinUnlock(SaturatingAdd(GameManager::CharacterSkinUnlock(), amount));
            break;
        case RewardType::NutSkin:
            GameManager::SetNutSkinUnlock(SaturatingAdd(GameManager::NutSkinUnlock(), amount));
            break;
        case RewardType::BoardSkin:
            GameManager::SetBoardSkinUnlock(SaturatingAdd(GameManager::BoardSkinUnlock(), amount));
            break;
        // Listed by name with no default label, so a compiler can warn when a new kind is left
        // out.
        case RewardType::GiftBox1:
        case RewardType::GiftBox2:
            break;
    }
}

}  // namespace game
