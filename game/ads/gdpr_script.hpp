#pragma once
// The consent scene's one component. When it is created it asks the ad network's consent
// service whether the player's consent for personalised advertising is needed, and goes on to
// the splash once consent is obtained; every other outcome (no connection, consent not required
// by the service, any error, no form, a form closed without consent) shows the game's own
// consent panel instead, whose Accept stores "Consent" and goes on. A player who accepted on an
// earlier run goes on at once, without the panel.
//
// Log lines: "1" (no form), "loaded" (form loaded), "A1" (form load error),
// "required_Elseloaded" (form loaded but consent not required), "3" (form closed),
// "Obtained" (consent obtained through the form).

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/services/consent_service.hpp"

namespace game {

class GDPRScript : public engine::Component {
  public:
    /// The store key of the player's acceptance: 1 once accepted, in the panel or the form.
    static constexpr const char* kConsentKey = "Consent";
    /// Game seconds before the local panel is shown.
    static constexpr float kLocalPanelDelay = 0.05f;

    // --- scene data ------------------------------------------------------------------------
    /// The game's own consent panel.
    engine::Ref<engine::SceneObject> localConsent;
    std::string privacyUrl;
    std::string termsAndConditionsUrl;
    /// The scene that follows consent.
    std::string SplashScreen = "Splash";

    /// The network's form, once loaded.
    std::shared_ptr<engine::ConsentForm> consentForm;

    void Awake() override;

    /// Shows the local panel, or accepts at once when the player accepted on an earlier run.
    void ShowLocalConsent();
    /// The panel's Accept: stores "Consent", hides the panel, loads the splash.
    void Accept();
    /// The panel's two links, opened in the desktop's browser.
    void PrivacyPolicy();
    void TermsAndConditions();

  private:
    void ShowLocalConsentLater();
    void LoadSplash();
    void OnUpdate(engine::ConsentError error);
    void OnFormLoaded(std::shared_ptr<engine::ConsentForm> form, engine::ConsentError error);
    void OnFormClosed(engine::ConsentError error);

    bool m_loading = false;
};

}  // namespace game
