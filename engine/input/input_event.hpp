#pragma once
/// One raw input event, as a backend or the script driver queues it for the next input step.

#include <string>

#include "engine/core/math.hpp"

namespace engine {

struct InputEvent {
    enum class Kind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Wheel };

    Kind kind = Kind::PointerMove;
    /// Pointer events: the position in screen pixels (origin top-left, y down).
    Vec2 position{};
    /// Pointer buttons: 0 the primary (left mouse button or a finger), 1 right, 2 middle.
    int button = 0;
    /// Key events: the key name (see key_names.hpp).
    std::string key;
    /// Wheel events: steps of the wheel; y > 0 scrolls up (away from the user).
    Vec2 wheel{};

    static InputEvent PointerDown(Vec2 p, int button = 0) {
        return {Kind::PointerDown, p, button, {}, {}};
    }
    static InputEvent PointerUp(Vec2 p, int button = 0) {
        return {Kind::PointerUp, p, button, {}, {}};
    }
    static InputEvent PointerMove(Vec2 p) { return {Kind::PointerMove, p, 0, {}, {}}; }
    static InputEvent KeyDown(std::string name) {
        return {Kind::KeyDown, {}, 0, std::move(name), {}};
    }
    static InputEvent KeyUp(std::string name) { return {Kind::KeyUp, {}, 0, std::move(name), {}}; }
    static InputEvent Wheel(Vec2 steps) { return {Kind::Wheel, {}, 0, {}, steps}; }
};

}  // namespace engine
