#pragma once
// One row of the league standings: a name, a badge count, a place (a number, or a medal for the
// first three) and, for the paid places, the reward beside it.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace game {

class TrophyLeaguePlayer : public engine::Component {
  public:
    bool isRealPlayer = false;
    engine::Ref<engine::SceneObject> playerObject;
    engine::Ref<engine::Text> playerNameText;
    engine::Ref<engine::Text> playerBadgesText;
    engine::Ref<engine::Text> playerRankText;
    engine::Ref<engine::Text> playerRewardText;
    engine::Ref<engine::Image> playerRankImage;
    engine::Ref<engine::Image> playerRewardImage;
    engine::Ref<engine::Image> playerBottomLineImage;
    engine::SpritePtr rank1Sprite, rank2Sprite, rank3Sprite;
    engine::SpritePtr bottomLineTop3Sprite, bottomLineNormalSprite;
    engine::Color nameColorTop3{1, 0.85f, 0.3f, 1};
    engine::Color nameColorNormal{1, 1, 1, 1};
    int playerBadges = 0;
    int playerRank = 0;
    int playerReward = 0;

    void SetPlayerName(const std::string& name);
    void SetPlayerBadges(int n);
    int GetPlayerBadges() const { return playerBadges; }
    void SetPlayerRank(int r);
    /// Places 1 to 3 show their medal instead of the number; any other place changes nothing.
    void SetRrankImage(int r);
    void DisablePlayerRankImage();
    void SetPlayerReward(int n);
    void DisablePlayerRewardImage();
    // The top-3 look; the player's own row keeps its highlight.
    void SetTop3NameColor();
    void ResetNameColor();
    void SetTop3BottomLine();
    void ResetTop3BottomLine();

    /// The row's object (playerObject, or the one the row sits on).
    engine::SceneObject* RowObject() const;
};

}  // namespace game
