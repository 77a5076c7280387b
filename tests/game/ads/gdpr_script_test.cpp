/*
 * Plays the consent scene against a consent service scripted per case and checks where the player
 * ends up. The scene has two ways out: straight on to the splash, or the local panel, whose Accept
 * stores the preference "Consent" as 1 and then loads the splash. A table runs through the
 * service's answers, and single tests cover being offline, an earlier Accept, a double press and
 * the links. The settings must be in place before the scene loads, which is why tests start it
 * through Run.
 */
#include "game/ads/gdpr_script.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/device/address_opener.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/services/service_dispatch.hpp"
#include "engine/services/stand_in_consent.hpp"
#include "game/scenes/startup_scenes.hpp"
#include "tests/engine/services/services_test_support.hpp"

namespace {

using engine::ConsentStatus;

/// The consent scene as the game builds it, on a stand-in consent service set up per case, with
/// a splash that only counts its loads.
class ConsentScene : public testing::Test {
  public:
    void SetUp() override {
        engine::SetPrefs(nullptr);
        engine::Prefs().DeleteAll();
        engine::SetConsent(&consent);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the consent scene.
        ASSERT_EQ(game::RegisterStartupScenesFromContent(eng, PLANKFALL_TEST_CONTENT_DIR), "");
        eng.RegisterScene("Splash", [this] { ++splashLoads; });
        engine::ServiceDispatch::Of(eng);
    }
    void TearDown() override {
        // Shut down first, while the consent service is still installed, so nothing in the scene
        // can outlive the service it was started with.
        eng.Shutdown();
        engine::SetConsent(nullptr);
        engine::Prefs().DeleteAll();
    }

    /// Starts the consent scene and lets `seconds` pass.
    void Run(const engine::ConsentSettings& settings, float seconds = 2) {
        // Set before the load, because the scene starts asking the service as soon as it runs.
        consent.SetSettings(settings);
        eng.LoadSceneNow("Consent");
        eng.RunFor(seconds);
    }
    bool PanelShown() const {
        return eng.Find("localConsent") != nullptr;  // Find sees active objects only
    }
    // Picks the consent flow's own lines out of the log, in order and with repeats, so lines from
    // other parts of the engine do not disturb the comparison. The match is on the whole text, as
    // a line such as "1" would be found inside many others. A new step's line has to be added to
    // the set to be seen here.
    std::vector<std::string> ConsentLog() const {
        static const std::set<std::string> lines{"1", "loaded", "A1", "required_Elseloaded", "3",
                                                 "Obtained"};
        std::vector<std::string> out;
        for (const auto& l : engine::LogSink::Lines())
            if (lines.count(l.text)) out.push_back(l.text);
        return out;
    }

    services_test::InstalledServices services;
    prefs_test::LogCapture log;
    engine::StandInConsent consent;
    // Declared after the services and the consent object, so it is destroyed before them.
    engine::Engine eng;
    int splashLoads = 0;
};

// One row: the scripted answers first, then the expected outcome. Rows are filled by position, so
// a field added in the middle shifts the meaning of every row.
struct Branch {
    const char* name;
    // What the service already holds when the scene starts. Obtained leads straight to the splash,
    // NotRequired to the panel.
    ConsentStatus stored;
    ConsentStatus afterUpdate;
    bool formAvailable;
    ConsentStatus afterForm;
    // At most one of these is true in a row, so each failure is seen on its own.
    bool updateFails, loadFails, showFails;
    // What must come of it.
    bool toSplash;
    std::vector<std::string> log;
    // The preference before Accept is pressed. It becomes 1 when the form closes with Obtained,
    // but stays 0 when the splash is reached without a form.
    int storedConsent;
};

TEST_F(ConsentScene, EveryBranchEndsOnTheSplashOrOnTheLocalPanel) {
    using S = ConsentStatus;
    // Traced for "form closed obtained": the status goes from Unknown to Required, a form is
    // available and logs "loaded", closing it logs "3", and the new status logs "Obtained", stores
    // 1 and loads the splash. With Required after the form, the log stops at "3" and the panel
    // comes up.
    const Branch branches[] = {
        {"stored obtained", S::Obtained, S::Obtained, false, S::Obtained, false, false, false,
         true, {}, 0},
        {"stored not required", S::NotRequired, S::NotRequired, false, S::Obtained, false, false,
         false, false, {}, 0},
        {"update error", S::Unknown, S::Required, true, S::Obtained, true, false, false, false,
         {}, 0},
        {"update obtained", S::Unknown, S::Obtained, false, S::Obtained, false, false, false,
         true, {}, 0},
        {"no form", S::Unknown, S::Required, false, S::Obtained, false, false, false, false,
         {"1"}, 0},
        {"form load error", S::Unknown, S::Required, true, S::Obtained, false, true, false,
         false, {"loaded", "A1"}, 0},
        {"form, not required", S::Unknown, S::NotRequired, true, S::Obtained, false, false,
         false, false, {"loaded", "required_Elseloaded"}, 0},
        {"form error on show", S::Unknown, S::Required, true, S::Obtained, false, false, true,
         false, {"loaded"}, 0},
        {"form closed obtained", S::Unknown, S::Required, true, S::Obtained, false, false,
         false, true, {"loaded", "3", "Obtained"}, 1},
        {"form closed not obtained", S::Unknown, S::Required, true, S::Required, false, false,
         false, false, {"loaded", "3"}, 0},
    };
    for (const Branch& b : branches) {
        SCOPED_TRACE(b.name);
        // The rows share one engine, so log, preferences and counter are cleared each time;
        // otherwise a stored Accept from one row would carry the next past the panel.
        engine::LogSink::Clear();
        engine::Prefs().DeleteAll();
        splashLoads = 0;
        engine::ConsentSettings s;
        s.storedStatus = b.stored;
        s.updateStatus = b.afterUpdate;
        s.formAvailable = b.formAvailable;
        s.statusAfterForm = b.afterForm;
        s.updateFails = b.updateFails;
        s.loadFails = b.loadFails;
        s.showFails = b.showFails;
        Run(s);
        // Never both, never neither: the player is never left on an empty consent scene.
        EXPECT_EQ(splashLoads, b.toSplash ? 1 : 0);
        EXPECT_EQ(PanelShown(), !b.toSplash);
        EXPECT_EQ(ConsentLog(), b.log);
        EXPECT_EQ(engine::Prefs().GetInt("Consent", 0), b.storedConsent);
        if (!b.toSplash) {
            // From the panel, Accept is the way on.
            ASSERT_TRUE(eng.Find("localConsent/acceptBtn"));
            // Accept is called directly instead of through a click. The counter was 0 up to here,
            // so the single load counted below comes from this call.
            eng.FindObjectOfType<game::GDPRScript>()->Accept();
            eng.RunFor(0.1f);
            EXPECT_EQ(splashLoads, 1);
            EXPECT_EQ(engine::Prefs().GetInt("Consent", 0), 1);
            EXPECT_FALSE(PanelShown());
        }
    }
}

TEST_F(ConsentScene, TheUpdateIsAskedWithTheUnderAgeTagOff) {
    engine::ConsentSettings s;
    // With Unknown stored there is no answer to act on yet, so the service has to be asked for an
    // update.
    s.storedStatus = ConsentStatus::Unknown;
    Run(s);
    EXPECT_EQ(consent.UpdateCount(), 1);
    EXPECT_FALSE(consent.LastParameters().tagForUnderAgeOfConsent);
}

TEST_F(ConsentScene, AnEarlierAcceptGoesOnWithoutThePanelEvenOffline) {
    // Stored before the scene starts, as an earlier session would have left it.
    engine::Prefs().SetInt("Consent", 1);
    services.SetOnline(false);
    Run(engine::ConsentSettings{}, 0.02f);
    // Not yet: the local panel's turn comes after 0.05 s.
    EXPECT_EQ(splashLoads, 0);
    // 0.02 + 0.2 = 0.22 s in total, well past the 0.05 s. The stored answer is enough, so the
    // service is not asked at all.
    eng.RunFor(0.2f);
    EXPECT_EQ(splashLoads, 1);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(consent.UpdateCount(), 0);
}

TEST_F(ConsentScene, OfflineOnAFreshProfileTheGameGoesOnOnlyThroughAccept) {
    services.SetOnline(false);
    // Much longer than the 0.05 s after which the panel gets its turn, to show that waiting alone
    // does not lead on to the splash.
    Run(engine::ConsentSettings{}, 5);
    EXPECT_EQ(splashLoads, 0);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(consent.UpdateCount(), 0);
}

TEST_F(ConsentScene, PressingAcceptTwiceLoadsTheSplashOnce) {
    Run(engine::ConsentSettings{});
    ASSERT_TRUE(PanelShown());
    auto* gdpr = eng.FindObjectOfType<game::GDPRScript>();
    gdpr->Accept();
    // No frame runs between the two calls, so the second press comes while the first scene load is
    // still under way.
    gdpr->Accept();
    eng.RunFor(0.2f);
    EXPECT_EQ(splashLoads, 1);
}

TEST_F(ConsentScene, ThePanelsLinksOpenTheDesignersAddressesOnly) {
    Run(engine::ConsentSettings{});
    auto* gdpr = eng.FindObjectOfType<game::GDPRScript>();
    gdpr->PrivacyPolicy();
    gdpr->TermsAndConditions();
    EXPECT_EQ(engine::AddressOpener::Of(eng).Opened(),
              (std::vector<std::string>{"https://plankfall.net/privacy",
                                        "https://plankfall.net/terms"}));
    // An address that is not http(s) never reaches the desktop.
    gdpr->privacyUrl = "file:///etc/passwd";
    // The count below stays at 2, the two addresses opened before.
    gdpr->PrivacyPolicy();
    EXPECT_EQ(engine::AddressOpener::Of(eng).Opened().size(), 2u);
}

}  // namespace
