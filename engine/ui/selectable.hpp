#pragma once
/// Base of the widgets a player presses (Button, Toggle): the interactable flag, the colour
/// tints of its target graphic for the normal, pressed and disabled looks, and the press itself:
/// held, the widget shrinks a little (pressedScale) and the press listener (the game's press
/// sound) is told. It comes back at once on release (so the release is tested against the whole
/// widget), when the pointer slides off it, when a drag takes the press over, and when it is
/// hidden.

#include <cstdint>
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Multiplies the chosen tint (clamped at 1 per channel when drawn).
    float colorMultiplier = 1;
};

class Selectable : public Component, public PointerHandler {
  public:
    /// A non-interactable widget still catches the pointer (nothing under it gets the press)
    /// but does nothing with it.
    bool interactable = true;
    /// The graphic that shows the state tints; usually the image on the same object.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    /// Scale of the widget's own object, relative to its scale at the press, while held and
    /// under the pointer; 1 for none.
    float pressedScale = 0.93f;

    /// Interactable, enabled on an active object, and no canvas group above forbids it.
    bool IsInteractable() const;
    /// Held down by the pointer right now.
    bool IsPressed() const { return m_pressed && IsInteractable(); }
    /// The tint for the current state.
    Color StateTint() const;
    /// Rises with every click any widget acts on; with LastClicked() it tells a script that its
    /// click arrived even when the widget was destroyed right after (a button that loads a
    /// scene). LastClicked() is only compared, never followed.
    static std::uint64_t ClickSerial();
    static const Selectable* LastClicked();
    /// Called at every press of an interactable widget of the current engine (null: none).
    using PressListener = std::function<void(const Selectable&)>;
    static void SetPressListener(PressListener listener);

    bool HandlesClicks() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    /// The tint follows `interactable` and canvas groups, which may change at any time; the
    /// pressed look follows the pointer on and off the widget.
    void LateUpdate() override;

  protected:
    /// A click on an interactable widget.
    virtual void Clicked() = 0;
    void ApplyTint();

  private:
    /// Shows or drops the pressed look (scale and tint).
    void ShowPressed(bool pressed);

    bool m_pressed = false;
    /// The pressed look is on; the scale it replaced.
    bool m_pressedLook = false;
    Vec3 m_releasedScale{1, 1, 1};
};

}  // namespace engine
