#pragma once
// The first level's tutorial: a pointing hand over the screw to pull, which moves to the hole to
// drive it into once the screw is lifted and goes away once it is driven in. Its progress is
// stored, so the tutorial picks up where it stopped (a restart after the pull shows no hand and
// only waits for the push) and never shows again once it is over.
//
// The object sits inside the first level's normal layout, so it is created (and becomes
// `Instance`) only when that part is played. The screw input reaches it through TapHooks.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

/// The key of the tutorial's progress.
inline constexpr const char* kTutorialKey = "Tutorial";

class TutorialHandler : public engine::Component {
  public:
    /// The tutorial of the loaded scene; none when the scene has none.
    static inline engine::Ref<TutorialHandler> Instance;

    // --- scene data ---------------------------------------------------------------------------
    /// Where the hand points first (over the screw to pull) and then (over the hole to drive it
    /// into): marker objects, so that they turn with the layout.
    engine::Ref<engine::SceneObject> firstPos;
    engine::Ref<engine::SceneObject> secoundPos;
    /// The hand; its origin is the fingertip.
    engine::Ref<engine::SceneObject> handObj;

    /// Steps done: 0 none, 1 hand shown, 2 screw pulled, 3 screw pushed; above 2 means over.
    /// Written without a flush: it reaches the disk with the next flush by anyone.
    static int Index();
    static void SetIndex(int value);

    /// Becomes Instance when there is none, hooks the screw input, then UpdatePosition(0).
    void Awake() override;
    /// Unhooks the screw input when this tutorial hooked it.
    void OnDestroy() override;

    /// Step `index` (0 the start, 1 a pull, 2 a push) acts only when it is the next step to do:
    /// 0 puts the hand at firstPos and shows it, 1 shows it and moves it to secoundPos over one
    /// second of game time, 2 hides it. Each step done is stored. Nothing happens once the
    /// tutorial is over.
    void UpdatePosition(int index);

    /// Seconds the hand takes to move to the second point.
    static constexpr float kMoveSeconds = 1.0f;
};

}  // namespace game
