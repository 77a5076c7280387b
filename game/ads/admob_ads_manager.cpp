/*
 * Runs the direct network's simple banner, adaptive banner, app-open ad and rewarded interstitial.
 * Each format has a view state: request methods read it to choose between loading, showing and
 * doing nothing, and network notifications move it on. Awake registers the instance, subscribes to
 * notifications and starts StartUp, which gives analytics and remote configuration time to get
 * ready, then initializes the network; its callback starts the first requests. The reward and skip
 * actions of a rewarded interstitial are stored per engine, and running either clears both. Work
 * that may finish after the manager is gone holds a Ref and checks it first.
 */
#include "game/ads/admob_ads_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/engine_local.hpp"
#include "engine/core/log.hpp"
#include "game/ads/ad_managers.hpp"
#include "game/ads/ad_switches.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/ads/kvt_ads_manager.hpp"
#include "game/ads/remote_config_manager.hpp"

namespace game {
namespace {

using engine::AdFormat;
using engine::AdNotification;
using Kind = engine::AdNotificationKind;

engine::AdNetworkService& Network() {
    return engine::AdmobNetwork();
}

}  // namespace

// --- registration and start-up -----------------------------------------------------------------

AdmobAdsManager* AdmobAdsManager::Instance() {
    // Falls back to a scene search when nothing is registered, and keeps the found object across
    // scene loads. If the search finds a manager whose Awake has not run yet, that Awake sees
    // itself registered and carries on as normal.
    if (AdmobAdsManager* m = instance().Get()) return m;
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::Engine& e = engine::Engine::Current();
    AdmobAdsManager* found = e.FindObjectOfType<AdmobAdsManager>();
    if (!found) return nullptr;
    instance() = found;
    e.DontDestroyOnLoad(found->Owner());
    return found;
}

void AdmobAdsManager::Awake() {
    // A second manager must leave before Subscribe, or it would take over the first one's
    // listeners and run start-up again.
    if (AdmobAdsManager* other = instance().Get(); other && other != this) {
        engine::Engine::Current().Destroy(this);
        return;
    }
    instance() = this;
    // The lookup calls Instance() and does not capture this, so the facade follows whichever
    // manager is registered at the time.
    AdManagers::SetAdmobLookup([]() -> AdmobAdsManagerApi* { return Instance(); });
    // Listeners go in before StartUp so that no notification of a first load can be missed.
    Subscribe();
    StartCoroutine(StartUp());
}

void AdmobAdsManager::OnDestroy() {
    // A duplicate turned away by Awake is destroyed as well; without this test it would clear the
    // listeners the registered manager depends on.
    if (instance().Get() != this) return;
    for (AdFormat f : {AdFormat::Banner, AdFormat::MRec, AdFormat::AppOpen,
                       AdFormat::RewardedInterstitial})
        Network().SetListener(f, {});
}

void AdmobAdsManager::Subscribe() {
    engine::Ref<AdmobAdsManager> self(this);
    // Turns a member function into a listener. The listener holds a Ref, so a notification that
    // arrives after the manager is destroyed does nothing.
    auto route = [self](void (AdmobAdsManager::*handler)(const AdNotification&)) {
        return [self, handler](const AdNotification& n) {
            if (AdmobAdsManager* m = self.Get()) (m->*handler)(n);
        };
    };
    Network().SetListener(AdFormat::Banner, route(&AdmobAdsManager::OnBanner));
    Network().SetListener(AdFormat::MRec, route(&AdmobAdsManager::OnAdaptive));
    Network().SetListener(AdFormat::AppOpen, route(&AdmobAdsManager::OnAppOpen));
    Network().SetListener(AdFormat::RewardedInterstitial,
                          route(&AdmobAdsManager::OnRewardedInterstitial));
}

// Chooses the identifiers used for loading and for paid events. Any mode other than LiveAds takes
// the test set, where both banner kinds share testBannerId.
void AdmobAdsManager::SetAdIds() {
    if (adsType == AdsType::LiveAds) {
        bannerId = admobBannerId;
        adaptiveId = admobAdaptiveId;
        rewardedInterstitialId = admobRewardedInterstitialId;
        openAppAdsId = admobAppOpenId;
    } else {
        bannerId = testBannerId;
        adaptiveId = testBannerId;
        rewardedInterstitialId = testRewardedInterstitialId;
        openAppAdsId = testAppOpenId;
    }
}

// Takes 3 to 9 seconds: 3 in every case, 3 more while analytics is neither ready nor failed, and 3
// more while a remote configuration manager exists but is not initialized. Each extra wait happens
// once, and start-up then goes on whether or not the service became ready.
engine::Routine AdmobAdsManager::StartUp() {
    SetAdIds();
    co_await engine::WaitForSecondsRealtime(3);
    if (!FirebaseAnalytics::isInitialized() && !FirebaseAnalytics::resolutionFailed())
        co_await engine::WaitForSecondsRealtime(3);
    if (RemoteConfigManager* rc = RemoteConfigManager::Instance().Get(); rc && !rc->isInitialized) {
        co_await engine::WaitForSecondsRealtime(3);
        // Looked up again because the manager may have gone during the wait. Nothing here waits
        // for the fetch to answer, so InitializeAds may still read earlier switch values.
        rc = RemoteConfigManager::Instance().Get();
        if (rc && !rc->isInitialized) rc->LoadAndFetch();
    }
    InitializeAds();
}

void AdmobAdsManager::InitializeAds() {
    if (!AdsInternetAvailable()) return;
    // RemoteSwitch is false without a remote configuration manager, so a missing one does not stop
    // the network from being initialized.
    if (RemoteSwitch(AD_Placeholders::hideAllAds)) return;
    RequestAdmobAdsAfterInternet();
}

void AdmobAdsManager::RequestAdmobAdsAfterInternet() {
    engine::Ref<AdmobAdsManager> self(this);
    Network().Initialize([self] {
        AdmobAdsManager* m = self.Get();
        if (!m) return;
        engine::Log("Admob_Initialized");
        // The routine begins with a wait, so isAdmobInitialized is already true when its first
        // request goes out.
        m->StartCoroutine(m->RequestRoutine());
        m->isAdmobInitialized = true;
    });
}

// Spaces the first loads out: the app-open ad 0.6 s after initialization and the rewarded
// interstitial at 1.2 s.
engine::Routine AdmobAdsManager::RequestRoutine() {
    co_await engine::WaitForSeconds(0.6f);
    RequestAdmobOpenAppAd();
    co_await engine::WaitForSeconds(0.6f);
    RequestAdmobRewardedInterstitial();
    // The switches are sampled once, at this point, and all three must be on. A value that arrives
    // later does not change useAppOpenOnResume here.
    if (RemoteConfigManager::Instance() && RemoteSwitch(AD_Placeholders::canShowAppOpenOnResume) &&
        RemoteSwitch(AD_Placeholders::useAdmobAppOpen) &&
        RemoteSwitch(AD_Placeholders::canShowAppOpen))
        useAppOpenOnResume = true;
}

// Panels are optional: a reference that is unset or whose object is gone is skipped.
void AdmobAdsManager::SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

// --- simple banner -----------------------------------------------------------------------------

void AdmobAdsManager::RequestAndShowAdmobBanner() {
    if (!AdsInternetAvailable()) return;
    if (bannerId.empty()) {
        engine::Log("Admob_banner_Id_Not_Found");
        return;
    }
    if (!useBannerAd) {
        engine::Log("Not_Use_banner_Ad");
        return;
    }
    // Only Idle starts a load, and the Loaded notification then marks the banner as showing. Calls
    // made while it is loading or showing do nothing, so repeated requests do not pile up.
    switch (admobBannerViewState) {
        case AdsViewState::Idle:
            engine::Log(std::string("admob after return") + AdsViewStateName(admobBannerViewState));
            LoadBannerAd();
            break;
        case AdsViewState::IsLoaded:
            ShowAdmobBanner();
            break;
        case AdsViewState::IsLoading:
        case AdsViewState::IsShowing:
            break;
    }
}

void AdmobAdsManager::LoadBannerAd() {
    admobBannerViewState = AdsViewState::IsLoading;
    // An existing view keeps its request; its next notification moves the state on.
    if (Network().HasView(AdFormat::Banner)) return;
    Network().CreateView(AdFormat::Banner, bannerId, bannerPosition, true);
    Network().Load(AdFormat::Banner, bannerId);
}

void AdmobAdsManager::ShowAdmobBanner() {
    // Set at once, without waiting for the Displayed notification, so a second request made
    // straight after finds IsShowing and stops.
    admobBannerViewState = AdsViewState::IsShowing;
    Network().Show(AdFormat::Banner);
    SetShown(simpleBanner, true);
}

void AdmobAdsManager::HideAdmobBanner() {
    SetShown(simpleBanner, false);
    // The view is hidden, not destroyed. Its state falls back to IsLoaded, from which
    // RequestAndShowAdmobBanner shows it with no new load.
    if (admobBannerViewState != AdsViewState::Idle && Network().HasView(AdFormat::Banner)) {
        admobBannerViewState = AdsViewState::IsLoaded;
        Network().Hide(AdFormat::Banner);
    }
}

// --- adaptive banner ---------------------------------------------------------------------------

void AdmobAdsManager::RequestAndShowAdaptiveBanner() {
    if (!AdsInternetAvailable()) return;
    if (admobAdaptiveId.empty()) {
        engine::Log("Admob_admobAdaptive_Id_Not_Found");
        return;
    }
    if (!useAdaptiveAd) {
        engine::Log("Not_Use_useAdaptive_Ad");
        return;
    }
    if (admobAdaptiveViewState == AdsViewState::Idle) LoadAdaptiveBannerAd();
    else if (admobAdaptiveViewState == AdsViewState::IsLoaded) ShowAdaptiveBanner();
}

void AdmobAdsManager::ShowAdaptiveBanner() {
    engine::Log("ShowAdaptive");
    // Drops a hide request remembered from an earlier load; otherwise the load that may start
    // below would be hidden as soon as it finished.
    forceHideAdaptive = false;
    // The simple banner gives way, since the two are not meant to be on screen together.
    if (admobBannerViewState == AdsViewState::IsShowing) HideAdmobBanner();
    // With no view to show, this call becomes a load, and the Loaded notification completes the
    // showing.
    if (!Network().HasView(AdFormat::MRec)) {
        LoadAdaptiveBannerAd();
        return;
    }
    Network().Show(AdFormat::MRec);
    admobAdaptiveViewState = AdsViewState::IsShowing;
    engine::Log("admobAdaptiveShowing");
}

void AdmobAdsManager::LoadAdaptiveBannerAd() {
    // An existing view leaves both the request and the state untouched, unlike LoadBannerAd, which
    // marks IsLoading before it looks.
    if (Network().HasView(AdFormat::MRec)) return;
    engine::Log("new Adaptive");
    Network().CreateView(AdFormat::MRec, adaptiveId, adaptiveBannerPosition, true);
    admobAdaptiveViewState = AdsViewState::IsLoading;
    Network().Load(AdFormat::MRec, adaptiveId);
}

void AdmobAdsManager::HideAdaptiveBanner() {
    engine::Log("HideAdaptive");
    if (admobAdaptiveViewState == AdsViewState::IsShowing) {
        admobAdaptiveViewState = AdsViewState::IsLoaded;
        Network().Hide(AdFormat::MRec);
    } else if (admobAdaptiveViewState == AdsViewState::IsLoading) {
        // While the banner is still loading there is nothing to hide, so the wish is kept in a
        // flag and OnAdaptive carries it out when the load finishes.
        forceHideAdaptive = true;
    }
}

// --- app-open ad -------------------------------------------------------------------------------

void AdmobAdsManager::RequestAdmobOpenAppAd() {
    if (!AdsInternetAvailable()) return;
    if (admobAppOpenId.empty()) {
        engine::Log("Admob_AppOpen_Id_Not_Found");
        return;
    }
    if (!useAppOpenAd) {
        engine::Log("Not_Use_AppOpenAd_Ad");
        return;
    }
    // Without a remote configuration manager the first two switches read false and nothing is
    // loaded. The delayed reloads call LoadAppOpenAd directly and do not pass through these tests.
    if (RemoteSwitch(AD_Placeholders::canShowAppOpen) &&
        RemoteSwitch(AD_Placeholders::useAdmobAppOpen) &&
        !RemoteSwitch(AD_Placeholders::hideAllAds))
        LoadAppOpenAd();
}

void AdmobAdsManager::LoadAppOpenAd() {
    // Makes repeated or overlapping delayed calls harmless: only the first one to find Idle starts
    // a load.
    if (admobOpenAppViewState != AdsViewState::Idle) return;
    appOpenFlagAdmob = true;
    admobOpenAppViewState = AdsViewState::IsLoading;
    // An ad still held is released before its replacement is requested.
    if (m_hasAppOpen) {
        Network().Destroy(AdFormat::AppOpen);
        m_hasAppOpen = false;
    }
    engine::Log("Loading the app open ad.");
    Network().Load(AdFormat::AppOpen, openAppAdsId);
}

void AdmobAdsManager::ShowOpenAppAdIfAvailable() {
    // Without a loaded ad this call shows nothing; it only schedules a load so that a later call
    // can succeed. IsShowing is not set here but by the Displayed notification.
    if (admobOpenAppViewState != AdsViewState::IsLoaded) {
        Invoke([this] { LoadAppOpenAd(); }, 0.2f);
        return;
    }
    KVT_AdsManager::HideBanner();
    KVT_AdsManager::HideAdaptiveBanner();
    Network().Show(AdFormat::AppOpen);
    engine::Log("admobAppOpenShowing");
}

// --- rewarded interstitial ---------------------------------------------------------------------

void AdmobAdsManager::RequestAdmobRewardedInterstitial() {
    if (!AdsInternetAvailable()) return;
    if (rewardedInterstitialId.empty()) {
        engine::Log("Admob_rewardedInterstitial_Id_Not_Found");
        return;
    }
    if (!useRewardedInterstitialAd) {
        engine::Log("Not_Use_RewardedInterstitial_Ad");
        return;
    }
    // Requests arrive from several places, such as start-up, the reward path and a show that found
    // no ad. Only one that finds Idle goes on, so they result in a single load.
    if (rewardedInterstitialViewState != AdsViewState::Idle) return;
    if (m_hasRewardedInter) {
        Network().Destroy(AdFormat::RewardedInterstitial);
        m_hasRewardedInter = false;
    }
    LoadRewardedInterstitialAd();
}

void AdmobAdsManager::LoadRewardedInterstitialAd() {
    // Set before Load, so a notification delivered during that call is not overwritten by
    // IsLoading.
    rewardedInterstitialViewState = AdsViewState::IsLoading;
    Network().Load(AdFormat::RewardedInterstitial, rewardedInterstitialId);
}

void AdmobAdsManager::FailedToLoadRewardedIntersitial(const std::string& /*error*/) {
    rewardedInterstitialViewState = AdsViewState::Idle;
    // Runs any skip action still stored, so a caller waiting for an outcome gets one. No new load
    // is requested here.
    StartCoroutine(OnRewardedInterstitialSkippedEventDelayed(0.2f));
    // Tested before the count is raised: with 3 earlier failures counted, the present one, the
    // fourth, writes the line.
    if (rewardedInterFailedCount >= 3) engine::Log("admobRewardedInterFailedToloadThreeTimes");
    ++rewardedInterFailedCount;
}

// Stores the two actions and shows the ad. The third action is unused, because CountDown attaches
// its own handler to the claim button.
void AdmobAdsManager::ShowRewardedInterstitialAd(std::function<void()> RewardFuction,
                                                 std::function<void()> skipFunction,
                                                 std::function<void()> /*ClaimBtnFunction*/) {
    if (!AdsInternetAvailable()) return;
    // On this path neither action is stored or run; a load is requested 0.2 s later for the next
    // attempt.
    if (rewardedInterstitialViewState != AdsViewState::IsLoaded || !m_hasRewardedInter) {
        Invoke([this] { RequestAdmobRewardedInterstitial(); }, 0.2f);
        return;
    }
    onRewardedInterstitialCompleteAction() = nullptr;
    onRewardedInterstitialSkipAction() = nullptr;
    onRewardedInterstitialCompleteAction() = std::move(RewardFuction);
    onRewardedInterstitialSkipAction() = std::move(skipFunction);
    // Leaves IsLoaded before Show, so a second call cannot show the same ad or replace the stored
    // actions.
    rewardedInterstitialViewState = AdsViewState::IsShowing;
    Network().Show(AdFormat::RewardedInterstitial);
}

// Leaves the stored actions alone, so a reward earned here runs only an action that was stored
// earlier.
void AdmobAdsManager::ShowRewardedInterstitialAd() {
    if (!AdsInternetAvailable()) return;
    if (rewardedInterstitialViewState == AdsViewState::IsLoaded) {
        rewardedInterstitialViewState = AdsViewState::IsShowing;
        Network().Show(AdFormat::RewardedInterstitial);
    } else {
        LoadRewardedInterstitialAd();
    }
}

void AdmobAdsManager::UserEarnedRewardCallback() {
    // With no reward action stored, nothing is started, and the Hidden notification alone returns
    // the state to Idle.
    if (onRewardedInterstitialCompleteAction())
        StartCoroutine(OnRewardedInterstitialCompleteEventDelayed(0.1f));
}

engine::Routine AdmobAdsManager::OnRewardedInterstitialCompleteEventDelayed(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    // Checked again after the wait, because the skip path or an unload may have cleared the action
    // in the meantime.
    if (onRewardedInterstitialCompleteAction()) {
        // Cleared before it runs: the action may ask for the next ad.
        std::function<void()> action = std::move(onRewardedInterstitialCompleteAction());
        onRewardedInterstitialCompleteAction() = nullptr;
        onRewardedInterstitialSkipAction() = nullptr;
        action();
        SetShown(rewardedGrantedPanel, true);
    }
    // Idle is what lets the request made 0.5 s later pass its own guard and load the next ad.
    rewardedInterstitialViewState = AdsViewState::Idle;
    Invoke([this] { RequestAdmobRewardedInterstitial(); }, 0.5f);
    StartCoroutine(UnloadRewardedInterstitialAction(0.2f));
}

// The counterpart for an ad that was closed, failed to load or failed to display. It leaves the
// view state alone, since each caller has already set it.
engine::Routine AdmobAdsManager::OnRewardedInterstitialSkippedEventDelayed(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (onRewardedInterstitialSkipAction()) {
        // Moved out and both slots cleared before the call, so new actions stored by the skip
        // action are not wiped by these lines.
        std::function<void()> action = std::move(onRewardedInterstitialSkipAction());
        onRewardedInterstitialSkipAction() = nullptr;
        onRewardedInterstitialCompleteAction() = nullptr;
        action();
        SetShown(timerPanel, false);
    }
    StartCoroutine(UnloadRewardedInterstitialAction(0.2f));
}

// Drops leftover actions, which frees whatever they captured and keeps a later ad from running
// them.
engine::Routine AdmobAdsManager::UnloadRewardedInterstitialAction(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    onRewardedInterstitialCompleteAction() = nullptr;
    onRewardedInterstitialSkipAction() = nullptr;
}

void AdmobAdsManager::SendPaidEvent(const std::string& adUnitId, const engine::AdValue& adValue) {
    FirebaseAnalytics::AdmobPaidEvent(*this, adUnitId, adValue);
}

// --- countdown ---------------------------------------------------------------------------------

void AdmobAdsManager::startCountDown(std::function<void()> rewardFunction,
                                     std::function<void()> SkipFunction,
                                     std::function<void()> rewardBtnFunction) {
    StartCoroutine(CountDown(std::move(rewardFunction), std::move(SkipFunction),
                             std::move(rewardBtnFunction)));
}

void AdmobAdsManager::ShowRewardInterstitialWithTimer(std::function<void()> rewardFunction,
                                                      std::function<void()> SkipFunction,
                                                      std::function<void()> rewardBtnFunction) {
    startCountDown(std::move(rewardFunction), std::move(SkipFunction),
                   std::move(rewardBtnFunction));
}

// The actions are taken by value because the coroutine outlives the call that started it;
// references to the caller's objects would dangle after the first wait.
engine::Routine AdmobAdsManager::CountDown(std::function<void()> rewardFunction,
                                           std::function<void()> SkipFunction,
                                           std::function<void()> rewardBtnFunction) {
    // Clears the mark of an earlier skipped countdown, which would otherwise end this one without
    // an ad.
    isAdSkiped = false;
    if (engine::Text* t = timerTxt.Get()) t->text = "AD STARTING IN " + std::to_string(5);
    SetShown(timerPanel, true);
    if (engine::Button* skip = skipRewardedInterBtn.Get()) {
        // Without this, a press would also run the skip actions of earlier countdowns.
        skip->onClick.RemoveAllListeners();
        engine::Ref<AdmobAdsManager> self(this);
        skip->onClick.AddListener([self, SkipFunction] {
            if (AdmobAdsManager* m = self.Get()) m->SkipHandler(SkipFunction);
        });
    }
    // Written as 3, 2, 1 and 0 after 1, 2, 3 and 4 seconds; the loop ends when the counter reaches
    // -1, right after the 0.
    int counter = 3;
    // The first text reads 5 and the next 3: the panel stays up 4 s in all.
    do {
        co_await engine::WaitForSeconds(1);
        if (engine::Text* t = timerTxt.Get())
            t->text = "AD STARTING IN " + std::to_string(counter);
        --counter;
    } while (counter >= 0);
    // Pressing skip does not stop the loop. SkipHandler has already run the action and hidden the
    // panel, so the countdown simply ends here with no ad.
    if (isAdSkiped) co_return;
    if (engine::InternetReachability() != engine::NetworkReachability::NotReachable) {
        // Wired before the ad is shown, because the granted panel appears from the reward path,
        // after this routine has finished.
        if (engine::Button* claim = claimRewardBtn.Get()) {
            claim->onClick.RemoveAllListeners();
            engine::Ref<AdmobAdsManager> self(this);
            claim->onClick.AddListener([self, rewardBtnFunction] {
                if (AdmobAdsManager* m = self.Get()) m->ClaimHandler(rewardBtnFunction);
            });
        }
        ShowRewardedInterstitialAd(rewardFunction, SkipFunction, nullptr);
    } else {
        // Offline counts as a skip, so the caller still gets an outcome.
        SkipHandler(SkipFunction);
    }
    SetShown(timerPanel, false);
}

// Serves both the skip button and the offline end of the countdown. The flag is raised before the
// action runs, and a null action is allowed.
void AdmobAdsManager::SkipHandler(const std::function<void()>& SkipFunction) {
    isAdSkiped = true;
    if (SkipFunction) SkipFunction();
    SetShown(timerPanel, false);
}

void AdmobAdsManager::ClaimHandler(const std::function<void()>& rewardBtnFunction) {
    SetShown(rewardedGrantedPanel, false);
    if (rewardBtnFunction) rewardBtnFunction();
    // Stops a second press from claiming again. It comes last because rewardBtnFunction refers to
    // the copy held by the listener, which removal may destroy.
    if (engine::Button* claim = claimRewardBtn.Get()) claim->onClick.RemoveAllListeners();
}

// --- notifications -----------------------------------------------------------------------------

void AdmobAdsManager::OnBanner(const AdNotification& n) {
    switch (n.kind) {
        case Kind::Loaded:
            // A loaded banner counts as showing with no Show call; only one that was hidden goes
            // through ShowAdmobBanner.
            admobBannerViewState = AdsViewState::IsShowing;
            SetShown(simpleBanner, true);
            break;
        case Kind::LoadFailed:
            // Idle allows the next request to load again; nothing here retries by itself.
            admobBannerViewState = AdsViewState::Idle;
            SetShown(simpleBanner, false);
            break;
        case Kind::Displayed:
            admobBannerViewState = AdsViewState::IsShowing;
            break;
        case Kind::Hidden:
            admobBannerViewState = AdsViewState::Idle;
            SetShown(simpleBanner, false);
            break;
        case Kind::Paid:
            SendPaidEvent(bannerId, n.adValue);
            break;
        default:
            break;
    }
}

void AdmobAdsManager::OnAdaptive(const AdNotification& n) {
    switch (n.kind) {
        case Kind::Loaded:
            admobAdaptiveViewState = AdsViewState::IsShowing;
            KVT_AdsManager::HideBanner();
            // Carries out a hide asked for during loading. The state ends as IsLoaded, so the next
            // request shows the view without loading again.
            if (forceHideAdaptive) {
                admobAdaptiveViewState = AdsViewState::IsLoaded;
                Network().Hide(AdFormat::MRec);
            }
            break;
        case Kind::LoadFailed:
            admobAdaptiveViewState = AdsViewState::Idle;
            break;
        case Kind::Displayed:
            admobAdaptiveViewState = AdsViewState::IsShowing;
            // Repeated here because showing an already loaded view can bring Displayed with no new
            // Loaded before it.
            KVT_AdsManager::HideBanner();
            engine::Log("Adaptive Banner view full screen content opened.");
            break;
        case Kind::Hidden:
            admobAdaptiveViewState = AdsViewState::Idle;
            break;
        case Kind::Paid:
            SendPaidEvent(adaptiveId, n.adValue);
            break;
        default:
            break;
    }
}

void AdmobAdsManager::OnAppOpen(const AdNotification& n) {
    switch (n.kind) {
        case Kind::Loaded:
            engine::Log("App open ad loaded with response : " + n.message);
            admobOpenAppViewState = AdsViewState::IsLoaded;
            m_hasAppOpen = true;
            break;
        case Kind::LoadFailed:
            engine::Log("app open ad failed to load an ad with error : " + n.message);
            admobOpenAppViewState = AdsViewState::Idle;
            ++appOpenFailedCount;
            // Here the count is raised first, so failures 1 to 3 are silent and the fourth, with 4
            // > 3, writes the line.
            if (appOpenFailedCount > 3) engine::Log("admobAppOpenFailedToloadThreeTimes");
            break;
        case Kind::Paid:
            SendPaidEvent(openAppAdsId, n.adValue);
            break;
        case Kind::ImpressionRecorded:
            engine::Log("App open ad recorded an impression.");
            break;
        case Kind::Clicked:
            engine::Log("App open ad was clicked.");
            break;
        case Kind::Displayed:
            admobOpenAppViewState = AdsViewState::IsShowing;
            engine::Log("App open ad full screen content opened.");
            break;
        case Kind::Hidden:
            admobOpenAppViewState = AdsViewState::Idle;
            // A closed ad is spent, so no Destroy is needed before the next load.
            m_hasAppOpen = false;
            engine::Log("App open ad full screen content closed.");
            // The banner hidden for the ad returns and a new ad is loaded after 2 s, but only when
            // app-open on resume was switched on at start.
            if (useAppOpenOnResume) {
                Invoke([this] { LoadAppOpenAd(); }, 2);
                KVT_AdsManager::ShowBanner();
            }
            break;
        case Kind::DisplayFailed:
            // The ad is kept as loaded, so a later call can try to show it again.
            admobOpenAppViewState = AdsViewState::IsLoaded;
            engine::Log("App open ad failed to open full screen content with error : " +
                        n.message);
            break;
        default:
            break;
    }
}

void AdmobAdsManager::OnRewardedInterstitial(const AdNotification& n) {
    switch (n.kind) {
        case Kind::Loaded:
            // ShowRewardedInterstitialAd with actions requires both the flag and the state, so
            // they are set together.
            m_hasRewardedInter = true;
            rewardedInterstitialViewState = AdsViewState::IsLoaded;
            break;
        case Kind::LoadFailed:
            FailedToLoadRewardedIntersitial(n.message);
            break;
        case Kind::Displayed:
            rewardedInterstitialViewState = AdsViewState::IsShowing;
            m_hasRewardedInter = false;
            KVT_AdsManager::HideBanner();
            KVT_AdsManager::HideAdaptiveBanner();
            engine::Log("Rewarded interstitial ad full screen content opened.");
            break;
        case Kind::Hidden:
            rewardedInterstitialViewState = AdsViewState::Idle;
            // The skip waits 0.2 s and the reward 0.1 s. If both notifications arrive at time 0,
            // the reward runs at 0.1 and clears both actions, so the skip routine finds nothing at
            // 0.2.
            if (onRewardedInterstitialSkipAction())
                StartCoroutine(OnRewardedInterstitialSkippedEventDelayed(0.2f));
            KVT_AdsManager::ShowBanner();
            engine::Log("Rewarded interstitial ad full screen content closed.");
            break;
        case Kind::DisplayFailed:
            rewardedInterstitialViewState = AdsViewState::IsLoaded;
            // The caller gets its skip outcome although the ad stays loaded for another attempt.
            StartCoroutine(OnRewardedInterstitialSkippedEventDelayed(0.2f));
            break;
        case Kind::RewardEarned:
            UserEarnedRewardCallback();
            break;
        case Kind::Paid:
            SendPaidEvent(rewardedInterstitialId, n.adValue);
            break;
        default:
            break;
    }
}

namespace {
// Per engine, so two engines in one process register and hold their own.
struct AdmobStatics {
    // A Ref reads as null once its manager is destroyed, which lets Instance() look for another.
    engine::Ref<AdmobAdsManager> instance;
    std::function<void()> onComplete, onSkip;
};
AdmobStatics& Statics() { return engine::EngineLocal<AdmobStatics>(); }
}  // namespace

// These accessors return references into the current engine's storage, so assigning through them
// changes the stored value itself.
engine::Ref<AdmobAdsManager>& AdmobAdsManager::instance() { return Statics().instance; }
std::function<void()>& AdmobAdsManager::onRewardedInterstitialCompleteAction() {
    return Statics().onComplete;
}
std::function<void()>& AdmobAdsManager::onRewardedInterstitialSkipAction() {
    return Statics().onSkip;
}

}  // namespace game
