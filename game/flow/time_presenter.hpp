#pragma once
// Shows a timer's remaining time as minutes and seconds ("01:05") in a text widget. In the last
// seconds the digits turn red and pulse once a second with a soft tick, so running out of time
// does not come as a surprise; more time bought brings the normal look back.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class TimeHandler;

class TimePresenter : public engine::Component {
  public:
    engine::Ref<game::TimeHandler> timeHandler;
    engine::Ref<engine::Text> TimerText;
    /// From this many seconds left (inclusive) the warning look and tick run; 0 switches it off.
    int warningSeconds = 10;
    /// A light red that keeps its contrast on the dark timer pill.
    engine::Color warningColor{1.0f, 0.45f, 0.42f, 1};
    /// How far the digits grow at the top of a pulse; small enough that they stay inside the
    /// timer's art.
    float pulseScale = 1.12f;
    /// Seconds of one pulse, out and back (game time, like the ticks).
    float pulseDuration = 0.36f;

    /// Redraws the text; the listener of the timer's OnTimerValueChange.
    void UpdateTimerText();
    /// True while the warning look is on.
    bool IsWarning() const { return m_warning; }

  private:
    void EnterWarning();
    void LeaveWarning();
    void Pulse();

    bool m_warning = false;
    engine::Color m_normalColor{1, 1, 1, 1};
    engine::Tween m_pulse;
};

}  // namespace game
