#pragma once
/// The wiring pass of a level layout, run once when the level part starts: tilt, collect holes,
/// screws and planks, hang the planks on their pins, seat the screws, apply the nut skin.

#include "engine/core/component.hpp"
#include "game/flow/level_info.hpp"

namespace game {

class HolesReferencesSetter;
class BlocksReferencesSetter;
class SortingOrderCollision;
class LevelManager;

class LevelReferencesSetter : public engine::Component {
public:
    engine::Ref<HolesReferencesSetter> holesReferencesSetter;
    engine::Ref<BlocksReferencesSetter> blocksReferencesSetter;
    engine::Ref<SortingOrderCollision> sortingOrderCollision;
    engine::Ref<LevelManager> levelManager;
    LevelInfo levelInfo;

    void Awake() override;
    void Start() override;
    void ForceTiltGame(const LevelInfo& info);
    void SetNutSKins();
    /// Whether the wiring pass has run.
    bool Wired() const { return m_wired; }

private:
    bool m_wired = false;
};

}  // namespace game
