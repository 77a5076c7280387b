#pragma once
// The short pop every panel opens and closes with: a quick grow from a little smaller with a
// soft overshoot when it is shown, and a quick shrink before it hides. The panel's builder adds
// it to the panel; game code shows and hides a panel through PanelPop::Show instead of setting
// the object active, so that the panel hides only once the pop has finished. Both run in real time, so a
// pause panel (time scale 0) pops too.
//
// While a panel closes it no longer takes the pointer: a press goes to what lies under it, as
// if it were already gone. A panel closed while it opens shrinks from the scale it has reached;
// one shown again while it closes opens afresh. A panel and the layer it sits on may both be
// closed, in either order: the one pop hides both when it ends.

#include <vector>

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
    /// Shows `shown` (a panel still closing is shown afresh, from the start of its opening pop)
    /// or closes it as Close does.
    static void Show(engine::SceneObject* shown, bool show);
    /// True between Close and the hiding.
    bool IsClosing() const { return m_closing.IsActive(); }
    /// True when `shown` is active and not on its way out: a panel closing counts as closed for
    /// the game's logic, only its picture is still there.
    static bool IsShown(const engine::SceneObject* shown);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void StartClosing(engine::SceneObject* shown);
    /// Adds `shown` to what hides when the closing pop ends, and stops it taking the pointer.
    void AddClosing(engine::SceneObject* shown);
    /// Ends a closing pop at once: everything closed hides now.
    void FinishClosing();
    /// Gives the pointer back to what was closed (its canvas groups as they were before).
    void RestorePointer();

    struct Closing {
        engine::Ref<engine::SceneObject> shown;
        engine::Ref<engine::CanvasGroup> group;
        bool groupBlocked = true;
    };

    engine::Tween m_opening;
    engine::Tween m_closing;
    /// What hides when the closing pop ends (the panel, its layer), with their canvas groups.
    std::vector<Closing> m_closed;
};

/// Shows or hides a panel (or the layer it sits on) the way every panel does: through its pop
/// when it has one, at once otherwise. An unset reference does nothing.
inline void ShowPanel(const engine::Ref<engine::SceneObject>& panel, bool show) {
    PanelPop::Show(panel.Get(), show);
}

}  // namespace game
