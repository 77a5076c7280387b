#pragma once
/// The advertising network's consent service as the game sees it: whether the player's consent
/// for personalised advertising is needed, and the network's own consent form. A binding to a
/// real service can replace the stand-in. Main thread: every answer runs there, later.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class ConsentStatus {
    Unknown = 0,
    Required = 1,
    NotRequired = 2,
    Obtained = 3,
};
std::string_view ConsentStatusName(ConsentStatus status);
std::optional<ConsentStatus> ConsentStatusFromName(std::string_view name);

/// What a consent information update is asked with.
struct ConsentRequestParameters {
    /// The player is treated as under the age of consent.
    bool tagForUnderAgeOfConsent = false;
};

/// A failed request: the service's message. No value: it succeeded.
using ConsentError = std::optional<std::string>;

/// A loaded consent form, shown once over the game.
class ConsentForm {
  public:
    virtual ~ConsentForm() = default;
    /// Shows the form; `closed` runs once the player has closed it (or it could not be shown).
    virtual void Show(std::function<void(ConsentError)> closed) = 0;
};

class ConsentService {
  public:
    virtual ~ConsentService() = default;
    /// Asks the service whether consent is needed now; `done` runs once, later.
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          std::function<void(ConsentError)> done) = 0;
    /// The status the service holds now (the one from its last update, or its stored one).
    virtual ConsentStatus GetConsentStatus() const = 0;
    /// Whether the last update offered a form.
    virtual bool IsConsentFormAvailable() const = 0;
    /// Loads the form; `done` runs once, later, with the form or an error.
    virtual void LoadForm(
        std::function<void(std::shared_ptr<ConsentForm>, ConsentError)> done) = 0;
};

/// The service the game talks to: the one installed with SetConsent, else a built-in stand-in.
ConsentService& Consent();
/// Installs `service` (the caller keeps ownership); nullptr goes back to the built-in stand-in.
void SetConsent(ConsentService* service);

}  // namespace engine
