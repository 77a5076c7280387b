#pragma once
// What a reward grants, and the profile value each kind raises. The granting features decide the
// amounts and which kinds they hand out.

namespace game {

enum class RewardType {
    GoldScrew = 0,
    SilverTicket = 1,
    BlueTicket = 2,
    BgScreen = 3,
    ScrewSkin = 4,
    GiftBox1 = 5,
    GiftBox2 = 6,
    NutSkin = 7,
    BoardSkin = 8,
};

/// Raises the profile value that `type` stands for by `amount`: the three balances, or a look
/// kind's unlock counter (most granters raise those by one, which makes the next look of the kind
/// available; they pass 1). The gift boxes change nothing. Read, add and write back; no flush.
void GrantReward(RewardType type, int amount);

}  // namespace game
