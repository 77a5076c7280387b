#include "game/ads/test_ad_overlay.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/enum_names.hpp"
#include "engine/services/stand_in_ad_network.hpp"

namespace game {
namespace {

using engine::AdFormat;
using engine::AdPosition;
using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

// Canvas units of the 1080 x 1920 layout: a phone banner (320 x 50 points) and medium rectangle
// (300 x 250 points) at the density a 1080-pixel-wide phone has.
constexpr Vec2 kBannerSize{840, 131};
// Both sizes are points times 2.625: 320 x 50 gives 840 x 131.25 and 300 x 250 gives 787.5 x
// 656.25, rounded to whole units.
constexpr Vec2 kMrecSize{788, 656};
constexpr Color kBannerColour{0.16f, 0.42f, 0.78f, 1};
constexpr Color kMrecColour{0.46f, 0.22f, 0.66f, 1};
constexpr Color kInk{1, 1, 1, 1};
constexpr Color kMarkColour{1, 0.85f, 0.1f, 1};

// The pivot equals the anchor, so pos is the inset of the box's own matching point from the
// parent's. With anchor {1, 1} and pos {-30, -30}, the top right corner lies 30 units in from the
// parent's top right corner.
RectTransform* Box(const char* name, SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->pivot = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return rt;
}

RectTransform* Centred(const char* name, SceneObject* parent, Vec2 pos, Vec2 size) {
    return Box(name, parent, {0.5f, 0.5f}, pos, size);
}

RectTransform* Filling(const char* name, SceneObject* parent) {
    RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsets({0, 0}, {0, 0});
    return rt;
}

// With blocks set, the image takes the presses that land on it; decoration passes false so that
// presses go to what lies behind.
engine::Image* Fill(RectTransform* rt, Color colour, bool blocks = true) {
    auto* image = rt->Owner()->AddComponent<engine::Image>();
    image->color = colour;
    image->raycastTarget = blocks;
    return image;
}

// Text never takes presses, so one on a caption reaches the button face below it.
engine::Text* Label(RectTransform* rt, float size, Color colour = kInk,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto* text = rt->Owner()->AddComponent<engine::Text>();
    text->font = "Bold";
    text->fontSize = size;
    text->color = colour;
    text->alignment = alignment;
    text->raycastTarget = false;
    return text;
}

// The face must take presses, hence Fill's default; the caption is a child stretched over it.
// labelOut serves a caller that changes the caption later.
engine::Button* Press(RectTransform* rt, Color colour, const char* caption, float size,
                      engine::Text** labelOut = nullptr) {
    engine::Image* face = Fill(rt, colour);
    auto* button = rt->Owner()->AddComponent<engine::Button>();
    button->targetGraphic = face;
    engine::Text* label = Label(Filling("label", rt->Owner()), size);
    label->text = caption;
    if (labelOut) *labelOut = label;
    return button;
}

// x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top. A value
// outside the cases falls to the top centre.
Vec2 Anchor(AdPosition p) {
    switch (p) {
        case AdPosition::TopLeft: return {0, 1};
        case AdPosition::TopCenter: return {0.5f, 1};
        case AdPosition::TopRight: return {1, 1};
        case AdPosition::Centered: return {0.5f, 0.5f};
        case AdPosition::CenterLeft: return {0, 0.5f};
        case AdPosition::CenterRight: return {1, 0.5f};
        case AdPosition::BottomLeft: return {0, 0};
        case AdPosition::BottomCenter: return {0.5f, 0};
        case AdPosition::BottomRight: return {1, 0};
    }
    return {0.5f, 1};
}

/// The network whose full-screen ad is open, if any.
engine::StandInAdNetwork* OpenNetwork() {
    // Max is asked first, so its ad wins if both networks have one open. Drawing and both buttons
    // go through here, so a press acts on the network whose ad is drawn.
    for (engine::StandInAdNetwork* n : {engine::MaxStandIn(), engine::AdmobStandIn()})
        if (n && n->ScreenAd()) return n;
    return nullptr;
}

constexpr auto kFormatTitles =
    engine::MakeEnumNames<AdFormat>({{AdFormat::Interstitial, "Interstitial"},
                                     {AdFormat::Rewarded, "Rewarded video"},
                                     {AdFormat::RewardedInterstitial, "Rewarded interstitial"},
                                     {AdFormat::AppOpen, "App-open ad"},
                                     {AdFormat::Banner, "Banner"},
                                     {AdFormat::MRec, "Medium rectangle"}},
                                    "");

static_assert(kFormatTitles.Covers(AdFormat::AppOpen), "every format needs its title");

const char* FormatTitle(AdFormat f) {
    return kFormatTitles.Name(f).data();
}

}  // namespace

TestAdOverlay::View TestAdOverlay::MakeView(const char* name, Vec2 size, Color colour) {
    // The position is provisional: SyncView sets anchor and pivot afresh before the view is shown.
    RectTransform* rt = Box(name, Owner(), {0.5f, 1}, {0, 0}, size);
    Fill(rt, colour);
    RectTransform* mark = Box("testAdMark", rt->Owner(), {0, 1}, {10, -8}, {200, 52});
    Fill(mark, kMarkColour, false);
    Label(Filling("text", mark->Owner()), 34, Color{0.1f, 0.1f, 0.1f, 1})->text = "Test ad";
    engine::Text* label = Label(Filling("viewLabel", rt->Owner()), 40);
    rt->Owner()->SetActive(false);
    return View{rt, label};
}

void TestAdOverlay::Build() {
    // A second run would add duplicate panels and point the members at the new ones.
    if (m_built) return;
    m_built = true;
    SceneObject* root = Owner();
    m_admobBanner = MakeView("admobBanner", kBannerSize, kBannerColour);
    m_maxBanner = MakeView("maxBanner", kBannerSize, kBannerColour);
    m_admobMrec = MakeView("admobMrec", kMrecSize, kMrecColour);
    m_maxMrec = MakeView("maxMrec", kMrecSize, kMrecColour);

    // The game's countdown before a rewarded interstitial, and its reward-granted panel.
    RectTransform* timer = Filling("timerPanel", root);
    Fill(timer, Color{0, 0, 0, 0.7f});
    RectTransform* timerCard = Centred("card", timer->Owner(), {0, 0}, {820, 560});
    Fill(timerCard, Color{0.98f, 0.93f, 0.82f, 1});
    timerTxt = Label(Centred("timerTxt", timerCard->Owner(), {0, 110}, {760, 160}), 64,
                     Color{0.35f, 0.2f, 0.1f, 1});
    skipRewardedInterBtn = Press(Centred("skipRewardedInterBtn", timerCard->Owner(), {0, -140},
                                         {420, 140}),
                                 Color{0.85f, 0.3f, 0.2f, 1}, "Skip", 60);
    // LateUpdate never touches this panel; it stays hidden until a holder of timerPanel activates
    // it.
    timerPanel = timer->Owner();
    timer->Owner()->SetActive(false);

    RectTransform* granted = Filling("rewardedGrantedPanel", root);
    Fill(granted, Color{0, 0, 0, 0.7f});
    RectTransform* grantedCard = Centred("card", granted->Owner(), {0, 0}, {820, 560});
    Fill(grantedCard, Color{0.98f, 0.93f, 0.82f, 1});
    Label(Centred("message", grantedCard->Owner(), {0, 110}, {760, 160}), 64,
          Color{0.35f, 0.2f, 0.1f, 1})
        ->text = "Reward granted!";
    claimRewardBtn = Press(Centred("claimRewardBtn", grantedCard->Owner(), {0, -140}, {420, 140}),
                           Color{0.2f, 0.65f, 0.3f, 1}, "Claim", 60);
    rewardedGrantedPanel = granted->Owner();
    granted->Owner()->SetActive(false);

    // The open full-screen ad: it covers the game and takes every press.
    RectTransform* screen = Filling("fullScreenAd", root);
    m_background = Fill(screen, Color{0.1f, 0.12f, 0.2f, 1});
    RectTransform* card = Centred("card", screen->Owner(), {0, 120}, {900, 900});
    Fill(card, Color{0.2f, 0.45f, 0.75f, 1}, false);
    m_card = card->Owner();
    RectTransform* mark = Centred("testAdMark", screen->Owner(), {0, 760}, {420, 110});
    Fill(mark, kMarkColour, false);
    Label(Filling("text", mark->Owner()), 66, Color{0.1f, 0.1f, 0.1f, 1})->text = "Test ad";
    m_title = Label(Centred("adTitle", card->Owner(), {0, 260}, {860, 120}), 72);
    m_format = Label(Centred("adFormat", card->Owner(), {0, 80}, {860, 170}), 42);
    m_detail = Label(Centred("adDetail", card->Owner(), {0, -120}, {860, 240}), 44);
    RectTransform* bar = Centred("adProgressBar", screen->Owner(), {0, -560}, {860, 60});
    Fill(bar, Color{0.3f, 0.3f, 0.35f, 1}, false);
    RectTransform* fill = Filling("adProgress", bar->Owner());
    m_progress = Fill(fill, Color{1, 0.8f, 0.15f, 1}, false);
    // The filled type lets SetFillAmount uncover the bar horizontally by the ad's progress.
    m_progress->type = engine::ImageType::Filled;
    m_progress->fillMethod = engine::FillMethod::Horizontal;
    m_progressBar = bar->Owner();
    // SyncScreen renames this caption, so its label is kept; the dark ink is for the light button
    // face.
    engine::Text* closeLabel = nullptr;
    engine::Button* close =
        Press(Box("adCloseBtn", screen->Owner(), {1, 1}, {-30, -30}, {330, 130}),
              Color{0.9f, 0.9f, 0.9f, 1}, "Close", 48, &closeLabel);
    closeLabel->color = Color{0.1f, 0.1f, 0.1f, 1};
    m_closeLabel = closeLabel;
    // The network is looked up at the press, not captured, because either may own the open ad and
    // it may already be gone.
    close->onClick.AddSceneListener([] {
        if (engine::StandInAdNetwork* n = OpenNetwork()) n->PressClose();
    });
    m_closeButton = close->Owner();
    engine::Button* leave = Press(Box("adLeaveBtn", screen->Owner(), {0, 1}, {30, -30}, {300, 110}),
                                  Color{0.35f, 0.35f, 0.4f, 1}, "Leave ad", 44);
    // Leaving a video early forfeits its reward, as on a phone's back key.
    leave->onClick.AddSceneListener([] {
        if (engine::StandInAdNetwork* n = OpenNetwork()) n->Skip();
    });
    m_leaveButton = leave->Owner();
    m_fullScreen = screen->Owner();
    screen->Owner()->SetActive(false);
}

// Mirrors one network's banner or rectangle into its view. A missing network counts as nothing
// shown, so the view is hidden.
void TestAdOverlay::SyncView(View& view, engine::StandInAdNetwork* network, bool mrec) {
    RectTransform* rt = view.rect.Get();
    if (!rt) return;
    const auto shown = network ? network->ScreenView(mrec ? AdFormat::MRec : AdFormat::Banner)
                               : std::nullopt;
    if (!shown) {
        rt->Owner()->SetActive(false);
        return;
    }
    const Vec2 anchor = Anchor(shown->position);
    rt->SetAnchors(anchor, anchor);
    rt->pivot = anchor;
    // With anchor and pivot equal, a zero position puts the view flush with its edge: BottomCenter
    // gives {0.5, 0}, so its bottom middle sits on the bottom middle of the canvas.
    rt->SetAnchoredPosition({0, 0});
    if (engine::Text* t = view.label.Get())
        t->text = std::string(mrec ? "Medium rectangle" : "Banner") + " · " +
                  network->NetworkName() + "\n" + shown->adUnitId;
    rt->Owner()->SetActive(true);
}

void TestAdOverlay::SyncScreen() {
    engine::StandInAdNetwork* network = OpenNetwork();
    SceneObject* screen = m_fullScreen.Get();
    if (!screen) return;
    if (!network) {
        screen->SetActive(false);
        return;
    }
    // OpenNetwork returns only a network that has an ad, so the dereference holds.
    const engine::OnScreenAd ad = *network->ScreenAd();
    const bool video = ad.format == AdFormat::Rewarded || ad.format == AdFormat::RewardedInterstitial;
    if (engine::Text* t = m_title.Get()) t->text = FormatTitle(ad.format);
    if (engine::Text* t = m_format.Get()) t->text = network->NetworkName() + "\n" + ad.adUnitId;
    std::string detail;
    if (video) {
        // Rounded up and held at zero: with videoSeconds at 30 and 12.4 shown, 17.6 are left and
        // the text says 18 s. It reaches 0 s only when the whole time has passed.
        const double left = std::max(
            0.0, static_cast<double>(network->Screen().videoSeconds) - ad.secondsShown);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%d s", static_cast<int>(std::ceil(left)));
        detail = ad.rewardEarned ? "Reward earned" : std::string("Reward in ") + buffer;
    } else if (ad.format == AdFormat::Interstitial && !ad.closeButtonShown) {
        // Same rounding: closeButtonAfter at 5 with 3.2 shown leaves 1.8, given as 2 s.
        const double left = std::max(
            0.0, static_cast<double>(network->Screen().closeButtonAfter) - ad.secondsShown);
        detail = "Close in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    } else if (ad.format == AdFormat::AppOpen) {
        detail = "Welcome back";
    }
    // An interstitial whose close button is out matches no branch, so the empty string clears the
    // old countdown.
    if (engine::Text* t = m_detail.Get()) t->text = detail;
    if (engine::Image* p = m_progress.Get()) p->SetFillAmount(ad.progress);
    if (SceneObject* bar = m_progressBar.Get()) bar->SetActive(video);
    if (SceneObject* close = m_closeButton.Get()) close->SetActive(ad.closeButtonShown);
    if (engine::Text* t = m_closeLabel.Get())
        t->text = ad.format == AdFormat::AppOpen ? "Continue" : "Close";
    // Leaving early is offered only on a video until its close button appears, so the two buttons
    // are never up together.
    if (SceneObject* leave = m_leaveButton.Get()) leave->SetActive(video && !ad.closeButtonShown);
    if (engine::Image* bg = m_background.Get())
        bg->color = ad.format == AdFormat::AppOpen ? Color{0.05f, 0.05f, 0.08f, 0.85f}
                                                   : Color{0.1f, 0.12f, 0.2f, 1};
    // Activated last, so the screen does not come up with the previous ad's text.
    screen->SetActive(true);
}

void TestAdOverlay::LateUpdate() {
    // Each network has its own views, so banners of both can be up at once.
    SyncView(m_admobBanner, engine::AdmobStandIn(), false);
    SyncView(m_maxBanner, engine::MaxStandIn(), false);
    SyncView(m_admobMrec, engine::AdmobStandIn(), true);
    SyncView(m_maxMrec, engine::MaxStandIn(), true);
    SyncScreen();
}

}  // namespace game
