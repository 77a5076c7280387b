#pragma once
/// One per mini-game layout: pairs every screw with the hole it lies on, and declares the level
/// won on the push that leaves every screw in a hole of its own colour.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace game::minigame {

class HoleHandler;
class ScrewHandler;

class HolesReferencesSetter : public engine::Component {
  public:
    /// Closer than this squared distance (world units), a screw lies on a hole.
    static constexpr float kSamePlaceSqr = 9.99999944e-11f;

    /// Filled when the layout is created, in hierarchy order.
    std::vector<engine::Ref<HoleHandler>> holes;
    std::vector<engine::Ref<ScrewHandler>> screws;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Sends `Complete` when every screw sits in a hole of its colour.
    void CheckWin();
    /// Every screw sits in a hole of its colour.
    bool AllMatched() const;

  private:
    void PairHolesAndScrews();
    engine::ListenerId m_pushListener = 0;
};

}  // namespace game::minigame
