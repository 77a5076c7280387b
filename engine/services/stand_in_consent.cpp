/*
 * Answers consent requests from a settings object. Parsing and the environment fill the settings,
 * and each request posts its answer through ServiceDispatch to run after the configured latency.
 * An update sets the status and whether a form can be loaded, loading hands out a form, and
 * showing that form moves the status on, so callers go through update, load and show in that
 * order. The delayed answers share the service's state and check a weak pointer to m_life before
 * they touch it.
 */
#include "engine/services/stand_in_consent.hpp"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/json_file.hpp"
#include "engine/device/reachability.hpp"
#include "engine/services/service_dispatch.hpp"

namespace engine {
namespace {

bool Online() { return InternetReachability() != NetworkReachability::NotReachable; }

}  // namespace

// Works on a copy of the caller's settings and assigns it back only at the end, so one bad entry
// leaves out untouched. Absent entries keep whatever out held on entry.
std::string ParseConsentSettings(const nlohmann::json& json, ConsentSettings& out) {
    if (!json.is_object()) return "must hold one object of consent settings";
    ConsentSettings s = out;
    // These tables point into the copy, so writing through a field pointer does not reach out
    // before the final assignment.
    const std::pair<const char*, ConsentStatus*> statuses[] = {
        {"storedStatus", &s.storedStatus},
        {"updateStatus", &s.updateStatus},
        {"statusAfterForm", &s.statusAfterForm},
    };
    const std::pair<const char*, bool*> flags[] = {
        {"formAvailable", &s.formAvailable},
        {"updateFails", &s.updateFails},
        {"loadFails", &s.loadFails},
        {"showFails", &s.showFails},
    };
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        bool known = false;
        for (auto [name, field] : statuses) {
            if (key != name) continue;
            known = true;
            const auto status =
                it->is_string() ? ConsentStatusFromName(it->get<std::string>()) : std::nullopt;
            // A value that is not a string arrives here as nullopt too, so 3 and a misspelled name
            // get the same message.
            if (!status)
                return key + ": " + it->dump() +
                       " is none of \"Unknown\", \"Required\", \"NotRequired\", \"Obtained\"";
            *field = *status;
        }
        for (auto [name, field] : flags) {
            if (key != name) continue;
            known = true;
            if (!it->is_boolean()) return key + ": must be true or false";
            *field = it->get<bool>();
        }
        if (key == "latency") {
            known = true;
            if (!it->is_number()) return key + ": must be a number of seconds";
            const double v = it->get<double>();
            // NaN compares false with both bounds, so the isfinite test is what rejects it; 0 and
            // 60 themselves pass.
            if (!std::isfinite(v) || v < 0 || v > 60) return key + ": must be 0 to 60 seconds";
            s.latency = static_cast<float>(v);
        }
        // An entry that matched neither table nor the latency is an error, so a misspelled name is
        // reported and not silently ignored.
        if (!known) return key + ": unknown entry";
    }
    out = s;
    return {};
}

std::string LoadConsentSettings(const std::filesystem::path& file, ConsentSettings& out) {
    std::string error;
    const std::optional<nlohmann::json> json = ReadJsonFile(file, error);
    if (!json) return error;
    if (std::string e = ParseConsentSettings(*json, out); !e.empty())
        return file.string() + ": " + e;
    return {};
}

void ApplyConsentFailuresFromEnvironment(ConsentSettings& settings) {
    const char* value = std::getenv("PLANKFALL_CONSENT_FAIL");
    // Unset, empty and "0" all leave the settings as they were; below, flags are only turned on,
    // never off.
    if (!value || !*value || std::string_view(value) == "0") return;
    std::string_view rest(value);
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view step = rest.substr(0, comma);
        if (step == "1" || step == "update") settings.updateFails = true;
        if (step == "load") settings.loadFails = true;
        if (step == "show") settings.showFails = true;
        // For "update,show" the first step is "update" and rest becomes "show"; the next search
        // finds no comma, so the step is all of "show" and rest is emptied to end the loop. Spaces
        // are not trimmed, so " show" matches nothing.
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
}

class StandInConsent::Form : public ConsentForm {
  public:
    Form(StandInConsent& owner, std::weak_ptr<bool> life) : m_owner(owner), m_life(life) {}
    void Show(std::function<void(ConsentError)> closed) override {
        ServiceDispatch::Get().After(
            m_owner.m_settings.latency,
            // The form may be dropped before it answers; the service outlives its answers.
            [ownerPtr = &m_owner, life = m_life, closed = std::move(closed)] {
                // An expired life means the service is gone and ownerPtr dangles, so the answer is
                // dropped and closed is not called.
                if (life.expired()) return;
                StandInConsent& owner = *ownerPtr;
                // The settings are read when the answer is due, so a SetSettings call during the
                // wait changes the outcome. A failure leaves the status and the count as they
                // were.
                if (owner.m_settings.showFails) {
                    closed(std::string("the consent form could not be shown"));
                    return;
                }
                ++owner.m_formsShown;
                // The status changes before closed runs, so a callback that asks for the consent
                // status sees the new one.
                owner.m_status = owner.m_settings.statusAfterForm;
                closed(std::nullopt);
            });
    }

  private:
    StandInConsent& m_owner;
    std::weak_ptr<bool> m_life;
};

StandInConsent::StandInConsent() {
    ApplyConsentFailuresFromEnvironment(m_settings);
    m_status = m_settings.storedStatus;
}

// Replaces the failure flags the constructor took from the environment as well; a caller who wants
// them kept must apply them to the new settings first. The counters and the last parameters stay.
void StandInConsent::SetSettings(const ConsentSettings& settings) {
    m_settings = settings;
    m_status = settings.storedStatus;
    m_formAvailable = false;
}

void StandInConsent::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                              std::function<void(ConsentError)> done) {
    ++m_updates;
    m_lastParameters = parameters;
    // The lambda needs its own weak pointer: reading m_life through this would already touch a
    // destroyed service.
    std::weak_ptr<bool> life = m_life;
    ServiceDispatch::Get().After(m_settings.latency, [this, life, done = std::move(done)] {
        if (life.expired()) return;
        // The connection is checked when the answer is due, not when the request is made. A failed
        // update keeps the earlier status and form availability.
        if (m_settings.updateFails || !Online()) {
            done(std::string(Online() ? "consent information update failed"
                                      : "no connection to the consent service"));
            return;
        }
        m_status = m_settings.updateStatus;
        m_formAvailable = m_settings.formAvailable;
        done(std::nullopt);
    });
}

void StandInConsent::LoadForm(
    std::function<void(std::shared_ptr<ConsentForm>, ConsentError)> done) {
    std::weak_ptr<bool> life = m_life;
    ServiceDispatch::Get().After(m_settings.latency, [this, life, done = std::move(done)] {
        if (life.expired()) return;
        // m_formAvailable is set only by a successful update, so loading before one fails, as does
        // loading after SetSettings without a new update.
        if (m_settings.loadFails || !m_formAvailable || !Online()) {
            done(nullptr, std::string("the consent form could not be loaded"));
            return;
        }
        // The form stores m_life as a weak pointer, so holding a form does not make the service
        // look alive.
        done(std::make_shared<Form>(*this, m_life), std::nullopt);
    });
}

}  // namespace engine
