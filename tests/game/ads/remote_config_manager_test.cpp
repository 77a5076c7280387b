/*
 * Checks how a remote config manager settles its values in two phases. By the time MakeManager
 * returns, values found in the preference store have replaced those in the scene's table; a
 * completed fetch, which needs engine time to run, then replaces them again and writes them to the
 * store. The tests therefore arrange the server, the connection and the store first, create the
 * manager, advance the engine, and compare both the lookups and the stored keys. ProgramRun gives
 * a test a real save file, while the other tests use the store that engine::Prefs() returns after
 * SetPrefs(nullptr).
 */
#include "game/ads/remote_config_manager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/ads/kvt_ads_manager.hpp"
#include "game/profile/game_manager.hpp"
#include "tests/engine/services/services_test_support.hpp"
#include "tests/game/ads/remote_config_test_support.hpp"

namespace {

using ads_test::AllLookups;
using ads_test::MakeManager;
using ads_test::SceneTable;
using game::AD_Placeholders;
using game::RemoteConfigManager;
using game::RemoteConfigVariable;
using game::RemoteConfigVariableType;

/// One run of the program: an engine and the save file opened on the test's folder. The file
/// gets everything at the end of the run, as at a clean exit.
class ProgramRun {
  public:
    // The engine member is already built when this body runs, but no manager exists yet, so a
    // manager made afterwards reads the store opened here. Two runs given the same folder share
    // one save file.
    explicit ProgramRun(const std::filesystem::path& folder) {
        EXPECT_EQ(m_store.Open(folder / "save"), engine::OpenResult::Ok);
        engine::SetPrefs(&m_store);
    }
    // The engine goes first, so anything its objects write to the store while they are destroyed
    // is still included in the flush. The reverse order would leave such writes out of the file.
    ~ProgramRun() {
        m_engine.reset();
        m_store.Flush();
    }
    engine::Engine& Engine() { return *m_engine; }
    engine::PrefsStore& Store() { return m_store; }

  private:
    engine::PrefsStore m_store;
    std::unique_ptr<engine::Engine> m_engine = std::make_unique<engine::Engine>();
};

// Gives each test a server that answers with ServerValues and an empty default store. The store is
// cleared before and after the test because it is reached through a global and would otherwise
// carry values into the next one.
class RemoteConfigManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        services.Serve(ads_test::ServerValues().dump());
        engine::SetPrefs(nullptr);
        engine::Prefs().DeleteAll();
    }
    void TearDown() override {
        // A ProgramRun in the test body is destroyed by now, and its store with it, so the global
        // pointer has to be dropped before Prefs() is used again.
        engine::SetPrefs(nullptr);
        engine::Prefs().DeleteAll();
    }
    services_test::InstalledServices services;
    prefs_test::LogCapture log;
};

// Offline, no fetch is even counted as completed, and the table's values stay in memory only. If
// they were written to the store, a later run could not tell a scene default from a value that was
// once fetched.
TEST_F(RemoteConfigManagerTest, AFirstRunWithoutAConnectionUsesTheSceneDefaultsAndStoresNothing) {
    services_test::InstalledServices::SetOnline(false);
    ProgramRun run(services.folder.Path());
    RemoteConfigManager* m = MakeManager(SceneTable());
    run.Engine().RunFor(2.0f);
    EXPECT_EQ(AllLookups(*m), ads_test::TableValues(SceneTable()));
    EXPECT_FALSE(m->isInitialized);
    EXPECT_EQ(services.remoteConfig.CompletedFetchCount(), 0);
    for (game::AD_Placeholders id : game::AllAdPlaceholders())
        EXPECT_FALSE(run.Store().HasKey(game::AD_PlaceholdersName(id)))
            << game::AD_PlaceholdersName(id);
    // This line is logged once for each time a completed fetch is applied, so zero means that
    // nothing was applied.
    EXPECT_EQ(engine::LogSink::CountOf("RemoteConfigInIt"), 0u);
}

// The inner block ends the first run, which flushes the save file before the second run opens it.
// The second manager starts from the same table, so the server's values can only have come from
// that file.
TEST_F(RemoteConfigManagerTest, ASecondRunWithoutAConnectionUsesTheValuesFetchedOnTheFirst) {
    {
        ProgramRun first(services.folder.Path());
        RemoteConfigManager* m = MakeManager(SceneTable());
        EXPECT_EQ(AllLookups(*m), ads_test::TableValues(SceneTable())) << "before any fetch";
        first.Engine().RunFor(1.0f);
        ASSERT_TRUE(m->isInitialized);
        EXPECT_EQ(AllLookups(*m), ads_test::ServerValues());
        EXPECT_EQ(engine::LogSink::CountOf("RemoteConfigInIt"), 1u);
    }
    services_test::InstalledServices::SetOnline(false);
    ProgramRun second(services.folder.Path());
    RemoteConfigManager* m = MakeManager(SceneTable());
    second.Engine().RunFor(1.0f);
    // The flag reports a fetch applied in this run; values loaded from the store do not set it.
    EXPECT_FALSE(m->isInitialized);
    EXPECT_EQ(AllLookups(*m), ads_test::ServerValues());
    // Bools are kept as integers 1 / 0 under the identifier's name.
    EXPECT_EQ(second.Store().GetInt("hideAllAds", -1), 1);
    EXPECT_EQ(second.Store().GetInt("canShowBanner", -1), 0);
    EXPECT_EQ(second.Store().GetInt("interstitialCapTime", -1), 45);
}

// A key absent from the server's answer does not keep its earlier value. The table holds
// adsShowAfterLevels 3 and canShowBanner true, yet after the fetch they read 0 and false.
TEST_F(RemoteConfigManagerTest, AFetchWithoutSomeKeysTurnsThoseSwitchesOffAndThoseNumbersToZero) {
    nlohmann::json server = ads_test::ServerValues();
    server.erase("adsShowAfterLevels");
    server.erase("canShowBanner");
    server["hideAllAds"] = false;
    services.Serve(server.dump());
    engine::SetPrefs(nullptr);
    engine::Prefs().DeleteAll();
    engine::Engine eng;
    RemoteConfigManager* m = MakeManager(SceneTable());
    eng.RunFor(1.0f);
    ASSERT_TRUE(m->isInitialized);
    EXPECT_EQ(m->GetRemoteConfigIntegerValue(AD_Placeholders::adsShowAfterLevels), 0);
    EXPECT_FALSE(m->GetRemoteConfigBoolValue(AD_Placeholders::canShowBanner));
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(engine::Prefs().GetInt("adsShowAfterLevels", -1), 0) << "and stored so";
    EXPECT_EQ(engine::Prefs().GetInt("canShowBanner", -1), 0);
    // Threshold 0: interstitials are allowed from the first level.
    game::GameManager::SetNormalLevelNumber(0);
    EXPECT_FALSE(game::KVT_AdsManager::CanShowInterstitialAfterLevels());
    engine::Prefs().DeleteAll();
}

// Each LoadAndFetch call adds one more handler to FetchCompleted, and a failed fetch does not take
// it away. Start-up plus two explicit calls leave three handlers, so the single fetch that
// completes is applied three times. Applying it must therefore stay repeatable, with the same
// values and the same stored keys each time.
TEST_F(RemoteConfigManagerTest, ThreeRunsBeforeAFetchCompletesApplyItThreeTimesWithTheSameResult) {
    ProgramRun run(services.folder.Path());
    // Two runs whose fetches fail, as when the ad managers' start-up tries again...
    services.remoteConfig.SetFetchFails(true);
    RemoteConfigManager* m = MakeManager(SceneTable());
    run.Engine().RunFor(1.0f);
    m->LoadAndFetch();
    run.Engine().RunFor(1.0f);
    EXPECT_FALSE(m->isInitialized);
    // The first fetch comes from the manager's own start, the second from the explicit call; both
    // were asked for and neither completed.
    EXPECT_EQ(services.remoteConfig.FetchCount(), 2);
    // ...and a third whose fetch completes.
    services.remoteConfig.SetFetchFails(false);
    m->LoadAndFetch();
    run.Engine().RunFor(1.0f);
    EXPECT_EQ(services.remoteConfig.CompletedFetchCount(), 1);
    EXPECT_EQ(services.remoteConfig.FetchCompleted.SubscriberCount(), 3u);
    EXPECT_EQ(engine::LogSink::CountOf("RemoteConfigInIt"), 3u);
    EXPECT_TRUE(m->isInitialized);
    EXPECT_EQ(AllLookups(*m), ads_test::ServerValues());
    const nlohmann::json server = ads_test::ServerValues();
    for (const auto& [key, value] : server.items()) {
        const int stored = run.Store().GetInt(key, -1);
        // Bools are compared in their stored form: hideAllAds is true on the server and must read
        // 1, while interstitialCapTime must read 45 unchanged.
        EXPECT_EQ(stored, value.is_boolean() ? (value.get<bool>() ? 1 : 0) : value.get<int>())
            << key;
    }
}

// No frame is run here, so the lookups see what was loaded while the manager was created. The
// stored 5 turns hideAllAds on although the table has it off, the stored 0 turns canShowBanner
// off, and 12 replaces the cap of 30.
TEST_F(RemoteConfigManagerTest, StoredValuesReplaceTheTableAndAnyNonZeroIntegerReadsAsTrue) {
    services_test::InstalledServices::SetOnline(false);
    engine::SetPrefs(nullptr);
    engine::PrefsStore& prefs = engine::Prefs();
    prefs.DeleteAll();
    prefs.SetInt("hideAllAds", 5);
    prefs.SetInt("canShowBanner", 0);
    prefs.SetInt("interstitialCapTime", 12);
    // Entries of the other two kinds, read through the float and text stores.
    prefs.SetFloat("appVersion", 2.5f);
    prefs.SetString("miniGameInterstitial", "stored text");
    // The type in the table entry decides which kind of value is read from the store, so these two
    // entries are switched to match what was just written for them.
    std::vector<RemoteConfigVariable> table = SceneTable();
    for (RemoteConfigVariable& v : table) {
        if (v.placeholderName == AD_Placeholders::appVersion)
            v.variableType = RemoteConfigVariableType::FloatType;
        if (v.placeholderName == AD_Placeholders::miniGameInterstitial)
            v.variableType = RemoteConfigVariableType::StringType;
    }
    engine::Engine eng;
    RemoteConfigManager* m = MakeManager(table);
    EXPECT_TRUE(m->GetRemoteConfigBoolValue(AD_Placeholders::hideAllAds));
    EXPECT_FALSE(m->GetRemoteConfigBoolValue(AD_Placeholders::canShowBanner));
    EXPECT_EQ(m->GetRemoteConfigIntegerValue(AD_Placeholders::interstitialCapTime), 12);
    EXPECT_EQ(m->GetRemoteConfigFloatValue(AD_Placeholders::appVersion), 2.5f);
    EXPECT_EQ(m->GetRemoteConfigStringValue(AD_Placeholders::miniGameInterstitial), "stored text");
    EXPECT_EQ(m->GetRemoteConfigIntegerValue(AD_Placeholders::adsShowAfterLevels), 3)
        << "nothing stored: the table's value";
    // The lookups read the field of the asked kind, whatever the entry's type says.
    EXPECT_EQ(m->GetRemoteConfigIntegerValue(AD_Placeholders::hideAllAds), 0);
    // SceneTable gives this integer entry a boolValue of true, and the stored 12 does not change
    // that.
    EXPECT_TRUE(m->GetRemoteConfigBoolValue(AD_Placeholders::interstitialCapTime))
        << "a new entry's bool";
    prefs.DeleteAll();
}

// The table entry's type also decides how a fetched value is read and under which kind it is
// stored. 3.75 has an exact float form, so plain equality is enough for the comparisons.
TEST_F(RemoteConfigManagerTest, AFetchAppliesEachKindAndStoresItAsThatKind) {
    nlohmann::json server = ads_test::ServerValues();
    server["appVersion"] = 3.75;
    server["miniGameInterstitial"] = "from server";
    services.Serve(server.dump());
    std::vector<RemoteConfigVariable> table = SceneTable();
    for (RemoteConfigVariable& v : table) {
        if (v.placeholderName == AD_Placeholders::appVersion)
            v.variableType = RemoteConfigVariableType::FloatType;
        if (v.placeholderName == AD_Placeholders::miniGameInterstitial)
            v.variableType = RemoteConfigVariableType::StringType;
    }
    engine::SetPrefs(nullptr);
    engine::PrefsStore& prefs = engine::Prefs();
    prefs.DeleteAll();
    engine::Engine eng;
    RemoteConfigManager* m = MakeManager(table);
    eng.RunFor(1.0f);
    ASSERT_TRUE(m->isInitialized);
    EXPECT_EQ(m->GetRemoteConfigFloatValue(AD_Placeholders::appVersion), 3.75f);
    EXPECT_EQ(m->GetRemoteConfigStringValue(AD_Placeholders::miniGameInterstitial), "from server");
    EXPECT_EQ(prefs.GetFloat("appVersion", -1.0f), 3.75f);
    EXPECT_EQ(prefs.GetInt("appVersion", -1), -1) << "a float, not an integer";
    EXPECT_EQ(prefs.GetString("miniGameInterstitial", "none"), "from server");
    // An entry left as a bool is still stored as an integer: true in the table, false on the
    // server, hence 0.
    EXPECT_EQ(prefs.GetInt("usePauseInterstitial", -1), 0);
    prefs.DeleteAll();
}

// The served text breaks off inside a literal and cannot be parsed. Two attempts are made on it,
// yet only one error may be logged, and since the store is empty the lookups keep giving the
// table's values.
TEST_F(RemoteConfigManagerTest, ABrokenServerFileKeepsTheStoredPhaseAndIsReportedOnce) {
    services.Serve(R"({"hideAllAds": tru)");
    engine::SetPrefs(nullptr);
    engine::Prefs().DeleteAll();
    engine::Engine eng;
    RemoteConfigManager* m = MakeManager(SceneTable());
    eng.RunFor(1.0f);
    m->LoadAndFetch();
    eng.RunFor(1.0f);
    EXPECT_FALSE(m->isInitialized);
    EXPECT_EQ(AllLookups(*m), ads_test::TableValues(SceneTable()));
    const auto errors = prefs_test::LogCapture::Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("server.json"), std::string::npos);
}

// The warning is given once for each missing identifier, not once for each call or each kind:
// adsShowAfterLevels is asked for three times, as integer twice and as float once, and
// canShowBanner as bool and as text.
TEST_F(RemoteConfigManagerTest,
       ALookupOfAnIdentifierMissingFromTheTableGivesTheDefaultWithOneWarning) {
    services_test::InstalledServices::SetOnline(false);
    std::vector<RemoteConfigVariable> table = SceneTable();
    std::erase_if(table, [](const RemoteConfigVariable& v) {
        return v.placeholderName == AD_Placeholders::adsShowAfterLevels ||
               v.placeholderName == AD_Placeholders::canShowBanner;
    });
    engine::Engine eng;
    RemoteConfigManager* m = MakeManager(table);
    EXPECT_EQ(m->GetRemoteConfigIntegerValue(AD_Placeholders::adsShowAfterLevels), 0);
    EXPECT_EQ(m->GetRemoteConfigIntegerValue(AD_Placeholders::adsShowAfterLevels), 0);
    EXPECT_FALSE(m->GetRemoteConfigBoolValue(AD_Placeholders::canShowBanner));
    EXPECT_EQ(m->GetRemoteConfigFloatValue(AD_Placeholders::adsShowAfterLevels), 0.0f);
    EXPECT_EQ(m->GetRemoteConfigStringValue(AD_Placeholders::canShowBanner), "");
    EXPECT_EQ(engine::LogSink::CountContaining("no entry for \"adsShowAfterLevels\"",
                                               engine::LogLevel::Warning),
              1u);
    EXPECT_EQ(engine::LogSink::CountContaining("no entry for \"canShowBanner\"",
                                               engine::LogLevel::Warning),
              1u);
    eng.RunFor(0.5f);
    EXPECT_TRUE(m->GetRemoteConfigBoolValue(AD_Placeholders::canShowAppOpen)) << "the rest goes on";
}

// The manager created first remains the instance. The second removes itself before it can start a
// fetch, which is why one fetch and one applied result are counted for two managers.
TEST_F(RemoteConfigManagerTest, ASecondManagerDestroysItsOwnObjectAndNeverFetches) {
    engine::SetPrefs(nullptr);
    engine::Prefs().DeleteAll();
    engine::Engine eng;
    eng.RegisterScene("Next", [] {});
    RemoteConfigManager* first = MakeManager(SceneTable(), "First");
    // A Ref turns false once its object is destroyed, so it can be tested afterwards, where a raw
    // pointer would dangle.
    engine::Ref<RemoteConfigManager> second(MakeManager(SceneTable(), "Second"));
    eng.RunFor(1.0f);
    EXPECT_FALSE(second);
    EXPECT_EQ(RemoteConfigManager::Instance().Get(), first);
    EXPECT_EQ(services.remoteConfig.FetchCount(), 1);
    EXPECT_EQ(engine::LogSink::CountOf("RemoteConfigInIt"), 1u);
    ASSERT_TRUE(eng.LoadSceneNow("Next"));
    EXPECT_EQ(RemoteConfigManager::Instance().Get(), first) << "it survives scene loads";
    engine::Prefs().DeleteAll();
}

}  // namespace
