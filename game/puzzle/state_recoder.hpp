#pragma once
/// Undo recorder on every hole, screw and plank: pushes a snapshot before each real move and
/// restores the newest one on undo.

#include <vector>

#include "engine/core/component.hpp"
#include "game/puzzle/state_info.hpp"

namespace game {

class StateRecoder : public engine::Component {
public:
    ObjectType objectType = ObjectType::Block;
    std::vector<StateInfo> recordedState;
    engine::Ref<BlockHandler> blockHandler;
    engine::Ref<ScrewHandler> screwHandler;
    engine::Ref<HoleHandler> holeHandler;

    void Awake() override;
    void Record();
    void Revert();
    void ScrewFunc();
    void ResetPhysics();

    /// Record() on every active recorder in the loaded scenes, as a real move does first.
    static void RecordAll();

private:
    void FindHandlers();
    engine::InvokeId m_resetPhysics = 0;
};

}  // namespace game
