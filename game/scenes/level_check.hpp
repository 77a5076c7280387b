#pragma once
/// Plays a shipped layout's stored solution in a fresh load of the gameplay scene, headless, and
/// says whether the part was won in time. Used by the level checker and by the tests.

#include <string>

#include "engine/automation/script_driver.hpp"
#include "engine/backend/headless/headless_backend.hpp"
#include "engine/core/event.hpp"
#include "game/flow/level_type.hpp"

namespace engine {
class Engine;
}

namespace game {

struct PartResult {
    bool won = false;
    /// The part's limit as the timer starts it, and what a player would have left at the end.
    int timeLimit = 0;
    int timeLeft = 0;
    /// Empty when the part was won with at least a third of its time left.
    std::string problem;
};

/// A fresh load of the gameplay scene on level `level` (0-based), its normal or hard part.
void LoadPart(engine::Engine& eng, int level, LevelType part);

/// Runs frames past the opening of a part (a hard part's warning or panel, which a player reads
/// and closes) until taps reach the board.
void BeginPlay(engine::ScriptDriver& driver);

/// One part played headless from a fresh load: a script driver whose taps reach the board, and
/// the game time at which the part was won.
class PartRun {
  public:
    /// Loads level `level` (0-based), its normal or hard part, and runs past its opening.
    PartRun(engine::Engine& eng, int level, LevelType part);
    ~PartRun();
    PartRun(const PartRun&) = delete;
    PartRun& operator=(const PartRun&) = delete;

    /// Loads the part afresh and runs past its opening again.
    void Restart();
    engine::ScriptDriver& Driver() { return m_driver; }
    bool Won() const { return m_wonAt >= 0; }
    /// Runs frames until the part is won, at most `maxFrames`; whether it was.
    bool AwaitWin(int maxFrames = 600);
    /// Game time at which play began (after the opening).
    double StartedAt() const { return m_start; }
    /// Game time from the start of play to the win.
    double SecondsToWin() const { return m_wonAt - m_start; }

  private:
    engine::Engine& m_eng;
    int m_level;
    LevelType m_part;
    engine::HeadlessBackend m_backend;
    engine::ScriptDriver m_driver;
    engine::ListenerId m_listener = 0;
    double m_start = 0;
    double m_wonAt = -1;
};

/// Level `level` (0-based) of the loaded content, its normal or hard part. The engine must have
/// been booted (game::Boot), so the gameplay scene is registered.
PartResult PlayStoredPart(engine::Engine& eng, int level, LevelType part);

}  // namespace game
