#include "engine/services/stand_in_consent.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "engine/core/engine.hpp"
#include "engine/services/service_dispatch.hpp"
#include "tests/engine/services/services_test_support.hpp"

namespace {

using engine::ConsentStatus;

TEST(ConsentSettings, ABadEntryIsNamedWithWhatIsWrong) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"storedStatus": "Maybe"})", "storedStatus: \"Maybe\" is none of"},
        {R"({"formAvailable": 1})", "formAvailable: must be true or false"},
        {R"({"latency": -1})", "latency: must be 0 to 60 seconds"},
        {R"({"colour": "red"})", "colour: unknown entry"},
        {R"([1])", "must hold one object"},
    };
    for (const Case& c : cases) {
        engine::ConsentSettings s;
        const std::string error = engine::ParseConsentSettings(nlohmann::json::parse(c.json), s);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
    }
    // A latency of 0 is the lowest allowed, and entries left out are no error.
    engine::ConsentSettings s;
    EXPECT_EQ(engine::ParseConsentSettings(
                  nlohmann::json::parse(R"({"updateStatus": "NotRequired", "latency": 0})"), s),
              "");
    EXPECT_EQ(s.updateStatus, ConsentStatus::NotRequired);
    EXPECT_EQ(s.latency, 0);
}

TEST(ConsentSettings, TheEnvironmentNamesTheStepsThatFail) {
    struct Case {
        const char* value;
        bool update, load, show;
    };
    // "1" fails the update alone, a comma-separated list fails the steps it names, and "0" fails
    // none.
    for (const Case c : {Case{"1", true, false, false}, Case{"load,show", false, true, true},
                         Case{"0", false, false, false}}) {
        ::setenv("PLANKFALL_CONSENT_FAIL", c.value, 1);
        // Fresh settings for each case, so a flag raised by one cannot carry over to the next.
        engine::ConsentSettings s;
        engine::ApplyConsentFailuresFromEnvironment(s);
        EXPECT_EQ(s.updateFails, c.update) << c.value;
        EXPECT_EQ(s.loadFails, c.load) << c.value;
        EXPECT_EQ(s.showFails, c.show) << c.value;
    }
    ::unsetenv("PLANKFALL_CONSENT_FAIL");
}

TEST(StandInConsent, AnUpdateWithoutAConnectionFailsAndAFormOutlivesNothing) {
    services_test::InstalledServices services;
    engine::Engine eng;
    engine::ServiceDispatch::Of(eng);
    engine::StandInConsent consent;
    engine::ConsentSettings s;
    s.formAvailable = true;
    consent.SetSettings(s);
    services.SetOnline(false);
    engine::ConsentError error;
    bool answered = false;
    consent.RequestConsentInfoUpdate({}, [&](engine::ConsentError e) {
        answered = true;
        error = e;
    });
    EXPECT_FALSE(answered);  // answers come later, never inside the call
    eng.RunFor(0.2f);
    ASSERT_TRUE(answered);
    EXPECT_TRUE(error);
    // The settings promise a form, but it becomes available only through an update that succeeds.
    EXPECT_FALSE(consent.IsConsentFormAvailable());

    services.SetOnline(true);
    // `error` still holds the offline failure, so finding it empty below proves that this update
    // answered with success.
    consent.RequestConsentInfoUpdate({}, [&](engine::ConsentError e) { error = e; });
    eng.RunFor(0.2f);
    EXPECT_FALSE(error);
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Required);
    std::shared_ptr<engine::ConsentForm> form;
    consent.LoadForm([&](std::shared_ptr<engine::ConsentForm> f, engine::ConsentError) { form = f; });
    eng.RunFor(0.2f);
    // Show is called through this pointer next, so the test stops here if no form came.
    ASSERT_TRUE(form);
    bool closed = false;
    form->Show([&](engine::ConsentError) { closed = true; });
    // The caller may drop the form while it is open; its answer still comes, safely.
    form.reset();
    eng.RunFor(0.2f);
    EXPECT_TRUE(closed);
    // No button is pressed: the shown form closes by itself within the time run, and that moves
    // the status from Required to Obtained.
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Obtained);
}

}  // namespace
