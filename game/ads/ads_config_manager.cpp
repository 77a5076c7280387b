/*
 * Runs the ad start-up of the splash and keeps running after it. On creation one instance
 * registers itself and passes its settings to the two ad network managers. A start-up routine then
 * sizes the splash, begins the scene change, hands over banner backdrops and countdown panels, and
 * starts listening for returns to the foreground. Each such return may show an app-open ad behind
 * a temporary cover. A separate watch waits for a connection, then starts remote configuration and
 * the two networks one after another.
 */
#include "game/ads/ads_config_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/engine_local.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
#include "game/ads/ad_managers.hpp"
#include "game/ads/ad_switches.hpp"
#include "game/ads/admob_ads_manager.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/ads/kvt_ads_manager.hpp"
#include "game/ads/max_mediation_manager.hpp"
#include "game/ads/remote_config_manager.hpp"

namespace game {
namespace {

// An unset or destroyed object is skipped, so callers can pass optional panels without testing
// them.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// --- creation ----------------------------------------------------------------------------------

void AdsConfigManager::Awake() {
    engine::Engine& e = engine::Engine::Current();
    // A second instance removes itself before it registers or touches the managers, so the
    // settings already applied by the first stay in force.
    if (AdsConfigManager* other = Instance().Get(); other && other != this) {
        e.Destroy(this);
        return;
    }
    Instance() = this;
    e.DontDestroyOnLoad(Owner());
    AdManagers::SetConfigLookup([]() -> AdsConfigManagerApi* { return Instance().Get(); });
    // The managers start their own routines when they are created, right after this; what they
    // are handed here is what those routines read.
    admobAdsManager = GetComponent<AdmobAdsManager>();
    maxMediationManager = GetComponent<MaxMediationManager>();
    ApplyAdSettings(*this, admobAdsManager.Get(), maxMediationManager.Get());
}

void AdsConfigManager::Start() { StartCoroutine(StartUp()); }

void AdsConfigManager::OnDestroy() {
    if (m_listening) {
        engine::AppStateNotifier::Get().AppStateChanged.Unsubscribe(m_appStateListener);
        m_listening = false;
    }
    // A duplicate destroyed from Awake also gets here; the test keeps it from clearing the
    // surviving instance's registration and lookup.
    if (Instance().Get() == this) {
        Instance() = nullptr;
        AdManagers::SetConfigLookup({});
    }
}

namespace {
// Held per engine through EngineLocal, so the registration is not a process-wide global.
struct ConfigInstance {
    engine::Ref<AdsConfigManager> instance;
};
}  // namespace

engine::Ref<AdsConfigManager>& AdsConfigManager::Instance() {
    return engine::EngineLocal<ConfigInstance>().instance;
}

// Prefers the manager found beside this component in Awake and falls back to the registered one.
// The result can still be nullptr, so callers test it.
AdmobAdsManager* AdsConfigManager::Admob() const {
    if (AdmobAdsManager* m = admobAdsManager.Get()) return m;
    return AdmobAdsManager::Instance();
}

MaxMediationManager* AdsConfigManager::Max() const {
    if (MaxMediationManager* m = maxMediationManager.Get()) return m;
    return MaxMediationManager::Instance();
}

// --- start-up ----------------------------------------------------------------------------------

engine::Routine AdsConfigManager::StartUp() {
    if (engine::SceneObject* screen = loadingScreen.Get()) {
        if (engine::Image* bar = loadingFillBar.Get()) bar->SetFillAmount(0);
        screen->SetActive(true);
    }
    // An app-open ad on start makes the splash longer, so that the ad comes before the menu.
    if (showAppOpenOnStart && RemoteConfigManager::Instance() &&
        RemoteSwitch(AD_Placeholders::canShowAppOpen)) {
        // Must come before LoadScene is started below, because that call takes waitTime by value.
        waitTime += 4.5f;
    } else {
        // Clearing the flag also skips the ad at the end of this routine. A missing remote
        // configuration counts as switched off.
        showAppOpenOnStart = false;
    }
    // Runs beside this routine, so the waits below overlap the splash instead of adding to it.
    if (isLoadNextScene && !SceneName.empty()) StartCoroutine(LoadScene(SceneName, waitTime));
    // A splash that begins offline cannot start the services; the watch starts them once the
    // connection is there (and shows its panel until then, when the panel is in use).
    if (isLoadNextScene && !KVT_AdsManager::IsInternetAvailable()) CheckNetworkConnection();
    co_await engine::WaitForSecondsRealtime(2);
    SetupAdsPlacementBGs();
    // One extra wait, not a loop: start-up goes on after 3 s even if the analytics service has
    // neither started nor failed.
    if (!FirebaseAnalytics::isInitialized() && !FirebaseAnalytics::resolutionFailed())
        co_await engine::WaitForSecondsRealtime(3);
    if (showAppOpenOnResume && !m_listening) {
        // The listener holds a Ref and looks it up on each call, so a notification that finds this
        // component gone does nothing.
        engine::Ref<AdsConfigManager> self(this);
        m_appStateListener =
            engine::AppStateNotifier::Get().AppStateChanged.Subscribe([self](engine::AppState s) {
                if (AdsConfigManager* m = self.Get()) m->OnAppStateChanged(s);
            });
        m_listening = true;
    }
    if (showAppOpenOnStart) {
        // The ad is asked for about 6 s after start-up begins (2 + 4), or about 9 s when the 3 s
        // analytics wait was needed.
        co_await engine::WaitForSecondsRealtime(4);
        KVT_AdsManager::ShowAppOpen();
        engine::Log("AppOpenOnstart");
    }
}

engine::Routine AdsConfigManager::LoadScene(std::string sceneName, float Time) {
    if (engine::Image* bar = loadingFillBar.Get()) {
        bar->SetFillAmount(0);
        // The bar fills linearly over the same Time as the wait below, so it is meant to be full
        // when the scene changes.
        engine::Tweens::To<float>(
            bar, [bar] { return bar->FillAmount(); },
            [bar](const float& v) { bar->SetFillAmount(v); }, 1.0f, Time)
            .SetEase(engine::Ease::Linear);
    }
    co_await engine::WaitForSeconds(Time);
    engine::Engine::Current().LoadScene(sceneName);
}

void AdsConfigManager::SetupAdsPlacementBGs() {
    if (!RemoteConfigManager::Instance() || !RemoteSwitch(AD_Placeholders::canShowBanner) ||
        !bannerBg)
        return;
    AdmobAdsManager* admob = Admob();
    // The remote switch picks which network's manager gets the backdrop; the other's is left as it
    // was.
    if (RemoteSwitch(AD_Placeholders::useAdomobBanner)) {
        if (admob) admob->simpleBanner = bannerBg;
    } else if (MaxMediationManager* max = Max()) {
        max->simpleBannerBG = bannerBg;
    }
    if (!useRewardedInterstitialAd || !admob) return;
    // Only references set here are passed on, so an empty one does not wipe what the manager
    // already holds.
    if (timerPanel) admob->timerPanel = timerPanel;
    if (rewardedGrantedPanel) admob->rewardedGrantedPanel = rewardedGrantedPanel;
    if (timerTxt) admob->timerTxt = timerTxt;
    if (skipRewardedInterBtn) admob->skipRewardedInterBtn = skipRewardedInterBtn;
    if (claimRewardBtn) admob->claimRewardBtn = claimRewardBtn;
}

// --- return to the foreground ------------------------------------------------------------------

void AdsConfigManager::OnAppStateChanged(engine::AppState state) {
    if (state != engine::AppState::Foreground) return;
    AdmobAdsManager* admob = Admob();
    MaxMediationManager* max = Max();
    // One started network is enough; the same either-or rule applies to the app-open load flags
    // below.
    if (!(admob && admob->isAdmobInitialized) && !(max && max->isMaxSdkInitialized)) return;
    if (!RemoteConfigManager::Instance()) return;
    if (!RemoteSwitch(AD_Placeholders::canShowAppOpenOnResume)) return;
    if (!KVT_AdsManager::IsAppOpenReady()) return;
    if (!(admob && admob->appOpenFlagAdmob) && !(max && max->appOpenFlagMax)) return;
    // A full-screen ad the player is watching is not interrupted by another one.
    if (admob && admob->rewardedInterstitialViewState == AdsViewState::IsShowing) return;
    if (max && max->InterstitialViewState == AdViewState::IsShowing) return;
    if (max && max->RewardedViewState == AdViewState::IsShowing) return;
    if (appOpenForegroundLoadingScreen) {
        // The cover goes up before the ad is requested and comes down by its own timer, whether or
        // not the ad has closed.
        SetShown(appOpenForegroundLoadingScreen, true);
        // A second return within the cover's time keeps it up for its full time again.
        if (m_coverRoutine) StopCoroutine(m_coverRoutine);
        m_coverRoutine = StartCoroutine(HideForegroundCover());
    }
    KVT_AdsManager::ShowAppOpen();
}

engine::Routine AdsConfigManager::HideForegroundCover() {
    co_await engine::WaitForSecondsRealtime(kForegroundCoverSeconds);
    SetShown(appOpenForegroundLoadingScreen, false);
    // Zero means no cover is pending, so the next return does not try to stop a finished routine.
    m_coverRoutine = 0;
}

// --- connection watch --------------------------------------------------------------------------

bool AdsConfigManager::CheckInternet() {
    // Both the remote switch and the local setting must be on; otherwise no watch starts at all.
    return RemoteSwitch(AD_Placeholders::useNoInternetPanel) && useNoInternetPanel;
}

void AdsConfigManager::CheckNetworkConnection() {
    // Two watches would start every service twice.
    if (!CheckInternet() || m_watching) return;
    m_watching = true;
    StartCoroutine(NetworkConnection());
}

void AdsConfigManager::EnableDisableNoInternetPopup(bool status) {
    SetShown(noInternetPanel, status);
}

engine::Routine AdsConfigManager::NetworkConnection() {
    co_await engine::WaitForSeconds(delay_0_2);
    // Polls until connected, showing the panel on each failed test. If the first test succeeds,
    // the panel is never raised.
    while (!KVT_AdsManager::IsInternetAvailable()) {
        EnableDisableNoInternetPopup(true);
        co_await engine::WaitForSeconds(delay_0_6);
    }
    EnableDisableNoInternetPopup(false);
    co_await engine::WaitForSeconds(delay_0_6);
    // Remote configuration is asked for first, then the networks. None of these calls is awaited,
    // so the delays only space them out and do not prove that the previous one finished.
    InitializedRemoteConfig();
    co_await engine::WaitForSeconds(delay_0_6);
    InitializedMaxMediation();
    co_await engine::WaitForSeconds(delay_0_6);
    InitializedAdmobAds();
    // Lets a later CheckNetworkConnection start a new watch; the isInitialized tests below then
    // skip services already running.
    m_watching = false;
}

void AdsConfigManager::InitializedRemoteConfig() {
    if (RemoteConfigManager* rc = RemoteConfigManager::Instance().Get(); rc && !rc->isInitialized)
        rc->LoadAndFetch();
}

void AdsConfigManager::InitializedMaxMediation() {
    if (MaxMediationManager* max = Max(); max && !max->isMaxSdkInitialized) max->InitializeAds();
}

void AdsConfigManager::InitializedAdmobAds() {
    // Uses the entry point without a connection test, since the watch has just seen a connection.
    if (AdmobAdsManager* admob = Admob(); admob && !admob->isAdmobInitialized)
        admob->RequestAdmobAdsAfterInternet();
}

}  // namespace game
