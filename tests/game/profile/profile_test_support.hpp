#pragma once
// Shared by the profile tests: a clean built-in store for each test, and a real store file in a
// folder of the test's own when a test needs to tell pending entries from flushed ones.

#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/prefs_store.hpp"
#include "tests/engine/prefs/prefs_test_support.hpp"

namespace profile_test {

/// Every test starts on an empty profile in the built-in (file-less) store.
class CleanPrefs : public testing::Test {
  protected:
    void SetUp() override {
        engine::SetPrefs(nullptr);
        engine::Prefs().DeleteAll();
        engine::Prefs().Flush();
    }
    void TearDown() override {
        engine::SetPrefs(nullptr);
        engine::Prefs().DeleteAll();
        engine::Prefs().Flush();
    }
    prefs_test::LogCapture log;
};

/// A store on a real prefs.db, installed as the current one for the test's lifetime.
class FileStore {
  public:
    FileStore() : m_store(std::make_unique<engine::PrefsStore>()) {
        EXPECT_EQ(m_store->Open(m_folder.Path()), engine::OpenResult::Ok);
        engine::SetPrefs(m_store.get());
    }
    ~FileStore() { engine::SetPrefs(nullptr); }
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    /// A second connection to the file, beside the store: what the device really holds.
    bool OnDisk(const std::string& key) {
        prefs_test::RawDb raw(m_folder.Db());
        return raw.Row(key).has_value();
    }
    std::optional<prefs_test::RawRow> Row(const std::string& key) {
        prefs_test::RawDb raw(m_folder.Db());
        return raw.Row(key);
    }
    engine::PrefsStore& Store() { return *m_store; }

  private:
    prefs_test::TempFolder m_folder;
    std::unique_ptr<engine::PrefsStore> m_store;
};

}  // namespace profile_test
