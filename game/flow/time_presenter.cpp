#include "game/flow/time_presenter.hpp"

#include <algorithm>

#include "engine/ui/text.hpp"
#include "game/flow/time_handler.hpp"

namespace game {

void TimePresenter::UpdateTimerText() {
    if (!TimerText || !timeHandler) return;
    // Only a debug decrease can take the timer below zero; the clock then rests at 00:00 rather
    // than showing negative minutes and seconds.
    const int t = std::max(0, timeHandler->timer);
    TimerText->text = FormatMinutesSeconds(t / 60, t % 60);
}

}  // namespace game
