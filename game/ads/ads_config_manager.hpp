#pragma once
// The ad settings component of the splash. It carries the designers' ad settings, hands each ad
// manager on its own scene object its identifiers, switches and positions when it is created
// (before the managers' start-up routines begin), fills the splash's loading bar, and loads the
// next scene when the splash has lasted its time. It stays for the whole run: it hands the
// banner backdrop and the countdown panels over two seconds in, tries an app-open ad during the
// splash and whenever the game comes back to the foreground (behind a cover for 3.5 s), and
// runs the no-internet watch that starts whatever could not start without a connection.
//
// Time: the start-up waits and the cover run in real time; the splash's length, its bar and the
// connection watch in game time.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/services/app_state_notifier.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/ad_settings.hpp"
#include "game/ads/ads_config_manager_api.hpp"

namespace game {

class AdmobAdsManager;
class MaxMediationManager;

class AdsConfigManager : public engine::Component, public AdsConfigManagerApi, public AdSettings {
  public:
    /// The one ad settings component (of the current engine).
    static engine::Ref<AdsConfigManager>& Instance();

    // --- scene objects the splash gives it -------------------------------------------------
    /// Shown for 3.5 s when an app-open ad is tried on the way back to the foreground.
    engine::Ref<engine::SceneObject> appOpenForegroundLoadingScreen;
    /// The backdrop behind the banner.
    engine::Ref<engine::SceneObject> bannerBg;
    /// The direct network's countdown panel and reward-granted panel, with their parts.
    engine::Ref<engine::SceneObject> timerPanel, rewardedGrantedPanel;
    engine::Ref<engine::Text> timerTxt;
    engine::Ref<engine::Button> skipRewardedInterBtn, claimRewardBtn;
    engine::Ref<engine::SceneObject> noInternetPanel;
    engine::Ref<engine::SceneObject> loadingScreen;
    engine::Ref<engine::Image> loadingFillBar;

    /// The managers on the same scene object, looked up at creation.
    engine::Ref<AdmobAdsManager> admobAdsManager;
    engine::Ref<MaxMediationManager> maxMediationManager;

    /// Game seconds of the connection watch's steps.
    static constexpr float delay_0_2 = 0.2f;
    static constexpr float delay_0_6 = 0.6f;
    /// Real seconds the foreground cover stays up.
    static constexpr float kForegroundCoverSeconds = 3.5f;

    /// Registers the first component (its object survives scene loads; a later one destroys
    /// itself) and hands the settings to the managers on the same object.
    void Awake() override;
    /// Starts the start-up routine.
    void Start() override;
    void OnDestroy() override;

    /// The remote switch useNoInternetPanel and the local one are both on.
    bool CheckInternet() override;
    /// Starts the connection watch when CheckInternet holds (one watch at a time).
    void CheckNetworkConnection() override;
    /// Shows or hides the no-internet panel.
    void EnableDisableNoInternetPopup(bool status);
    /// What the watch starts once the connection is there, each only when it has not started.
    void InitializedRemoteConfig();
    void InitializedMaxMediation();
    void InitializedAdmobAds();
    /// App-open ads are configured and tried on resume.
    bool showAppLoading() const { return useAppOpenAd && showAppOpenOnResume; }
    /// Hands the banner backdrop, then the countdown panels, to the managers: only while the
    /// remote configuration lets banners show and a backdrop is set.
    void SetupAdsPlacementBGs();
    /// The application-state handler: tries an app-open ad on the way back to the foreground.
    void OnAppStateChanged(engine::AppState state);
    /// Fills the bar over `Time` seconds of game time, then loads `sceneName`.
    engine::Routine LoadScene(std::string sceneName, float Time);

  private:
    engine::Routine StartUp();
    engine::Routine NetworkConnection();
    engine::Routine HideForegroundCover();
    AdmobAdsManager* Admob() const;
    MaxMediationManager* Max() const;

    engine::ListenerId m_appStateListener = 0;
    bool m_listening = false;
    bool m_watching = false;
    engine::RoutineId m_coverRoutine = 0;
};

}  // namespace game
