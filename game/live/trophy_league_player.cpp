/*
 * Pushes one standing's values into its widgets and switches the row between its medal and number
 * looks. Each widget reference is tested before use, so a row lacking one still keeps its counts.
 * SetRrankImage swaps the number for a medal and DisablePlayerRankImage swaps it back. The styling
 * of name and bottom line skips the row marked isRealPlayer.
 */
#include "game/live/trophy_league_player.hpp"

#include "engine/core/scene_object.hpp"

namespace game {
namespace {

void ShowImage(const engine::Ref<engine::Image>& image, bool shown) {
    if (image) image->Owner()->SetActive(shown);
}
void ShowText(const engine::Ref<engine::Text>& text, bool shown) {
    if (text) text->Owner()->SetActive(shown);
}

}  // namespace

void TrophyLeaguePlayer::SetPlayerName(const std::string& name) {
    if (playerNameText) playerNameText->text = name;
}

void TrophyLeaguePlayer::SetPlayerBadges(int n) {
    playerBadges = n;
    if (playerBadgesText) playerBadgesText->text = std::to_string(n);
}

// The number is written even while a medal hides it, so DisablePlayerRankImage later reveals the
// current place.
void TrophyLeaguePlayer::SetPlayerRank(int r) {
    playerRank = r;
    if (playerRankText) playerRankText->text = std::to_string(r);
}

void TrophyLeaguePlayer::SetRrankImage(int r) {
    const engine::SpritePtr* medal = r == 1 ? &rank1Sprite
                                   : r == 2 ? &rank2Sprite
                                   : r == 3 ? &rank3Sprite
                                            : nullptr;
    // A row that moves from place 2 to place 4 leaves here still wearing its old medal, so
    // DisablePlayerRankImage has to be called for it.
    if (!medal) return;
    ShowText(playerRankText, false);
    if (playerRankImage) playerRankImage->sprite = *medal;
    ShowImage(playerRankImage, true);
}

void TrophyLeaguePlayer::DisablePlayerRankImage() {
    ShowText(playerRankText, true);
    ShowImage(playerRankImage, false);
}

// Setting a reward also shows its image, so a row that drops out of the paid places needs
// DisablePlayerRewardImage, which leaves playerReward as it was.
void TrophyLeaguePlayer::SetPlayerReward(int n) {
    playerReward = n;
    if (playerRewardText) playerRewardText->text = std::to_string(n);
    ShowImage(playerRewardImage, true);
}

void TrophyLeaguePlayer::DisablePlayerRewardImage() { ShowImage(playerRewardImage, false); }

void TrophyLeaguePlayer::SetTop3NameColor() {
    if (!isRealPlayer && playerNameText) playerNameText->color = nameColorTop3;
}

void TrophyLeaguePlayer::ResetNameColor() {
    if (!isRealPlayer && playerNameText) playerNameText->color = nameColorNormal;
}

void TrophyLeaguePlayer::SetTop3BottomLine() {
    if (!isRealPlayer && playerBottomLineImage) playerBottomLineImage->sprite = bottomLineTop3Sprite;
}

void TrophyLeaguePlayer::ResetTop3BottomLine() {
    if (!isRealPlayer && playerBottomLineImage) {
        playerBottomLineImage->sprite = bottomLineNormalSprite;
    }
}

engine::SceneObject* TrophyLeaguePlayer::RowObject() const {
    return playerObject ? playerObject.Get() : Owner();
}

}  // namespace game
