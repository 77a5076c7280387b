#include "game/menu/tutorial_handler.hpp"

#include "engine/core/transform.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/tween/tweens.hpp"
#include "game/puzzle/tap_hooks.hpp"

namespace game {
namespace {

// The tutorial whose hook the screw input calls; only that one takes the hook away again, so a
// second tutorial's end cannot cut off the first one's.
const TutorialHandler* g_hookOwner = nullptr;

}  // namespace

int TutorialHandler::Index() { return engine::Prefs().GetInt(kTutorialKey, 0); }

void TutorialHandler::SetIndex(int value) { engine::Prefs().SetInt(kTutorialKey, value); }

void TutorialHandler::Awake() {
    if (!Instance) Instance = this;
    // The tap rule calls the hook after each pull and push; it reaches whichever tutorial the
    // scene has at that moment.
    TapHooks::Current().tutorialStep = [](int index) {
        if (TutorialHandler* t = Instance.Get()) t->UpdatePosition(index);
    };
    g_hookOwner = this;
    UpdatePosition(0);
}

void TutorialHandler::OnDestroy() {
    if (g_hookOwner != this) return;
    TapHooks::Current().tutorialStep = nullptr;
    g_hookOwner = nullptr;
}

void TutorialHandler::UpdatePosition(int index) {
    const int done = Index();
    if (done > 2 || done != index) return;
    engine::SceneObject* hand = handObj.Get();
    switch (index) {
        case 0:
            if (hand && firstPos) {
                hand->GetTransform().SetPosition(firstPos->GetTransform().Position());
            }
            if (hand) hand->SetActive(true);
            break;
        case 1:
            if (hand) {
                hand->SetActive(true);
                if (secoundPos) {
                    engine::Vec3 to = secoundPos->GetTransform().Position();
                    to.z = 0;
                    engine::Tweens::Move(hand->GetTransform(), to, kMoveSeconds)
                        .SetEase(engine::Ease::InOutQuad);
                }
            }
            break;
        default:
            if (hand) {
                engine::Tweens::KillTweensOf(hand->GetTransform());
                hand->SetActive(false);
            }
            break;
    }
    SetIndex(done + 1);
}

}  // namespace game
