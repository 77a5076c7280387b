/*
 * Leads the player from the consent scene to the splash by a chain of callbacks: Awake, OnUpdate,
 * OnFormLoaded, OnFormClosed. Each step rereads the consent status and then goes on to the next
 * one, loads the splash, or falls back to the local panel. The callbacks hold a Ref, so an answer
 * that arrives after the component is gone does nothing.
 */
#include "game/ads/gdpr_script.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/device/address_opener.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/ads/ad_switches.hpp"

namespace game {

using engine::ConsentStatus;

void GDPRScript::Awake() {
    if (!AdsInternetAvailable()) {
        ShowLocalConsentLater();
        return;
    }
    engine::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    engine::ConsentService& consent = engine::Consent();
    // The status known before any request is enough when consent is already obtained or not
    // required; only the other values cost a round trip to the service.
    switch (consent.GetConsentStatus()) {
        case ConsentStatus::Obtained: LoadSplash(); return;
        case ConsentStatus::NotRequired: ShowLocalConsentLater(); return;
        default: break;
    }
    engine::Ref<GDPRScript> self(this);
    consent.RequestConsentInfoUpdate(parameters, [self](engine::ConsentError error) {
        if (GDPRScript* g = self.Get()) g->OnUpdate(std::move(error));
    });
}

void GDPRScript::OnUpdate(engine::ConsentError error) {
    if (error) {
        ShowLocalConsentLater();
        return;
    }
    engine::ConsentService& consent = engine::Consent();
    if (consent.GetConsentStatus() == ConsentStatus::Obtained) {
        LoadSplash();
    } else if (consent.IsConsentFormAvailable()) {
        engine::Ref<GDPRScript> self(this);
        consent.LoadForm([self](std::shared_ptr<engine::ConsentForm> form,
                                engine::ConsentError e) {
            if (GDPRScript* g = self.Get()) g->OnFormLoaded(std::move(form), std::move(e));
        });
    } else {
        engine::Log("1");
        ShowLocalConsentLater();
    }
}

void GDPRScript::OnFormLoaded(std::shared_ptr<engine::ConsentForm> form,
                              engine::ConsentError error) {
    engine::Log("loaded");
    if (error || !form) {
        engine::Log("A1");
        ShowLocalConsentLater();
        return;
    }
    // The member keeps the form alive after this callback returns, while the player is still
    // reading it.
    consentForm = std::move(form);
    const ConsentStatus status = engine::Consent().GetConsentStatus();
    if (status == ConsentStatus::Obtained) {
        LoadSplash();
    } else if (status == ConsentStatus::Required) {
        engine::Ref<GDPRScript> self(this);
        consentForm->Show([self](engine::ConsentError e) {
            if (GDPRScript* g = self.Get()) g->OnFormClosed(std::move(e));
        });
    } else {
        engine::Log("required_Elseloaded");
        ShowLocalConsentLater();
    }
}

void GDPRScript::OnFormClosed(engine::ConsentError error) {
    // An error wins over the status: the local panel is shown without asking whether consent was
    // obtained.
    if (error) {
        ShowLocalConsentLater();
        return;
    }
    engine::Log("3");
    if (engine::Consent().GetConsentStatus() == ConsentStatus::Obtained) {
        // The same key as the panel's Accept, so a later run that falls back to ShowLocalConsent
        // passes without the panel.
        engine::Prefs().SetInt(kConsentKey, 1);
        engine::Log("Obtained");
        LoadSplash();
    } else {
        ShowLocalConsentLater();
    }
}

void GDPRScript::ShowLocalConsentLater() {
    Invoke([this] { ShowLocalConsent(); }, kLocalPanelDelay);
}

void GDPRScript::ShowLocalConsent() {
    // The stored acceptance is looked at only here, after the service had its chance, so with a
    // connection the service is still consulted first on each run.
    if (engine::Prefs().GetInt(kConsentKey, 0) != 0) {
        Accept();
        return;
    }
    if (engine::SceneObject* panel = localConsent.Get()) panel->SetActive(true);
}

void GDPRScript::Accept() {
    engine::Prefs().SetInt(kConsentKey, 1);
    if (engine::SceneObject* panel = localConsent.Get()) panel->SetActive(false);
    LoadSplash();
}

void GDPRScript::LoadSplash() {
    // A second press while the splash is on its way would only start the same load again.
    if (m_loading) return;
    // Nothing here resets the flag, so one component starts the splash load at most once,
    // whichever path gets there first.
    m_loading = true;
    engine::Engine::Current().LoadSceneAsync(SplashScreen);
}

void GDPRScript::PrivacyPolicy() { engine::OpenAddress(privacyUrl); }

void GDPRScript::TermsAndConditions() { engine::OpenAddress(termsAndConditionsUrl); }

}  // namespace game
