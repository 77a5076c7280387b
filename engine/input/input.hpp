#pragma once
/// The pointer and the keyboard as the game reads them. A backend (or the script driver) queues
/// raw events at any time; the input step, first in every frame, turns them into this frame's
/// state, which stays the same until the next input step:
///  - a button or key "down" is true only in the frame its press was taken in, "up" only in the
///    frame of its release, and "held" from the press frame up to (not including) the release
///    frame;
///  - a press and its release queued between two frames are split over two frames, so that a
///    component polling GetMouseButtonDown in its Update never misses a quick tap.
///
/// The static accessors read the Input module of the current engine; without one they report
/// nothing pressed. Install the module once at start with Input::Install (UIRouting::Install does
/// it too).

#include <deque>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/input/input_event.hpp"

namespace engine {

class Input : public EngineModule {
  public:
    static constexpr int kButtonCount = 3;

    /// The engine's Input module, added if it has none yet. Call it between frames (at start),
    /// never from a module hook.
    static Input& Install(Engine& engine);
    /// The current engine's Input module, or nullptr.
    static Input* Find();

    /// Queues a raw event for the next input step.
    void Queue(InputEvent event);
    /// Events queued and not yet taken (tests, the script driver).
    std::size_t PendingCount() const { return m_queue.size(); }

    void OnInput() override;
    /// A window that loses focus gets no release events, so every held button and key is
    /// released at the next input step.
    void OnFocusChanged(bool focused) override;

    // --- this frame's state ---------------------------------------------------------------
    bool ButtonDown(int button) const;
    bool ButtonHeld(int button) const;
    bool ButtonUp(int button) const;
    /// Last known pointer position in screen pixels.
    Vec2 PointerPosition() const { return m_position; }
    /// How far the pointer moved during the events taken this frame, in screen pixels.
    Vec2 PointerDelta() const { return m_delta; }
    Vec2 WheelDelta() const { return m_wheel; }
    bool KeyDown(std::string_view name) const;
    bool KeyHeld(std::string_view name) const;
    bool KeyUp(std::string_view name) const;
    bool AnyKeyDown() const { return !m_keysDown.empty(); }

    // --- the game's accessors on the current engine ----------------------------------------
    static bool GetMouseButtonDown(int button) { return Find() && Find()->ButtonDown(button); }
    static bool GetMouseButton(int button) { return Find() && Find()->ButtonHeld(button); }
    static bool GetMouseButtonUp(int button) { return Find() && Find()->ButtonUp(button); }
    /// Pointer position in screen pixels, z = 0.
    static Vec3 MousePosition() { return Find() ? Vec3(Find()->m_position) : Vec3{}; }
    static Vec2 MouseScrollDelta() { return Find() ? Find()->m_wheel : Vec2{}; }
    /// Keys by name ("Escape", "Space", "B", "F11"); letters match either case.
    static bool GetKeyDown(std::string_view name) { return Find() && Find()->KeyDown(name); }
    static bool GetKey(std::string_view name) { return Find() && Find()->KeyHeld(name); }
    static bool GetKeyUp(std::string_view name) { return Find() && Find()->KeyUp(name); }
    static bool AnyKeyDownNow() { return Find() && Find()->AnyKeyDown(); }

  private:
    /// Applies one event; false when it must wait for the next frame.
    bool Apply(const InputEvent& e);

    std::deque<InputEvent> m_queue;
    bool m_held[kButtonCount] = {};
    bool m_down[kButtonCount] = {};
    bool m_up[kButtonCount] = {};
    Vec2 m_position{};
    Vec2 m_delta{};
    Vec2 m_wheel{};
    std::set<std::string, std::less<>> m_keysHeld;
    std::set<std::string, std::less<>> m_keysDown;
    std::set<std::string, std::less<>> m_keysUp;
};

}  // namespace engine
