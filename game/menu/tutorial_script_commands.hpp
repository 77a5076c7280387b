#pragma once
/// Print targets of the tutorial and the update notice:
///   `tutorial`          the stored progress ("Tutorial", 0 when absent);
///   `tutorial-hand`     [x, y], the world point the hand shows at, or null while it is hidden;
///   `tutorial-first`    [x, y], the tutorial's first point (over the screw to pull), or null
///                       when the scene has no tutorial;
///   `tutorial-second`   [x, y], its second point (over the hole to drive it into), or null;
///   `addresses-opened`  the addresses handed to the desktop so far, in order.
/// World points are rounded to thousandths, as `tap X Y` takes them.

namespace engine {
class ScriptDriver;
}

namespace game {

void RegisterTutorialScriptCommands(engine::ScriptDriver& driver);

}  // namespace game
