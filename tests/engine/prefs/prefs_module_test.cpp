/*
 * Runs a preference module inside an engine while the disk is full, then with space again, then
 * full at shutdown. A change made through the current store has to survive the failed flushes and
 * reach the file by the module's own timed retry. A run of failures gives one notice to the
 * player, while a failure at shutdown sets the flag for unsaved changes.
 */
#include "engine/prefs/prefs_module.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "tests/engine/prefs/prefs_test_support.hpp"

namespace {

using engine::LogLevel;
using engine::LogSink;
using prefs_test::DiskFull;
using prefs_test::LogCapture;
using prefs_test::RawDb;
using prefs_test::TempFolder;

class PrefsModuleTest : public testing::Test {
  protected:
    void SetUp() override {
        auto store = std::make_unique<engine::PrefsStore>();
        ASSERT_EQ(store->Open(folder.Path()), engine::OpenResult::Ok);
        // Ownership passes from the store to the module and on to the engine, so this pointer is
        // good only while the engine keeps the module.
        module = &eng.AddModule(std::make_unique<engine::PrefsModule>(std::move(store)));
        module->SetPlayerNotice([this](const std::string& text) { told.push_back(text); });
    }
    void Seconds(double s) { eng.RunFor(static_cast<float>(s)); }

    TempFolder folder;
    LogCapture log;
    engine::Engine eng;
    engine::PrefsModule* module = nullptr;
    std::vector<std::string> told;
};

TEST_F(PrefsModuleTest, FailedFlushesTellThePlayerOnceAndAreRetriedUntilTheyGetThrough) {
    engine::Prefs().SetInt("Level", 3);
    {
        DiskFull full;
        EXPECT_FALSE(module->Flush());
        eng.SetFocus(false);  // a second failure the way play meets it
        // Two and a half periods leave time for more than one retry while the disk is still full.
        Seconds(engine::PrefsModule::kRetrySeconds * 2.5);  // and the module's own retries
        EXPECT_TRUE(module->Store().HasPendingChanges());
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(folder.Db().string()), std::string::npos) << told[0];
    EXPECT_EQ(LogSink::CountContaining("could not be saved", LogLevel::Warning), 1u);
    EXPECT_EQ(LogCapture::Errors().size(), 1u) << "one error line for the run of failures";

    // Space again: the next retry writes it, with nobody asking for a flush.
    Seconds(engine::PrefsModule::kRetrySeconds + 0.5);
    EXPECT_FALSE(module->Store().HasPendingChanges());
    EXPECT_EQ(RawDb(folder.Db()).Int("Level"), 3);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_FALSE(engine::UnsavedAtExit());

    // Still full at the end: the changes are reported lost and the program exits non-zero.
    engine::Prefs().SetInt("Level", 4);
    {
        DiskFull full;
        // No later retry can follow shutdown, so level 4 is lost and the file keeps 3.
        eng.Shutdown();
    }
    EXPECT_TRUE(engine::UnsavedAtExit());
    EXPECT_EQ(LogSink::CountContaining("are lost", LogLevel::Error), 1u);
    EXPECT_EQ(RawDb(folder.Db()).Int("Level"), 3);
}

}  // namespace
