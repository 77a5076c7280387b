#pragma once
// Shows a timer's remaining time as minutes and seconds ("01:05") in a text widget.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class TimeHandler;

class TimePresenter : public engine::Component {
  public:
    engine::Ref<game::TimeHandler> timeHandler;
    engine::Ref<engine::Text> TimerText;

    /// Redraws the text; the listener of the timer's OnTimerValueChange.
    void UpdateTimerText();
};

}  // namespace game
