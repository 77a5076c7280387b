#pragma once
/// An ad network as the game sees it: initialise, load, show, hide and destroy per ad format,
/// and one stream of notifications per format. The game's two networks (the direct one and the
/// mediation one) each have one of these; a binding to a real network can replace the stand-in.
/// Main thread: every notification is delivered there, later, never inside the call that caused
/// it.

#include <functional>
#include <string>
#include <string_view>

#include "engine/services/ad_value.hpp"
#include "engine/services/max_ad_info.hpp"

namespace engine {

enum class AdFormat {
    Banner = 0,
    /// The 300 x 250 medium rectangle.
    MRec = 1,
    Interstitial = 2,
    Rewarded = 3,
    RewardedInterstitial = 4,
    AppOpen = 5,
};
inline constexpr int kAdFormatCount = 6;
/// "banner", "mrec", "interstitial", "rewarded", "rewarded_interstitial", "app_open".
std::string_view AdFormatName(AdFormat format);
/// The format text a network reports with an ad's data: "BANNER", "MREC", "INTER"...
std::string_view AdFormatLabel(AdFormat format);
/// Banners and medium rectangles live in a view that stays on screen; the rest cover it.
inline bool IsViewFormat(AdFormat format) {
    return format == AdFormat::Banner || format == AdFormat::MRec;
}

/// Where a view sits on the screen.
enum class AdPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};
std::string_view AdPositionName(AdPosition position);

enum class AdNotificationKind {
    Loaded,
    LoadFailed,
    /// A full-screen ad opened, or a view came on screen.
    Displayed,
    DisplayFailed,
    Clicked,
    ImpressionRecorded,
    /// A full-screen ad was closed.
    Hidden,
    /// The viewer earned the reward of a rewarded format.
    RewardEarned,
    /// A paid impression: `adValue` (micros) and `adInfo.Revenue` (dollars) say how much.
    Paid,
};
std::string_view AdNotificationKindName(AdNotificationKind kind);

struct AdNotification {
    AdNotificationKind kind = AdNotificationKind::Loaded;
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    /// The error of a failure, or the response description of a load.
    std::string message;
    /// Network, format text, placement and revenue in dollars, as the mediation network reports.
    MaxAdInfo adInfo;
    /// The paid value in micros, as the direct network reports.
    AdValue adValue;
};

class AdNetworkService {
  public:
    virtual ~AdNetworkService() = default;
    using Listener = std::function<void(const AdNotification&)>;
    using Done = std::function<void()>;

    /// The account key some networks need before they start.
    virtual void SetSdkKey(std::string key) = 0;
    /// Starts the network; `done` runs once it has started.
    virtual void Initialize(Done done) = 0;
    virtual bool IsInitialized() const = 0;
    /// Opens the network's test-mode debugger.
    virtual void OpenDebugger() = 0;

    /// The notifications of one format go to `listener` (replacing an earlier one; empty: none).
    virtual void SetListener(AdFormat format, Listener listener) = 0;

    /// Views (banner, medium rectangle): creates the view of `unitId` at `position`, shown or
    /// hidden; an existing view of the format is replaced. It shows an ad once loaded.
    virtual void CreateView(AdFormat format, std::string unitId, AdPosition position,
                            bool shown) = 0;
    virtual bool HasView(AdFormat format) const = 0;
    /// Asks for an ad: into the view for views, else one full-screen ad of `unitId` to hold.
    virtual void Load(AdFormat format, std::string unitId) = 0;
    /// An ad of the format is held and can be shown now.
    virtual bool IsReady(AdFormat format) const = 0;
    /// Views: shows the view. Full-screen formats: opens the held ad over the game.
    virtual void Show(AdFormat format) = 0;
    /// Views: hides the view (it keeps its ad).
    virtual void Hide(AdFormat format) = 0;
    /// Drops the view or the held ad of the format.
    virtual void Destroy(AdFormat format) = 0;
};

/// The game's two networks: the installed ones, else built-in stand-ins.
AdNetworkService& AdmobNetwork();
AdNetworkService& MaxNetwork();
/// Installs `service` (the caller keeps ownership); nullptr goes back to the built-in stand-in.
void SetAdmobNetwork(AdNetworkService* service);
void SetMaxNetwork(AdNetworkService* service);

}  // namespace engine
