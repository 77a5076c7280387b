#pragma once
/// Base of the widgets a player presses (Button, Toggle): the interactable flag and the colour
/// tints of its target graphic for the normal, pressed and disabled looks.

#include <cstdint>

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

    bool HandlesClicks() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    /// The tint follows `interactable` and canvas groups, which may change at any time.
    void LateUpdate() override { ApplyTint(); }

  protected:
    /// A click on an interactable widget.
    virtual void Clicked() = 0;
    void ApplyTint();

  private:
    bool m_pressed = false;
};

}  // namespace engine
