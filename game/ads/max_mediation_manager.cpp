/*
 * Drives one ad network through a view state per format: requests move a state forward, network
 * notifications correct it, and show calls act on what it says. Start-up picks the identifiers,
 * waits for analytics and remote configuration, starts the network, registers listeners and then
 * staggers the first loads, so listeners are in place before those loads begin. Full-screen ads go
 * back to Idle when they close, which is what lets the delayed reload pass its guard. The
 * registered manager and the pending reward action live in per-engine storage, not in the object.
 */
#include "game/ads/max_mediation_manager.hpp"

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
    return engine::MaxNetwork();
}

// OnDestroy walks this list to clear listeners, so a format given to Listen must also appear here
// or its listener would outlive the manager.
constexpr AdFormat kMaxFormats[] = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                                    AdFormat::MRec, AdFormat::AppOpen};

}  // namespace

// --- registration and start-up -----------------------------------------------------------------

MaxMediationManager* MaxMediationManager::Instance() {
    // The scene search below runs only while nothing is registered. Without a current engine the
    // result is nullptr, tested before Engine::Current() is called.
    if (MaxMediationManager* m = instance().Get()) return m;
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::Engine& e = engine::Engine::Current();
    MaxMediationManager* found = e.FindObjectOfType<MaxMediationManager>();
    if (!found) return nullptr;
    instance() = found;
    e.DontDestroyOnLoad(found->Owner());
    return found;
}

void MaxMediationManager::Awake() {
    // A second manager removes itself and returns before it touches the lookup or begins start-up,
    // so the first keeps running undisturbed. The test against this matters because Instance() may
    // already have registered this very object before its Awake ran.
    if (MaxMediationManager* other = instance().Get(); other && other != this) {
        engine::Engine::Current().Destroy(this);
        return;
    }
    instance() = this;
    // The lookup calls Instance() each time it is run instead of capturing this, so it follows
    // whichever manager is registered at that moment.
    AdManagers::SetMaxLookup([]() -> MaxMediationManagerApi* { return Instance(); });
    StartCoroutine(StartUp());
}

void MaxMediationManager::OnDestroy() {
    // A duplicate destroyed from Awake also comes through here. Without this test it would clear
    // the listeners of the manager that stays.
    if (instance().Get() != this) return;
    for (AdFormat f : kMaxFormats) Network().SetListener(f, {});
}

// Copies the chosen set into the working identifiers that the load calls use, so it has to run
// before the first request. StartUp does this as its first step.
void MaxMediationManager::SetAdIds() {
    if (adType == AdsType::LiveAds) {
        BannerId = maxBannerId;
        InterstitialId = maxInterstitialId;
        RewardedId = rewardedVideoId;
        AppOpenId = appOpenId;
    } else {
        BannerId = testBannerId;
        InterstitialId = testInterstitialId;
        RewardedId = testRewardedId;
        AppOpenId = testAppOpenId;
        // The rectangle has no separate working identifier, so test mode overwrites the configured
        // one in place.
        mrecAdUnitId = testBannerId;
        Network().OpenDebugger();
    }
}

// The waits add up before the network starts: 2 s when analytics and remote configuration are both
// ready, 2 + 3 + 2 = 7 s when neither is.
engine::Routine MaxMediationManager::StartUp() {
    SetAdIds();
    co_await engine::WaitForSecondsRealtime(2);
    // The extra 3 s are spent only while the outcome is still open. Once analytics is initialized
    // or its resolution has failed, more waiting would change nothing.
    if (!FirebaseAnalytics::isInitialized() && !FirebaseAnalytics::resolutionFailed())
        co_await engine::WaitForSecondsRealtime(3);
    // InitializeAds and the request steps read remote switches, so the values are fetched first.
    // The wait is a fixed 2 s: start-up then continues whether or not the fetch has finished.
    if (RemoteConfigManager* rc = RemoteConfigManager::Instance().Get(); rc && !rc->isInitialized) {
        rc->LoadAndFetch();
        co_await engine::WaitForSecondsRealtime(2);
    }
    InitializeAds();
}

void MaxMediationManager::InitializeAds() {
    // The network is started once per process.
    if (isMaxSdkInitialized || m_initializing) return;
    // This return and the two below leave both start flags unset, so a later call, such as
    // RequestMaxAdsAfterInternet, can try again.
    if (!AdsInternetAvailable()) return;
    if (RemoteSwitch(AD_Placeholders::hideAllAds)) return;
    if (maxSdkKey.empty()) {
        engine::Log("MaxSDK_ID_Not_Found");
        return;
    }
    engine::Log("MaxSDK int");
    // Covers the gap between this call and the callback, when isMaxSdkInitialized is still false
    // and a second call would otherwise start the network again.
    m_initializing = true;
    // The callback arrives later, when this manager may be gone. It therefore holds a Ref and does
    // nothing if that yields null, where a captured this could dangle.
    engine::Ref<MaxMediationManager> self(this);
    Network().SetSdkKey(maxSdkKey);
    Network().Initialize([self] {
        MaxMediationManager* m = self.Get();
        if (!m) return;
        m->m_initializing = false;
        engine::Log("MaxSDK Initialized");
        m->StartCoroutine(m->RequestRoutine());
        m->isMaxSdkInitialized = true;
        if (m->adType == AdsType::TestAds) Network().OpenDebugger();
    });
}

// Binds a member function as the listener of one format. The Ref is resolved at each notification,
// so one that arrives after the manager is gone is dropped.
void MaxMediationManager::Listen(AdFormat format,
                                 void (MaxMediationManager::*handler)(const AdNotification&)) {
    engine::Ref<MaxMediationManager> self(this);
    Network().SetListener(format, [self, handler](const AdNotification& n) {
        if (MaxMediationManager* m = self.Get()) (m->*handler)(n);
    });
}

// Registers the listeners, then spreads the first loads out in real time: app-open at 0 s,
// interstitial at 0.2 s, rewarded video at 0.8 s and the rectangle at 1.4 s.
engine::Routine MaxMediationManager::RequestRoutine() {
    if (useBannerAd) {
        // The handler is attached only when the remote switches give the banner to this network.
        // Otherwise no banner notification reaches this manager and BannerViewState changes only
        // through direct calls.
        if (RemoteSwitch(AD_Placeholders::canShowBanner) &&
            !RemoteSwitch(AD_Placeholders::useAdomobBanner))
            Listen(AdFormat::Banner, &MaxMediationManager::OnBanner);
    } else {
        engine::Log("Not_Use_Banner_Ad");
    }
    if (useInterstitialAd) {
        Listen(AdFormat::Interstitial, &MaxMediationManager::OnInterstitial);
        // Read once here: a cap time fetched later applies from the next run.
        if (const RemoteConfigManager* rc = RemoteConfigManager::Instance().Get())
            CappingTime = rc->GetRemoteConfigIntegerValue(AD_Placeholders::interstitialCapTime);
    } else {
        engine::Log("Not_Use_Interstitial_Ad");
    }
    if (useRewardedVideoAd) Listen(AdFormat::Rewarded, &MaxMediationManager::OnRewarded);
    else engine::Log("Not_Use_RewardedVideo_Ad");
    if (useAdaptiveAd) Listen(AdFormat::MRec, &MaxMediationManager::OnMRec);
    else engine::Log("Not_Use_Adaptive_Ad");
    if (useAppOpenAd) {
        if (RemoteSwitch(AD_Placeholders::canShowAppOpen) &&
            !RemoteSwitch(AD_Placeholders::useAdmobAppOpen))
            Listen(AdFormat::AppOpen, &MaxMediationManager::OnAppOpen);
    } else {
        engine::Log("Not_Use_AppOpen_Ad");
    }

    // Must stay below the Listen calls: a result reported with no listener attached would leave
    // the view state unchanged, and the ad would never count as loaded.
    LoadMaxAppOpen();
    co_await engine::WaitForSecondsRealtime(0.2f);
    RequestInterstitial();
    co_await engine::WaitForSecondsRealtime(0.6f);
    RequestRewardedVideo();
    co_await engine::WaitForSecondsRealtime(0.6f);
    LoadMRecAd();
    // The instance is tested first so that the flag stays false without remote configuration,
    // whatever the switches would report. OnAppOpen reads this flag to decide whether to load
    // another ad after one closes.
    if (RemoteConfigManager::Instance() && RemoteSwitch(AD_Placeholders::canShowAppOpenOnResume) &&
        RemoteSwitch(AD_Placeholders::canShowAppOpen) &&
        !RemoteSwitch(AD_Placeholders::useAdmobAppOpen))
        useAppOpenOnResume = true;
}

// The backdrop is optional: with none assigned, the call does nothing.
void MaxMediationManager::SetBackdrop(bool shown) {
    if (engine::SceneObject* o = simpleBannerBG.Get()) o->SetActive(shown);
}

void MaxMediationManager::PaidEvent(const AdNotification& n) {
    FirebaseAnalytics::FireBasePaidEvent(*this, n.adUnitId, n.adInfo);
}

// --- banner ------------------------------------------------------------------------------------

void MaxMediationManager::RequestAndShowBanner() {
    if (!AdsInternetAvailable()) return;
    if (BannerId.empty()) {
        engine::Log("Max_Banner_Id_Not_Found");
        return;
    }
    if (!useBannerAd) {
        engine::Log("Not_Use_Banner_Ad");
        return;
    }
    // Only Idle needs a new view. IsLoaded means the view exists but was hidden by HideBanner, so
    // showing it is enough; in the last two states the request is already being served.
    switch (BannerViewState) {
        case AdViewState::Idle:
            engine::Log(std::string("MaxBanner after return") + AdsViewStateName(BannerViewState));
            // Short-lived: ShowBanner moves the state on to IsShowing within this same call,
            // before the network has reported a result.
            BannerViewState = AdViewState::IsLoading;
            LoadBannerAd();
            ShowBanner();
            break;
        case AdViewState::IsLoaded:
            ShowBanner();
            break;
        case AdViewState::IsLoading:
        case AdViewState::IsShowing:
            break;
    }
}

void MaxMediationManager::LoadBannerAd() {
    // The network loads a banner as soon as it is created.
    Network().CreateView(AdFormat::Banner, BannerId, bannerPos, false);
    Network().Load(AdFormat::Banner, BannerId);
    engine::Log("LoadMaxBanner");
}

// Marks the banner as showing without waiting for an ad to arrive. If the load then fails,
// OnBanner sets the state back to Idle and removes the backdrop.
void MaxMediationManager::ShowBanner() {
    BannerViewState = AdViewState::IsShowing;
    Network().Show(AdFormat::Banner);
    SetBackdrop(true);
    engine::Log("MaxBannerShowing");
}

void MaxMediationManager::HideBanner() {
    SetBackdrop(false);
    engine::Log(std::string("MaxHideCall") + AdsViewStateName(BannerViewState));
    // Idle must stay Idle. Turning it into IsLoaded would make the next request show a view that
    // was never created or whose load failed, instead of creating one.
    if (BannerViewState != AdViewState::Idle) {
        BannerViewState = AdViewState::IsLoaded;
        Network().Hide(AdFormat::Banner);
    }
}

// --- interstitial ------------------------------------------------------------------------------

void MaxMediationManager::RequestInterstitial() {
    if (!AdsInternetAvailable()) return;
    if (InterstitialId.empty()) {
        engine::Log("Max_Interstitial_Id_Not_Found");
        return;
    }
    if (!useInterstitialAd) {
        engine::Log("Not_Use_Interstitial_Ad");
        return;
    }
    engine::Log("MaxSDK intercall");
    // Forces the state that LoadInterstitial insists on, so this request is not turned away by an
    // earlier state. RequestRoutine calls it once the network has started.
    InterstitialViewState = AdViewState::Idle;
    LoadInterstitial();
}

void MaxMediationManager::LoadInterstitial() {
    if (!AdsInternetAvailable()) return;
    if (InterstitialViewState != AdViewState::Idle) return;
    Network().Load(AdFormat::Interstitial, InterstitialId);
}

bool MaxMediationManager::IsInterstitialLoaded() {
    // Asking is also what restarts loading after a failure, since OnInterstitial schedules no
    // retry then. This call still answers false; a later one can answer true once the ad has
    // arrived.
    if (InterstitialViewState == AdViewState::Idle) Invoke([this] { LoadInterstitial(); }, 0.3f);
    // Three conditions have to hold: the network has an ad, the cap time is over, and the last
    // notification left the state at IsLoaded.
    return Network().IsReady(AdFormat::Interstitial) && isInterstitialShow &&
           InterstitialViewState == AdViewState::IsLoaded;
}

void MaxMediationManager::ShowInterstitialAd() {
    if (!isInterstitialShow) return;
    if (InterstitialViewState == AdViewState::Idle) {
        // Nothing is shown by this call. The load it schedules serves a later one.
        Invoke([this] { LoadInterstitial(); }, 0.2f);
    } else if (InterstitialViewState == AdViewState::IsLoaded) {
        InterstitialViewState = AdViewState::IsShowing;
        if (Network().IsReady(AdFormat::Interstitial)) Network().Show(AdFormat::Interstitial);
    }
}

// With CappingTime at 30, an interstitial closed at 100 s blocks the next until about 130 s of
// real time, even if the game is paused in between.
engine::Routine MaxMediationManager::StartCappingTime() {
    isInterstitialShow = false;
    co_await engine::WaitForSecondsRealtime(static_cast<float>(CappingTime));
    isInterstitialShow = true;
}

// --- rewarded video ----------------------------------------------------------------------------

void MaxMediationManager::RequestRewardedVideo() {
    if (!AdsInternetAvailable()) return;
    if (rewardedVideoId.empty()) {
        engine::Log("Max_RewardedVideo_Id_Not_Found");
        return;
    }
    if (!useRewardedVideoAd) {
        engine::Log("Not_Use_RewardedVideo_Ad");
        return;
    }
    // Loads only from Idle, so a video that is ready or on screen is not requested again.
    if (RewardedViewState == AdViewState::Idle) LoadRewardedAd();
}

void MaxMediationManager::LoadRewardedAd() {
    if (!AdsInternetAvailable()) return;
    // Without remote configuration no rewarded video is loaded at all. The switches are read again
    // at each load, so a change takes effect from the next one.
    if (!RemoteConfigManager::Instance() || !RemoteSwitch(AD_Placeholders::canShowRewarded) ||
        RemoteSwitch(AD_Placeholders::hideAllAds) || RewardedViewState != AdViewState::Idle)
        return;
    Network().Load(AdFormat::Rewarded, RewardedId);
    engine::Log("LoadMaxVideo");
}

bool MaxMediationManager::IsRewardedVideoAvailable() {
    return RewardedViewState == AdViewState::IsLoaded && Network().IsReady(AdFormat::Rewarded);
}

void MaxMediationManager::ShowRewardedVideo(std::function<void()> rewardedFuction) {
    // Offline, the call returns before storing the action, so the one passed in is dropped and
    // never runs.
    if (!AdsInternetAvailable()) return;
    // Stored before showing because the reward is reported later, through OnRewarded, which has no
    // other way to reach the caller's action.
    onRewardedVideoAdsCompleteAction() = std::move(rewardedFuction);
    ShowRewarded();
}

void MaxMediationManager::ShowRewarded() {
    if (IsRewardedVideoAvailable()) Network().Show(AdFormat::Rewarded);
    else Invoke([this] { LoadRewardedAd(); }, 0.3f);
}

engine::Routine MaxMediationManager::DelayRewardOnComplete() {
    co_await engine::WaitForSecondsRealtime(0.2f);
    // Tested after the wait, not before, because the action may have been cleared meanwhile. A
    // second reward notification finds it empty and grants nothing.
    if (onRewardedVideoAdsCompleteAction()) {
        // Cleared before it runs, so it runs once even if it asks for another video.
        std::function<void()> action = std::move(onRewardedVideoAdsCompleteAction());
        // A moved-from std::function is left in an unspecified state, so only this assignment
        // guarantees that the next test sees it as empty.
        onRewardedVideoAdsCompleteAction() = nullptr;
        action();
    }
}

// Used when a video fails to display: the action is discarded so that the reward of some later
// video cannot run it.
engine::Routine MaxMediationManager::DelayUnloadCompleteAction() {
    co_await engine::WaitForSecondsRealtime(0.5f);
    onRewardedVideoAdsCompleteAction() = nullptr;
}

// --- MREC --------------------------------------------------------------------------------------

void MaxMediationManager::RequestMRecAds() {
    if (!AdsInternetAvailable()) return;
    if (mrecAdUnitId.empty()) {
        engine::Log("Max_MRecAdUnit_Id_Not_Found");
        return;
    }
    if (!useAdaptiveAd) {
        engine::Log("Not_Use_Adaptive_Ad");
        return;
    }
    if (MRecViewState == AdViewState::Idle) LoadMRecAd();
}

void MaxMediationManager::LoadMRecAd() {
    if (!useAdaptiveAd) {
        engine::Log("Not_Use_Adaptive_Ad");
        return;
    }
    // Set before the load so that a HideMRec call made while it is pending takes its IsLoading
    // branch and is remembered.
    MRecViewState = AdViewState::IsLoading;
    // Created hidden: nothing in the game asks for the rectangle, so it waits for ShowMRec.
    Network().CreateView(AdFormat::MRec, mrecAdUnitId, mRecPos, false);
    engine::Log("LoadMerc");
    Network().Load(AdFormat::MRec, mrecAdUnitId);
}

void MaxMediationManager::ShowMRec() {
    KVT_AdsManager::HideBanner();
    // Cancels a hide remembered from an earlier load. Left set, it would make OnMRec hide the
    // rectangle again at its next Loaded notification.
    forceHideAdp = false;
    if (MRecViewState == AdViewState::Idle) {
        // From Idle this only starts a load. The rectangle is created hidden, so another ShowMRec
        // call is needed after it has loaded.
        RequestMRecAds();
    } else if (MRecViewState == AdViewState::IsLoaded) {
        MRecViewState = AdViewState::IsShowing;
        Network().Show(AdFormat::MRec);
        engine::Log("MaxAdaptiveShowing");
    }
}

void MaxMediationManager::HideMRec() {
    engine::Log(std::string("MaxHideAdaptive") + AdsViewStateName(MRecViewState));
    if (MRecViewState == AdViewState::IsLoaded || MRecViewState == AdViewState::IsShowing) {
        // The hidden rectangle counts as loaded, so the next ShowMRec can display it without
        // another request.
        MRecViewState = AdViewState::IsLoaded;
        Network().Hide(AdFormat::MRec);
    } else if (MRecViewState == AdViewState::IsLoading) {
        // There is nothing to hide yet, so the wish is kept until the Loaded notification arrives.
        forceHideAdp = true;
    }
}

// --- app-open ad -------------------------------------------------------------------------------

void MaxMediationManager::LoadMaxAppOpen() {
    if (!AdsInternetAvailable()) return;
    if (appOpenId.empty()) {
        engine::Log("Max_AppOpen_Id_Not_Found");
        return;
    }
    if (!useAppOpenAd) {
        engine::Log("Not_Use_AppOpen_Ad");
        return;
    }
    // The remote switches are checked here at the first load. LoadAppOpenAD, used for reloads,
    // checks only the view state.
    if (AppOpenViewState != AdViewState::Idle || !RemoteSwitch(AD_Placeholders::canShowAppOpen) ||
        RemoteSwitch(AD_Placeholders::useAdmobAppOpen) || RemoteSwitch(AD_Placeholders::hideAllAds))
        return;
    appOpenFlagMax = true;
    Network().Load(AdFormat::AppOpen, AppOpenId);
    engine::Log("LoadMaxAPPOpn");
    // Keeps LoadAppOpenAD from sending a second request while this one is pending, since that
    // method accepts only Idle.
    AppOpenViewState = AdViewState::IsLoading;
}

void MaxMediationManager::LoadAppOpenAD() {
    if (AppOpenViewState != AdViewState::Idle) return;
    Network().Load(AdFormat::AppOpen, AppOpenId);
    engine::Log("LoadMaxApppOpen");
}

void MaxMediationManager::ShowAppOpenAdIfReady() {
    // Goes by the network's own readiness, not AppOpenViewState. When no ad is ready, the delayed
    // load prepares one for a later call and this call shows nothing.
    if (!Network().IsReady(AdFormat::AppOpen)) {
        Invoke([this] { LoadAppOpenAD(); }, 0.2f);
        return;
    }
    Network().Show(AdFormat::AppOpen);
    engine::Log("MaxAppOpenShowing");
}

bool MaxMediationManager::IsMaxAppopenReady() {
    return Network().IsReady(AdFormat::AppOpen);
}

// --- notifications -----------------------------------------------------------------------------

void MaxMediationManager::OnBanner(const AdNotification& n) {
    switch (n.kind) {
        case Kind::Loaded:
            BannerViewState = AdViewState::IsShowing;
            SetBackdrop(true);
            break;
        case Kind::LoadFailed:
            // Back to Idle so that the next RequestAndShowBanner creates and loads the view afresh
            // instead of treating it as present.
            BannerViewState = AdViewState::Idle;
            SetBackdrop(false);
            break;
        case Kind::Clicked:
            BannerViewState = AdViewState::IsShowing;
            break;
        case Kind::Paid:
            PaidEvent(n);
            break;
        default:
            break;
    }
}

void MaxMediationManager::OnInterstitial(const AdNotification& n) {
    switch (n.kind) {
        case Kind::Loaded:
            InterstitialViewState = AdViewState::IsLoaded;
            break;
        case Kind::LoadFailed:
            InterstitialViewState = AdViewState::Idle;
            break;
        case Kind::Displayed:
            InterstitialViewState = AdViewState::IsShowing;
            // Takes the banner away while the interstitial covers the screen. The Hidden case
            // below decides what replaces it.
            KVT_AdsManager::HideBanner();
            break;
        case Kind::DisplayFailed:
            InterstitialViewState = AdViewState::IsLoaded;
            break;
        case Kind::Clicked:
            InterstitialViewState = AdViewState::IsShowing;
            break;
        case Kind::Paid:
            PaidEvent(n);
            break;
        case Kind::Hidden:
            // Has to come before the delayed load at the end of this case, because
            // LoadInterstitial returns unless the state is Idle.
            InterstitialViewState = AdViewState::Idle;
            // The adaptive branch is taken only when ShowAdaptiveAfterInter is true and
            // forceStopAdaptive is false. The other three combinations ask for the normal banner.
            if (!KVT_AdsManager::ShowAdaptiveAfterInter() || KVT_AdsManager::forceStopAdaptive())
                KVT_AdsManager::ShowBanner();
            else
                KVT_AdsManager::ShowAdaptiveBanner();
            // The cap is counted from closing, so the time spent watching the ad does not use it
            // up.
            StartCoroutine(StartCappingTime());
            // Loading ignores the cap time, so the next interstitial can already be waiting when
            // the cap ends.
            Invoke([this] { LoadInterstitial(); }, 0.2f);
            break;
        default:
            break;
    }
}

void MaxMediationManager::OnRewarded(const AdNotification& n) {
    switch (n.kind) {
        case Kind::Loaded:
            RewardedViewState = AdViewState::IsLoaded;
            break;
        case Kind::LoadFailed:
            RewardedViewState = AdViewState::Idle;
            ++rewardedVideoFailedCount;
            if (rewardedVideoFailedCount >= 4) engine::Log("MaxRewardedAdLoadedFailedThreeTimes");
            break;
        case Kind::Displayed:
            RewardedViewState = AdViewState::IsShowing;
            KVT_AdsManager::HideBanner();
            break;
        case Kind::DisplayFailed:
            RewardedViewState = AdViewState::IsLoaded;
            StartCoroutine(DelayUnloadCompleteAction());
            break;
        case Kind::Clicked:
            RewardedViewState = AdViewState::IsShowing;
            break;
        case Kind::RewardEarned:
            // The reward hangs on this notification alone, not on Hidden, so closing the video
            // early without earning it runs no action.
            StartCoroutine(DelayRewardOnComplete());
            break;
        case Kind::Hidden:
            // Idle opens the guard in LoadRewardedAd, which the call scheduled below reaches 1 s
            // later to fetch the next video.
            RewardedViewState = AdViewState::Idle;
            KVT_AdsManager::ShowBanner();
            Invoke([this] { LoadRewardedAd(); }, 1);
            break;
        case Kind::Paid:
            PaidEvent(n);
            break;
        default:
            break;
    }
}

void MaxMediationManager::OnMRec(const AdNotification& n) {
    switch (n.kind) {
        case Kind::Loaded:
            MRecViewState = AdViewState::IsLoaded;
            // Carries out a hide that was asked for during loading. The state stays IsLoaded, so
            // ShowMRec can still display the rectangle, and the flag holds until ShowMRec clears
            // it.
            if (forceHideAdp) {
                Network().Hide(AdFormat::MRec);
                engine::Log("forceHideAdp_OnMRecAdLoadedEvent");
            }
            break;
        case Kind::LoadFailed:
            MRecViewState = AdViewState::Idle;
            break;
        case Kind::Clicked:
            MRecViewState = AdViewState::IsShowing;
            break;
        case Kind::Paid:
            PaidEvent(n);
            break;
        default:
            break;
    }
}

void MaxMediationManager::OnAppOpen(const AdNotification& n) {
    switch (n.kind) {
        case Kind::Loaded:
            AppOpenViewState = AdViewState::IsLoaded;
            engine::Log("MaxAppOpenLoaded");
            break;
        case Kind::LoadFailed:
            // No retry is scheduled here. The next ShowAppOpenAdIfReady that finds no ad ready
            // starts one.
            AppOpenViewState = AdViewState::Idle;
            engine::Log("MaxAppOpenLoadFailed");
            engine::Log("MaxAppOpenLoadFailed");
            ++appOpenFailedCount;
            if (appOpenFailedCount >= 4) engine::Log("MaxAppOpenLoadedFailedThreeTimes");
            break;
        case Kind::Displayed:
        case Kind::Clicked:
            AppOpenViewState = AdViewState::IsShowing;
            break;
        case Kind::DisplayFailed:
            AppOpenViewState = AdViewState::IsLoaded;
            break;
        case Kind::Hidden:
            AppOpenViewState = AdViewState::Idle;
            // Without the resume feature no further ad is loaded on closing, and this handler does
            // not ask for the banner either.
            if (useAppOpenOnResume) {
                Invoke([this] { LoadAppOpenAD(); }, 2);
                KVT_AdsManager::ShowBanner();
            }
            break;
        case Kind::Paid:
            PaidEvent(n);
            break;
        default:
            break;
    }
}

namespace {
// Per engine, so two engines in one process register and hold their own.
struct MaxStatics {
    engine::Ref<MaxMediationManager> instance;
    std::function<void()> onRewardedComplete;
};
MaxStatics& Statics() { return engine::EngineLocal<MaxStatics>(); }
}  // namespace

// Returned by reference because Awake and Instance() register the manager by assigning through it.
engine::Ref<MaxMediationManager>& MaxMediationManager::instance() { return Statics().instance; }
std::function<void()>& MaxMediationManager::onRewardedVideoAdsCompleteAction() {
    return Statics().onRewardedComplete;
}

}  // namespace game
