#pragma once
/// A coloured hole of the sorting mini game: which screw sits in it, if any.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/minigame/minigame_color.hpp"

namespace game::minigame {

class ScrewHandler;

class HoleHandler : public engine::Component {
  public:
    engine::Ref<ScrewHandler> screw;
    bool isEmpty = true;
    /// Scene data.
    Color color = Color::Yellow;

    bool IsMatched(Color screwColor) const { return screwColor == color; }
};

}  // namespace game::minigame
