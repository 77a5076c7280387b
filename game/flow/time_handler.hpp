#pragma once
// The countdown of one level part, in whole seconds. While running it ticks at once and then every
// second of game time (so it stops while the time scale is 0), tells its listeners after every
// tick and every top-up, and once when the time is up. Paused, resumed and topped up by the
// gameplay screen.
//
// Starting a timer that is already running adds a second tick; callers pause before they start
// again. A pause cancels every pending tick at once.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace game {

class LevelManager;
class MiniGameplayHandler;

class TimeHandler : public engine::Component {
  public:
    /// Remaining time, seconds.
    int timer = 0;
    /// Take the time from the level manager.
    bool isMainGame = false;
    /// Take the time from the mini game's controller.
    bool isMiniGame = false;
    engine::Ref<game::LevelManager> levelManager;
    engine::Ref<game::MiniGameplayHandler> miniGameplayHandler;
    /// After every tick and every top-up.
    engine::SceneEvent<> OnTimerValueChange;
    /// When the time is up.
    engine::SceneEvent<> onTimerOver;
    /// The time at the start plus every top-up: the basis of the time spent.
    int startTime = 0;

    /// GetTimer(), then startTime = timer.
    void Start() override;

    void GetTimer();
    /// GetTimer() and the start time at once, for an owner that starts the countdown in its
    /// creation step, before this timer's own start step; that step then keeps what was read.
    void ReadTimeNow();
    void StartTimmer();
    void ResumeTimer();
    void PauseTimer();
    /// One tick: one second less, listeners told, time-up checked.
    void DecreaseTime();
    void CheckIfTimeOver();
    float GetTimerValue() const { return static_cast<float>(timer); }
    /// Adds `time` seconds to what is left and to the start and tells the listeners; does not
    /// start the timer.
    void AddTime(int time);
    /// The time spent since the start, top-ups included, as "mm:ss".
    std::string GetSpendTime() const;
    void decreaseTimeDebug(int time) { timer -= time; }

  private:
    void StartTicking();
    bool m_timeRead = false;
};

/// Minutes and seconds the way the timer's texts show them: each at least two digits, joined by
/// ":" (65 seconds as minutes 1, seconds 5 give "01:05").
std::string FormatMinutesSeconds(int minutes, int seconds);

}  // namespace game
