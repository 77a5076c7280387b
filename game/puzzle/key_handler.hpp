#pragma once
/// A key on the board: the first plank that touches it sends it to its locked screw, which it
/// unlocks.

#include "engine/core/component.hpp"

namespace game {

class ScrewHandler;

class KeyHandler : public engine::Component {
public:
    engine::Ref<ScrewHandler> screwHandler;
    void UnlockScrew();
    void OnMoveComplete();
};

}  // namespace game
