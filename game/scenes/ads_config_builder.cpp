/*
 * Assembles the ad settings object in code: one root carrying a canvas, the settings component,
 * two ad managers and three screens. Each screen helper creates its part under the root, hides it
 * and returns its scene object, which BuildAdsConfigObject stores on the settings component so
 * that it can be shown later. GameLogo serves the foreground cover and is also exported through
 * the header.
 */
#include "game/scenes/ads_config_builder.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "game/ads/admob_ads_manager.hpp"
#include "game/ads/ads_config_manager.hpp"
#include "game/ads/max_mediation_manager.hpp"
#include "game/ads/startup_text.hpp"
#include "game/ads/test_ad_overlay.hpp"
#include "game/scenes/startup_content.hpp"
#include "game/scenes/ui_widgets.hpp"

namespace game {

using namespace widgets;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {

// The store and daily reward builders hold their own copies of this colour, so a change here does
// not reach them.
constexpr engine::Color kInk{0.36f, 0.2f, 0.09f, 1};
/// The banner's strip: a little taller than the test banner the overlay draws.
constexpr float kBannerStripHeight = 151;

// Sets no wording itself: the texts go to a StartupText on the same object, and the label is
// returned for further styling such as line spacing.
engine::Text* Localised(RectTransform* rt, const LocalisedText& texts, float fontSize,
                        engine::Color colour) {
    engine::Text* text = AddLabel(rt, fontSize, colour);
    rt->Owner()->AddComponent<StartupText>()->byLanguage = texts;
    return text;
}

/// The strip behind the banner, along the edge the banner sits on (a centred banner stays at
/// the top).
SceneObject* BuildBannerBackdrop(SceneObject* root, BannerPositions position) {
    const bool bottom = position == BannerPositions::BottomCenter ||
                        position == BannerPositions::BottomLeft ||
                        position == BannerPositions::BottomRight;
    RectTransform* strip = engine::CreateUiObject("bannerBg", root);
    // Anchors and pivot share one edge, so the strip grows inward: for BottomLeft both have y = 0
    // and it covers the lowest 151 units across the full width.
    strip->SetAnchors({0, bottom ? 0.0f : 1.0f}, {1, bottom ? 0.0f : 1.0f});
    strip->pivot = {0.5f, bottom ? 0.0f : 1.0f};
    strip->sizeDelta = {0, kBannerStripHeight};
    strip->SetAnchoredPosition({0, 0});
    auto* image = strip->Owner()->AddComponent<engine::Image>();
    image->color = engine::Color{0.16f, 0.1f, 0.05f, 0.92f};
    // Lets taps go through the strip to whatever lies under it.
    image->raycastTarget = false;
    Hide(strip);
    return strip->Owner();
}

SceneObject* BuildNoInternetPanel(SceneObject* root, const StartupContent& c) {
    RectTransform* layer = DimmedLayer("noInternetPanel", root, {0, 0, 0, 0.72f});
    RectTransform* card = Panel("card", layer->Owner(), {0, 0}, {900, 820});
    AddIcon(Widget("icon", card->Owner(), {0, 190}, {260, 260}), "icon_no_connection");
    Localised(Widget("title", card->Owner(), {0, -20}, {800, 110}), c.noInternetTitle, 70, kInk);
    // This box spans y -340 to -80 and the title's box ends at -75, so there are just 5 units
    // between them.
    engine::Text* message = Localised(Widget("message", card->Owner(), {0, -210}, {780, 260}),
                                      c.noInternetMessage, 46, kInk);
    message->lineSpacing = 1.05f;
    Hide(layer);
    // The layer is returned, not the card, so that showing it brings up the dimming and the card
    // together.
    return layer->Owner();
}

/// What covers the game while an app-open ad is on its way after a return to the foreground.
SceneObject* BuildForegroundCover(SceneObject* root, const StartupContent& c) {
    RectTransform* cover = Stretched("appOpenForegroundLoadingScreen", root);
    // Full alpha, so nothing of the game shows through.
    cover->Owner()->AddComponent<engine::Image>()->color = engine::Color{0.99f, 0.9f, 0.7f, 1};
    GameLogo(cover->Owner(), {0, 300}, 860);
    AddIcon(Widget("mascot", cover->Owner(), {0, -220}, {300, 430}), "mascot_gold");
    Localised(Widget("loading", cover->Owner(), {0, -520}, {800, 100}), c.loadingLabel, 56, kInk);
    Hide(cover);
    return cover->Owner();
}

}  // namespace

RectTransform* GameLogo(SceneObject* parent, Vec2 pos, float width) {
    // The menu's sign: 820 x 230 with the name set in 110.
    const float scale = width / 820;
    RectTransform* logo = Widget("logo", parent, pos, {width, 230 * scale});
    AddImage(logo, "menu_logo", false);
    AddLabel(Stretched("title", logo->Owner(), Vec2{70, 40} * scale, Vec2{-70, -30} * scale),
             110 * scale)
        ->text = "Plankfall";
    return logo;
}

SceneObject* BuildAdsConfigObject(engine::Engine& engine, const AdSettings& settings,
                                  TestAdOverlay* overlay, bool active) {
    const StartupContent& content = CurrentStartupContent();
    engine::ConstructionScope scope;
    SceneObject* root = engine.CreateObject("AdsConfigManager");
    // Comes before the first AddComponent, so with active false no component is added to a
    // switched-on object.
    if (!active) root->SetActive(false);
    auto* canvas = root->AddComponent<engine::Canvas>();
    // Over every scene, under the ads themselves.
    canvas->sortingOrder = TestAdOverlay::kSortingOrder - 1;
    canvas->scaleMode = engine::CanvasScaleMode::Expand;
    auto* config = root->AddComponent<AdsConfigManager>();
    // Assigning through the base copies the AdSettings part alone and leaves the component's other
    // fields as they are.
    static_cast<AdSettings&>(*config) = settings;
    root->AddComponent<AdmobAdsManager>();
    root->AddComponent<MaxMediationManager>();

    config->bannerBg = BuildBannerBackdrop(root, settings.bannerPosition);
    config->noInternetPanel = BuildNoInternetPanel(root, content);
    config->appOpenForegroundLoadingScreen = BuildForegroundCover(root, content);
    // These parts stay the overlay's own; the config is only pointed at them. Without an overlay
    // the five fields keep their defaults.
    if (overlay) {
        config->timerPanel = overlay->timerPanel;
        config->rewardedGrantedPanel = overlay->rewardedGrantedPanel;
        config->timerTxt = overlay->timerTxt;
        config->skipRewardedInterBtn = overlay->skipRewardedInterBtn;
        config->claimRewardBtn = overlay->claimRewardBtn;
    }
    return root;
}

}  // namespace game
