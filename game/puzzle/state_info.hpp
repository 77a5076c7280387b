/*
 * Holds the fields of all three kinds in one struct; StateRecoder::Record fills those its
 * objectType needs and the rest keep their defaults.
 */
#pragma once
/// One undo snapshot of a hole, screw or plank.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/puzzle/join_state.hpp"

namespace game {

class BlockHandler;
class HoleHandler;
class ScrewHandler;

enum class ObjectType { Block = 0, Screw = 1, Hole = 2 };

struct StateInfo {
    engine::Vec3 position;
    engine::Quat rotation;
    std::vector<JoinState> hingJointsStats;
    // Copy of a hole's blocksCollided, which ScrewFunc relies on once it is restored.
    std::vector<engine::Ref<BlockHandler>> blockHolders;
    engine::Ref<HoleHandler> hole;
    engine::Ref<ScrewHandler> holeScrew;
    bool isHoleEmpty = false;
    engine::Vec3 screwScale{1, 1, 1};
    bool screwColliderEnable = true;
};

}  // namespace game
