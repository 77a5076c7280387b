#pragma once
/// The holes container of a layout: collects holes and screws, seats every screw and links each
/// hole to the plank joints that lie at it.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/prefab.hpp"

namespace game {

class BlockHandler;
class HoleHandler;
class ScrewHandler;

class HolesReferencesSetter : public engine::Component {
public:
    std::vector<engine::Ref<HoleHandler>> holes;
    std::vector<engine::Ref<ScrewHandler>> screws;
    engine::Ref<HoleHandler> extraHole;
    engine::Ref<engine::SceneObject> extraHoleSprite;
    engine::Transform* screwsParent = nullptr;
    /// Template of the hole marker copied onto every hole.
    engine::Prefab dummyHole;

    void SetHoleAndScrewReferences(const std::vector<engine::Ref<BlockHandler>>& blocks);
};

class BlocksReferencesSetter : public engine::Component {
public:
    std::vector<engine::Ref<BlockHandler>> blocks;
    void SetReferences();
    const std::vector<engine::Ref<BlockHandler>>& GetBlocks() const { return blocks; }
};

}  // namespace game
