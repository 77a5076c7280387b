#pragma once
// What a player sees of the stand-in ad networks, drawn by the game over every scene: the
// banner strips and medium rectangles where the networks put them, and the full-screen ad that
// is open (interstitial, rewarded video with its progress bar, rewarded interstitial, app-open
// card), each clearly marked "Test ad", with the close and leave buttons a player presses. It
// also carries the game's own countdown and reward-granted panels of the rewarded interstitial,
// which the direct network's manager drives. A real network binding draws its own ads: then
// this overlay shows nothing of the networks.
//
// Objects a script reaches: AdOverlay/admobBanner, maxBanner, admobMrec, maxMrec, fullScreenAd
// (with adTitle, adFormat, adProgress, adCloseBtn, adLeaveBtn), timerPanel (timerTxt,
// skipRewardedInterBtn), rewardedGrantedPanel (claimRewardBtn).

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace engine {
class StandInAdNetwork;
}

namespace game {

class TestAdOverlay : public engine::Component {
  public:
    /// Above every scene's canvases.
    static constexpr int kSortingOrder = 32000;

    /// Builds the widgets (hidden) on this object, which must carry a Canvas. Called by its
    /// maker, so the panels exist before anything is handed them, even inside a
    /// construction scope; creation builds them when nobody has.
    void Build();
    void Awake() override { Build(); }
    /// Follows the networks' screens.
    void LateUpdate() override;

    // The game's own panels, handed to the direct network's manager.
    engine::Ref<engine::SceneObject> timerPanel, rewardedGrantedPanel;
    engine::Ref<engine::Text> timerTxt;
    engine::Ref<engine::Button> skipRewardedInterBtn, claimRewardBtn;

  private:
    struct View {
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::Text> label;
    };
    View MakeView(const char* name, engine::Vec2 size, engine::Color colour);
    void SyncView(View& view, engine::StandInAdNetwork* network, bool mrec);
    void SyncScreen();

    View m_admobBanner, m_maxBanner, m_admobMrec, m_maxMrec;
    engine::Ref<engine::SceneObject> m_fullScreen, m_card, m_progressBar;
    engine::Ref<engine::Image> m_background, m_progress;
    engine::Ref<engine::Text> m_title, m_format, m_detail, m_closeLabel;
    engine::Ref<engine::SceneObject> m_closeButton, m_leaveButton;
    bool m_built = false;
};

}  // namespace game
