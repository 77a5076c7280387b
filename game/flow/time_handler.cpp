#include "game/flow/time_handler.hpp"

#include <cstdio>
#include <string>

#include "engine/core/log.hpp"
#include "game/flow/level_manager.hpp"
#include "game/minigame/mini_gameplay_handler.hpp"
#include "game/profile/saturating.hpp"

namespace game {

namespace {

// At least two digits after the sign, as a "00" number format writes them (-5 gives "-05").
std::string TwoDigits(int value) {
    char buffer[16];
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    std::snprintf(buffer, sizeof buffer, "%s%02lld", value < 0 ? "-" : "", magnitude);
    return buffer;
}

}  // namespace

std::string FormatMinutesSeconds(int minutes, int seconds) {
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

void TimeHandler::Start() {
    // Reading again would put back the seconds already counted down.
    if (m_timeRead) return;
    GetTimer();
    startTime = timer;
}

void TimeHandler::ReadTimeNow() {
    GetTimer();
    startTime = timer;
    m_timeRead = true;
}

void TimeHandler::GetTimer() {
    if (isMainGame) {
        if (levelManager) {
            timer = levelManager->GetLevelTime();
        } else {
            engine::LogError("TimeHandler: isMainGame is set but no level manager is wired");
        }
    }
    if (isMiniGame) {
        if (miniGameplayHandler) {
            timer = miniGameplayHandler->GetLevelTime();
        } else {
            engine::LogError("TimeHandler: isMiniGame is set but no mini game handler is wired");
        }
    }
}

void TimeHandler::StartTimmer() {
    StartTicking();
}

void TimeHandler::ResumeTimer() {
    StartTicking();
}

void TimeHandler::StartTicking() {
    // The repeating call is registered before the first tick so that a tick that ends the time
    // also cancels it.
    InvokeRepeating([this] { DecreaseTime(); }, 1.0f, 1.0f);
    DecreaseTime();
}

void TimeHandler::PauseTimer() {
    CancelInvoke();
}

void TimeHandler::DecreaseTime() {
    timer -= 1;
    OnTimerValueChange.Invoke();
    CheckIfTimeOver();
}

void TimeHandler::CheckIfTimeOver() {
    if (timer <= 0) {
        onTimerOver.Invoke();
        PauseTimer();
    }
}

void TimeHandler::AddTime(int time) {
    engine::Log("time before" + std::to_string(timer));
    timer = SaturatingAdd(timer, time);
    startTime = SaturatingAdd(startTime, time);
    engine::Log("time after" + std::to_string(timer));
    // The clock shows the bought time at the purchase, not at the next tick: a timer waiting on
    // the failure panel may start again only later.
    OnTimerValueChange.Invoke();
}

std::string TimeHandler::GetSpendTime() const {
    const int spent = startTime - timer;
    return FormatMinutesSeconds(spent / 60, spent % 60);
}

}  // namespace game
