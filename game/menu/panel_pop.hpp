#pragma once
// The short pop every panel opens and closes with: a quick grow from a little smaller with a
// soft overshoot when it is shown, and a quick shrink before it hides. The panel's builder adds
// it to the panel; game code shows and hides a panel through PanelPop::Show instead of setting
// the object active, so that the panel hides only once the pop has finished. Both run in real time, so a
// pause panel (time scale 0) pops too.
//
// While a panel closes it no longer takes the pointer: a press goes to what lies under it, as
// if it were already gone. A panel shown again while it closes, or closed while it opens,
// starts the other pop from the scale it has reached.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class CanvasGroup;
class SceneObject;
}  // namespace engine

namespace game {

class PanelPop : public engine::Component {
  public:
    /// Seconds of the opening and the closing pop.
    float openSeconds = 0.2f;
    float closeSeconds = 0.15f;
    /// The scale each pop starts from (opening) or ends at (closing).
    float fromScale = 0.85f;

    /// Hides `shown` (the panel or a layer above it, such as its dimmed backdrop) once the
    /// closing pop of the PanelPop at or below it has run; at once when there is none or it is
    /// inactive already.
    static void Close(engine::SceneObject* shown);
    /// Shows `shown` (a panel being closed grows back from where its pop had reached) or
    /// closes it as Close does.
    static void Show(engine::SceneObject* shown, bool show);
    /// True between Close and the hiding.
    bool IsClosing() const { return m_closing.IsActive(); }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void StartClosing(engine::SceneObject* shown);
    /// Gives the pointer back to what was closed (its canvas group as it was before).
    void RestorePointer();

    engine::Tween m_opening;
    engine::Tween m_closing;
    /// The canvas group of the object being closed, and whether it blocked before.
    engine::Ref<engine::CanvasGroup> m_closingGroup;
    bool m_groupBlocked = true;
};

}  // namespace game
