/*
 * Gathers the current level's screws, planks and holes once at start, then uses those lists for
 * blinking and undo. Undo runs as a routine that reverts each list in turn through the
 * StateRecoder on each object, with pauses between the waves. Board taps are held for the
 * routine's whole life.
 */
#include "game/puzzle/screw_destroyer.hpp"

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "game/flow/level_manager.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/hammer_object.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/screw_clicker.hpp"
#include "game/puzzle/screw_handler.hpp"
#include "game/puzzle/state_recoder.hpp"
#include "game/puzzle/tap_hooks.hpp"

namespace game {

void ScrewDestroyer::Start() {
    LevelManager* lm = levelManger.Get();
    engine::SceneObject* level = lm ? lm->CurrentLevelObj() : nullptr;
    if (!level) return;
    for (auto* s : level->GetComponentsInChildren<ScrewHandler>()) screws.emplace_back(s);
    for (auto* b : level->GetComponentsInChildren<BlockHandler>()) blockHandler.emplace_back(b);
    for (auto* h : level->GetComponentsInChildren<HoleHandler>()) holeHandlers.emplace_back(h);
    // Handed over last, once the plank list is filled.
    if (HammerObject* hammer = hammerObject.Get()) hammer->blockHandler = blockHandler;
}

void ScrewDestroyer::Update() {
    // Developer shortcuts.
    if (engine::Input::GetKeyDown("B")) StartBlink();
    if (engine::Input::GetKeyDown("S")) StopBlink();
    if (engine::Input::GetKeyDown("Space")) Undo();
}

void ScrewDestroyer::StartBlink() {
    for (auto& s : screws) {
        if (s) s->Blink(true);
    }
}

// Also makes the power-ups usable again, even if nothing was blinking.
void ScrewDestroyer::StopBlink() {
    TapHooks::PowerUpsUsable(true);
    for (auto& s : screws) {
        if (s) s->Blink(false);
    }
}

int ScrewDestroyer::BlinkingCount() const {
    int n = 0;
    for (auto& s : screws) n += (s && s->isBlinking) ? 1 : 0;
    return n;
}

void ScrewDestroyer::Undo() { StartCoroutine(StartUndo()); }

namespace {

/// Keeps board taps off for as long as it lives: a move made while the waves run would add a
/// snapshot that the later waves then put back instead of the one meant. Released however the
/// routine ends, also when its object goes away mid-way.
class TapHold {
public:
    TapHold() : m_clicker(engine::FindObjectOfType<ScrewClicker>()) {
        // Holds are counted: two overlapping undos raise the count to 2, and taps return only when
        // both have ended.
        if (m_clicker) m_clicker->HoldTaps(true);
    }
    ~TapHold() {
        if (m_clicker) m_clicker->HoldTaps(false);
    }
    // A copy would release a hold it never took, so copying is ruled out.
    TapHold(const TapHold&) = delete;
    TapHold& operator=(const TapHold&) = delete;

private:
    engine::Ref<ScrewClicker> m_clicker;
};

}  // namespace

engine::Routine ScrewDestroyer::StartUndo() {
    // Lives in the routine's own frame, so it lasts across every wait below.
    const TapHold hold;
    auto revert = [](auto& list) {
        for (auto& item : list) {
            // Objects destroyed since Start are skipped, as are those without a recorder.
            if (!item) continue;
            if (auto* rec = item->template GetComponent<StateRecoder>()) rec->Revert();
        }
    };
    TapHooks::PowerUpsUsable(false);
    // The waits add up to 1.6 s: holes revert at 0.2 s, planks at 0.7 s and screws at 1.2 s, then
    // 0.4 s pass before the power-ups return.
    co_await engine::WaitForSeconds(0.2f);
    revert(holeHandlers);
    co_await engine::WaitForSeconds(0.5f);
    revert(blockHandler);
    co_await engine::WaitForSeconds(0.5f);
    revert(screws);
    co_await engine::WaitForSeconds(0.4f);
    TapHooks::PowerUpsUsable(true);
}

}  // namespace game
