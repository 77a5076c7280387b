#pragma once
/// The consent service stand-in. How it answers comes from ConsentSettings: the file
/// `content/consent_service.json`, or the one `--consent FILE` names. Its answers come back
/// through ServiceDispatch after a latency of real time; a request made without a connection
/// fails. PLANKFALL_CONSENT_FAIL names the steps that fail, comma separated: "update", "load",
/// "show" ("1" fails the update).
///
/// The form it shows is not drawn: it closes on its own after the latency, leaving the status
/// the settings give for a closed form. Its status lives for the process only: every start
/// begins from the settings' stored status, as on a device where the network's store was
/// cleared.

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/services/consent_service.hpp"

namespace engine {

struct ConsentSettings {
    /// What the service holds before any update.
    ConsentStatus storedStatus = ConsentStatus::Unknown;
    /// What an update reports.
    ConsentStatus updateStatus = ConsentStatus::Required;
    /// Whether an update offers a form.
    bool formAvailable = false;
    /// The status once the player has closed the form.
    ConsentStatus statusAfterForm = ConsentStatus::Obtained;
    bool updateFails = false;
    bool loadFails = false;
    bool showFails = false;
    /// Real seconds until an answer.
    float latency = 0.1f;
};

/// Reads settings from a JSON object with the entries of ConsentSettings ("storedStatus",
/// "updateStatus", "statusAfterForm" as "Unknown", "Required", "NotRequired" or "Obtained";
/// "formAvailable", "updateFails", "loadFails", "showFails" as true/false; "latency" in
/// seconds, 0 to 60). Absent entries keep their defaults. Returns one line naming the entry and
/// what is wrong, empty on success.
std::string ParseConsentSettings(const nlohmann::json& json, ConsentSettings& out);
/// The same from a file; the error names the file.
std::string LoadConsentSettings(const std::filesystem::path& file, ConsentSettings& out);
/// Turns on the failures PLANKFALL_CONSENT_FAIL asks for.
void ApplyConsentFailuresFromEnvironment(ConsentSettings& settings);

class StandInConsent : public ConsentService {
  public:
    StandInConsent();

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                  std::function<void(ConsentError)> done) override;
    ConsentStatus GetConsentStatus() const override { return m_status; }
    bool IsConsentFormAvailable() const override { return m_formAvailable; }
    void LoadForm(std::function<void(std::shared_ptr<ConsentForm>, ConsentError)> done) override;

    /// New behaviour; the status goes back to the stored one and no form is offered.
    void SetSettings(const ConsentSettings& settings);
    const ConsentSettings& Settings() const { return m_settings; }
    int UpdateCount() const { return m_updates; }
    int FormsShown() const { return m_formsShown; }
    /// The parameters of the last update.
    const ConsentRequestParameters& LastParameters() const { return m_lastParameters; }

  private:
    class Form;

    std::shared_ptr<bool> m_life = std::make_shared<bool>(true);
    ConsentSettings m_settings;
    ConsentStatus m_status = ConsentStatus::Unknown;
    bool m_formAvailable = false;
    int m_updates = 0;
    int m_formsShown = 0;
    ConsentRequestParameters m_lastParameters;
};

/// The installed consent service when it is a stand-in, else nullptr.
StandInConsent* ConsentStandIn();

}  // namespace engine
