/*
 * Loads one level part into the gameplay scene, plays it headless and judges the outcome. The part
 * is chosen through GameManager's static state, set just before the scene loads. PartRun owns the
 * backend and the script driver, and its game-state listener stamps the moment of the win.
 * PlayStoredPart makes a PartRun, plays the stored moves through its driver, waits for the win and
 * turns the times into a PartResult.
 */
#include "game/scenes/level_check.hpp"

#include <algorithm>

#include "engine/automation/script_driver.hpp"
#include "engine/backend/headless/headless_backend.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/device/device_script_commands.hpp"
#include "engine/prefs/prefs_module.hpp"
#include "engine/ui/ui_script_commands.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/flow/time_handler.hpp"
#include "game/profile/game_manager.hpp"
#include "game/puzzle/level_complete_trigger.hpp"
#include "game/puzzle/puzzle_probe.hpp"
#include "game/puzzle/puzzle_script_commands.hpp"
#include "game/puzzle/screw_clicker.hpp"
#include "game/scenes/gameplay_scene.hpp"

namespace game {

// These values are static and outlive a scene, so they are set before the load, and the sticks of
// an earlier run are cleared.
void LoadPart(engine::Engine& eng, int level, LevelType part) {
    GameManager::SetNormalLevelNumber(level);
    GameManager::Instance().currentLeveltype = part;
    GameManager::SubLevelNumber = part == LevelType::Normal ? 0 : 1;
    GameManager::CurrentCollectedSticks = 0;
    eng.LoadSceneNow(kGameplayScene);
}

// Taps are tested before the button is pressed, so a board that is already open costs no frame.
// After 300 frames it returns without telling whether taps got through.
void BeginPlay(engine::ScriptDriver& driver) {
    // A hard part opens with its warning or its panel: a player reads it and goes on.
    for (int f = 0; f < 300; ++f) {
        const PuzzleView v = CurrentPuzzle();
        if (v.Valid() && v.clicker && v.clicker->inputCheck) return;
        driver.Call("click-if", {"continueBtnHlw"});
        driver.StepFrame();
    }
}

PartRun::PartRun(engine::Engine& eng, int level, LevelType part)
    : m_eng(eng), m_level(level), m_part(part), m_backend(eng), m_driver(eng, [this] {
          m_backend.StepFrame();
      }) {
    // The commands go in before Restart, which already sends clicks through the driver.
    engine::RegisterDeviceScriptCommands(m_driver);
    engine::RegisterPrefsScriptCommands(m_driver);
    engine::RegisterUiScriptCommands(m_driver);
    Restart();
}

PartRun::~PartRun() {
    // The listener captures this, so leaving it subscribed would let a later state change write
    // into a destroyed run.
    GameController::changeGameState().Unsubscribe(m_listener);
}

void PartRun::Restart() {
    LoadPart(m_eng, m_level, m_part);
    m_wonAt = -1;
    const GameState winning =
        m_part == LevelType::Normal ? GameState::SubComplete : GameState::Complete;
    GameController::changeGameState().Unsubscribe(m_listener);
    m_listener = GameController::changeGameState().Subscribe([this, winning](GameState s) {
        // The first winning state fixes the time; a repeat of it must not move the win later.
        if (s == winning && m_wonAt < 0) m_wonAt = engine::Time::RealTime();
    });
    m_driver.RunFrames(3);
    BeginPlay(m_driver);
    // Taken after the opening, so reading the warning or panel does not count as play.
    m_start = engine::Time::RealTime();
}

bool PartRun::AwaitWin(int maxFrames) {
    for (int f = 0; f < maxFrames && !Won(); ++f) m_driver.StepFrame();
    return Won();
}

PartResult PlayStoredPart(engine::Engine& eng, int level, game::LevelType part) {
    PartRun run(eng, level, part);
    PartResult r;
    game::TimeHandler* timer = game::ReferenceManager::Instance()->TimeHandler();
    r.timeLimit = timer ? timer->startTime : 0;
    r.problem = game::PlayStoredSolution(run.Driver());
    // The last plank may still be on its way down.
    if (r.problem.empty()) run.AwaitWin();
    r.won = run.Won();
    // What a player would have left: the clock's own count when it runs, else the limit less the
    // time the moves took.
    const int played = static_cast<int>(engine::Time::RealTime() - run.StartedAt() + 0.999);
    // The 0.999 rounds a started second up: 41.2 s of play counts as 42, which leaves 78 of a 120
    // s limit even if the clock still shows 120.
    r.timeLeft = std::min(timer ? timer->timer : r.timeLimit, r.timeLimit - played);
    if (r.problem.empty() && !r.won) {
        const game::PuzzleView v = game::CurrentPuzzle();
        r.problem = "the part did not complete (" +
                    std::to_string(v.trigger ? v.trigger->currentBlocks : 0) + " of " +
                    std::to_string(v.planks.size()) + " planks fell)";
    } else if (r.problem.empty() && r.timeLeft * 3 < r.timeLimit) {
        // Multiplying avoids the rounding of an integer division: with a 90 s limit, 30 s left
        // passes and 29 s is reported.
        r.problem = "completed with " + std::to_string(r.timeLeft) + " s of " +
                    std::to_string(r.timeLimit) + " s left (less than a third)";
    }
    return r;
}

}  // namespace game
