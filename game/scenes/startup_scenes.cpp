/*
 * Builds the consent, splash and ad test scenes in code and registers them with the engine.
 * RegisterStartupScenesFromContent loads the texts and consent settings first, then hands over
 * three builder functions that read the loaded data when they run. The consent scene wires its
 * buttons to GDPRScript; the splash makes the service objects, or reuses those already up, and
 * gives AdsConfigManager the loading screen and bar. A listener on scene building makes the
 * services for a start that goes round the splash. CheckStartupRoad looks scenes up by name, so it
 * belongs after the registration of the scenes the settings can name.
 */
#include "game/scenes/startup_scenes.hpp"

#include "engine/core/build_info.hpp"
#include "engine/core/command_line.hpp"
#include "engine/core/engine.hpp"
#include "engine/services/stand_in_consent.hpp"
#include "engine/ui/canvas.hpp"
#include "game/ads/ads_config_manager.hpp"
#include "game/ads/gdpr_script.hpp"
#include "game/ads/sdks_activator.hpp"
#include "game/ads/service_objects.hpp"
#include "game/scenes/service_objects_builder.hpp"
#include "game/ads/splash_demo.hpp"
#include "game/ads/startup_text.hpp"
#include "game/flow/parent_fitter.hpp"
#include "game/scenes/ads_config_builder.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/startup_content.hpp"
#include "game/scenes/ui_widgets.hpp"

namespace game {

using namespace widgets;
using engine::Button;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {

constexpr engine::Color kInk{0.36f, 0.2f, 0.09f, 1};
constexpr const char* kBackdrop = "bg_sky";

/// A canvas root with the game's backdrop stretched over the window.
SceneObject* CanvasRoot(const char* name) {
    SceneObject* root = engine::CreateObject(name);
    root->AddComponent<engine::Canvas>()->scaleMode = engine::CanvasScaleMode::Expand;
    RectTransform* bg = Widget("background", root, {0, 0}, {1080, 1920});
    auto* image = bg->Owner()->AddComponent<engine::Image>();
    image->sprite = GameContent::Sprite(kBackdrop);
    // The backdrop covers the whole canvas, so it is kept out of pointer hits.
    image->raycastTarget = false;
    bg->Owner()->AddComponent<ParentFitter>();
    return root;
}

// Attaches the text for each language as a StartupText beside the label instead of setting one
// string here. The returned label lets the caller adjust its look, as the consent message does
// with its line spacing.
engine::Text* Localised(RectTransform* rt, const LocalisedText& texts, float fontSize,
                        engine::Color colour = kWhite) {
    engine::Text* text = AddLabel(rt, fontSize, colour);
    rt->Owner()->AddComponent<StartupText>()->byLanguage = texts;
    return text;
}

// Makes the button with its caption but no action: the caller adds the listener. The caption's
// insets are uneven, 14 below and 6 above, which sets it slightly above the middle of the face.
Button* LabelledButton(const char* name, SceneObject* parent, Vec2 pos, Vec2 size,
                       const char* face, const LocalisedText& label, float fontSize) {
    RectTransform* rt = Widget(name, parent, pos, size);
    Button* button = MakeButton(rt, face);
    Localised(Stretched("label", rt->Owner(), {24, 14}, {-24, -6}), label, fontSize);
    return button;
}

// --- consent -----------------------------------------------------------------------------------

void BuildConsentScene() {
    const StartupContent& c = CurrentStartupContent();
    SceneObject* root = CanvasRoot("GDPRScript");
    auto* gdpr = root->AddComponent<GDPRScript>();
    gdpr->privacyUrl = c.privacyUrl;
    gdpr->termsAndConditionsUrl = c.termsAndConditionsUrl;
    gdpr->SplashScreen = c.SplashScreen;
    GameLogo(root, {0, 680}, 820);

    RectTransform* layer = DimmedLayer("localConsent", root, {0, 0, 0, 0.35f});
    RectTransform* card = Panel("card", layer->Owner(), {0, -150}, {960, 1260});
    RectTransform* ribbon = Pinned("titleRibbon", card->Owner(), {0.5f, 1}, {0, -10}, kRibbonSize);
    AddImage(ribbon, "panel_ribbon", false);
    Localised(Stretched("title", ribbon->Owner(), {90, 24}, {-90, -10}), c.consentTitle, 56);
    AddIcon(Widget("mascot", card->Owner(), {0, 390}, {140, 200}), "mascot_blue");
    engine::Text* message = Localised(Widget("message", card->Owner(), {0, 70}, {840, 420}),
                                      c.consentMessage, 40, kInk);
    message->lineSpacing = 1.08f;
    // The three buttons hang on the layer, not on the card, so their positions leave out the
    // card's own offset of -150. This one at y -600 sits 450 below the card's centre, inside its
    // lower edge at -780. Moving the card means moving the buttons too.
    Button* accept = LabelledButton("acceptBtn", layer->Owner(), {0, -600}, {620, 190},
                                    "button_green", c.acceptLabel, 70);
    Button* privacy = LabelledButton("privacyBtn", layer->Owner(), {-215, -375}, {400, 120},
                                     "button_blue", c.privacyLabel, 34);
    Button* terms = LabelledButton("termsBtn", layer->Owner(), {215, -375}, {400, 120},
                                   "button_blue", c.termsLabel, 34);
    // The listeners hold a Ref and test it on each click, so a click after the script is gone does
    // nothing.
    engine::Ref<GDPRScript> self(gdpr);
    accept->onClick.AddSceneListener([self] {
        if (self) self->Accept();
    });
    privacy->onClick.AddSceneListener([self] {
        if (self) self->PrivacyPolicy();
    });
    terms->onClick.AddSceneListener([self] {
        if (self) self->TermsAndConditions();
    });
    // The script gets the layer as its handle on the panel, which starts hidden; the logo and
    // backdrop are outside the layer and stay visible.
    gdpr->localConsent = layer->Owner();
    Hide(layer);
}

// --- splash ------------------------------------------------------------------------------------

void BuildSplashScene() {
    const StartupContent& c = CurrentStartupContent();
    engine::Engine& engine = engine::Engine::Current();
    SceneObject* root = CanvasRoot("Splash");
    RectTransform* screen = Stretched("loadingScreen", root);
    GameLogo(screen->Owner(), {0, 560}, 900);
    AddIcon(Widget("mascot", screen->Owner(), {0, -30}, {380, 550}), "mascot_silver");
    RectTransform* frame = Widget("loadingBarFrame", screen->Owner(), {0, -470}, {760, 70});
    AddImage(frame, "bar_bg", false);
    engine::Image* fill =
        AddImage(Stretched("loadingFillBar", frame->Owner(), {8, 8}, {-8, -8}), "bar_fill", false);
    // The bar grows from the left by fill amount, not by width, and starts empty. AdsConfigManager
    // receives this image below as loadingFillBar.
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillOrigin = engine::FillOrigin::Left;
    fill->SetFillAmount(0);
    Localised(Widget("loading", screen->Owner(), {0, -570}, {760, 90}), c.loadingLabel, 52, kInk);
    RectTransform* version = Pinned("version", screen->Owner(), {0.5f, 0}, {0, 70}, {760, 70});
    engine::Text* versionText = AddLabel(version, 38, kInk);
    auto* versionLabel = version->Owner()->AddComponent<StartupText>();
    versionLabel->byLanguage = c.versionLabel;
    // Appends the build version to every language's text in the component's own list, leaving the
    // loaded content unchanged. Doing this on the shared texts would add the version again at each
    // visit to the splash.
    for (auto& [code, text] : versionLabel->byLanguage) text += std::string(" ") + engine::build::kVersion;
    // With no version texts loaded there is nothing to append to, so the label gets a plain
    // English line.
    if (versionLabel->byLanguage.empty())
        versionText->text = std::string("Version ") + engine::build::kVersion;
    // Shown from the first frame: the ad settings show it again once they start, a few frames in.

    // The services, switched on one by one; the ones a direct start made are not made again.
    SceneObject* activatorObject = engine.CreateObject("SDKsActivator");
    auto* activator = activatorObject->AddComponent<SDKsActivator>();
    if (!ServiceObjectsExist()) {
        const ServiceObjects services =
            MakeServiceObjects(engine, LoadedServiceContent().adSettings, false);
        // The order of this list is the order of the activator's Objects: remote config,
        // analytics, then ads. Each one also becomes a child of the activator.
        for (SceneObject* o : {services.remoteConfig, services.analytics, services.adsConfig}) {
            o->GetTransform().SetParent(&activatorObject->GetTransform(), false);
            activator->Objects.emplace_back(o);
        }
        auto* config = services.adsConfig->GetComponent<AdsConfigManager>();
        config->loadingScreen = screen->Owner();
        config->loadingFillBar = fill;
    } else if (AdsConfigManager* config = AdsConfigManager::Instance().Get()) {
        // The splash again in the same run (its services are up): it fills its bar and moves
        // on as the first one did.
        config->loadingScreen = screen->Owner();
        // The manager is still the one from the earlier visit, so it must be pointed at this
        // scene's screen and bar before the loading below starts.
        config->loadingFillBar = fill;
        screen->Owner()->SetActive(true);
        // The move to the next scene is started by hand here, on the manager itself, and only when
        // the settings ask for it and name a scene.
        const AdSettings& ads = LoadedServiceContent().adSettings;
        if (ads.isLoadNextScene && !ads.SceneName.empty())
            config->StartCoroutine(config->LoadScene(ads.SceneName, ads.waitTime));
    }
}

// --- ad test panel -----------------------------------------------------------------------------

void BuildSplashDemoScene() {
    SceneObject* root = CanvasRoot("SplashDemo");
    auto* demo = root->AddComponent<SplashDemo>();
    RectTransform* card = Panel("panel", root, {0, -60}, {960, 1500});
    AddLabel(Widget("title", card->Owner(), {0, 640}, {860, 110}), 64, kInk)->text =
        "Ad test panel";
    AddLabel(Widget("hint", card->Owner(), {0, 555}, {860, 70}), 34, kInk)->text =
        "Each button asks the ad facade";
    using Operation = void (SplashDemo::*)();
    // One row per button: object name, caption, the SplashDemo method to call and the face. A new
    // button needs only a new row, as the loop below takes its count from the table.
    const struct {
        const char* name;
        const char* caption;
        Operation operation;
        const char* face;
    } buttons[] = {
        {"ShowBanner", "Show banner", &SplashDemo::ShowBanner, "button_green"},
        {"HideBanner", "Hide banner", &SplashDemo::HideBanner, "button_grey"},
        {"ShowAdaptiveBanner", "Show adaptive", &SplashDemo::ShowAdaptiveBanner, "button_green"},
        {"HideAdaptive", "Hide adaptive", &SplashDemo::HideAdaptive, "button_grey"},
        {"ShowAppOpen", "App-open ad", &SplashDemo::ShowAppOpen, "button_blue"},
        {"ShowInterstitial", "Interstitial", &SplashDemo::ShowInterstitial, "button_blue"},
        {"ShowRewaredVideo", "Rewarded video", &SplashDemo::ShowRewaredVideo, "button_orange"},
        {"ShowRewardedInterstitial", "Rewarded inter.", &SplashDemo::ShowRewardedInterstitial,
         "button_orange"},
    };
    engine::Ref<SplashDemo> self(demo);
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const float x = i % 2 == 0 ? -215.0f : 215.0f;
        // Two columns, with integer division giving the row: entry 5 goes to x 215 and y 390 - 2 *
        // 250 = -110. The eighth entry ends at y -360; a ninth would land at -610, on the status
        // text.
        const float y = 390.0f - static_cast<float>(i / 2) * 250.0f;
        RectTransform* rt = Widget(buttons[i].name, card->Owner(), {x, y}, {400, 180});
        Button* button = MakeButton(rt, buttons[i].face);
        AddLabel(Stretched("label", rt->Owner(), {20, 14}, {-20, -6}), 40)->text =
            buttons[i].caption;
        // The method pointer is copied into the listener because the table is local to this
        // function and gone by the time of a click.
        button->onClick.AddSceneListener([self, op = buttons[i].operation] {
            if (SplashDemo* d = self.Get()) (d->*op)();
        });
    }
    demo->statusText = AddLabel(Widget("status", card->Owner(), {0, -560}, {880, 300}), 32, kInk);
}

// The ad test scene is left out on purpose of this test, so starting there directly makes the
// services at once.
bool OnStartupRoad(const std::string& scene) {
    return scene == kConsentScene || scene == kSplashScene;
}

}  // namespace

// Returns the first error line, or empty on success. Both files are read before anything is
// registered, so a failure leaves the engine without these scenes and without the listener.
std::string RegisterStartupScenesFromContent(engine::Engine& engine,
                                             const std::filesystem::path& contentDir) {
    if (std::string e = LoadStartupContent(contentDir); !e.empty()) return e;
    engine::ConsentSettings consent;
    // A consent file named on the command line replaces the one in the content folder.
    const std::filesystem::path consentFile = engine::Options().consent.empty()
                                                  ? contentDir / "consent_service.json"
                                                  : std::filesystem::path(engine::Options().consent);
    if (std::string e = engine::LoadConsentSettings(consentFile, consent); !e.empty()) return e;
    engine::ApplyConsentFailuresFromEnvironment(consent);
    if (engine::StandInConsent* standIn = engine::ConsentStandIn()) standIn->SetSettings(consent);

    engine.RegisterScene(kConsentScene, BuildConsentScene);
    engine.RegisterScene(kSplashScene, BuildSplashScene);
    engine.RegisterScene(kSplashDemoScene, BuildSplashDemoScene);
    // Going from consent to splash makes nothing here, since the splash builder makes the services
    // itself. A direct start in another scene gets them now, and once they exist later scenes pass
    // straight through.
    engine.OnSceneBuilding.Subscribe([&engine](const std::string& scene) {
        if (!OnStartupRoad(scene) && !ServiceObjectsExist()) CreateServiceObjectsAtOnce(engine);
    });
    return {};
}

// Returns a line naming the setting whose scene is not registered, or empty. It reads the loaded
// startup and service content, so both must be loaded before the call.
std::string CheckStartupRoad(const engine::Engine& engine) {
    const StartupContent& c = CurrentStartupContent();
    if (!engine.HasScene(c.SplashScreen))
        return "screens/startup.json: consent.SplashScreen: no scene named '" + c.SplashScreen + "'";
    const AdSettings& ads = LoadedServiceContent().adSettings;
    // The same two conditions guard the splash's own scene change, so a name that would not be
    // used there is not reported.
    if (ads.isLoadNextScene && !ads.SceneName.empty() && !engine.HasScene(ads.SceneName))
        return "ad_settings.json: SceneName: no scene named '" + ads.SceneName + "'";
    return {};
}

}  // namespace game
